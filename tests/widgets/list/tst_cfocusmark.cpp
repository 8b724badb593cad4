// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's keyboard focus mark, read from the list surface's pixels.
#include "tests/support/ListGrid.h"
#include "widgets/list/cFocusMark.h"

#include <QApplication>
#include <QTest>

namespace {

QPalette Pinned()
{
    QPalette pal;
    pal.setColor(QPalette::Base, QColor(QRgb(0xFFFFFF)));
    pal.setColor(QPalette::Text, QColor(QRgb(0x000000)));
    pal.setColor(QPalette::Highlight, QColor(QRgb(0x0000C0)));
    pal.setColor(QPalette::HighlightedText, QColor(QRgb(0xFFFF00)));
    pal.setColor(QPalette::Midlight, QColor(QRgb(0xE0E0E0)));
    return pal;
}

// A row's frame: its first, middle and last pixel of the top edge, and the
// left edge's middle, in device pixels. Reads "mark" when the dots of the
// mark's colour are there, "plain" when none of them is.
QString FrameOf(const PictureBox& list, int row, double rowHeight, const QColor& mark)
{
    const QImage& img = list.Image();
    const qreal dpr = img.devicePixelRatio();
    const int top = int(row * rowHeight);
    const int right = int(list.ScaleWidth()) - 1;
    // Chessboard dots: (0, 0), (2, 0), (0, 2) from the row's top-left corner.
    const QList<QPoint> dots{{0, top}, {2, top}, {0, top + 2}, {right - (right % 2), top}};
    int found = 0;
    for (const QPoint& p : dots)
        found += QColor(img.pixel(int(p.x() * dpr), int(p.y() * dpr))) == mark ? 1 : 0;
    // Between two dots the row's own background shows.
    const bool gap = QColor(img.pixel(int(1 * dpr), int(top * dpr))) != mark;
    if (found == int(dots.size()) && gap)
        return QStringLiteral("mark");
    return found == 0 ? QStringLiteral("plain") : QStringLiteral("broken %1").arg(found);
}

} // namespace

class TestFocusMark : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setPalette(Pinned()); }
    void markFollowsFocusAndSelection();
};

void TestFocusMark::markFollowsFocusAndSelection()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    ListGrid g(font);
    g.frame->setFocusPolicy(Qt::StrongFocus);
    auto* other = new QWidget(g.window.get());
    other->setFocusPolicy(Qt::StrongFocus);
    cFocusMark mark(g.grid, g.frame);
    for (int i = 0; i < 4; ++i)
        g.grid.AddRow(QStringLiteral("\tr%1\t0:00:0%1").arg(i));
    g.window->show();
    g.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.window.get()));
    const double h = g.grid.ODL.ItemHeight();
    const QColor text(QRgb(0x000000)), selText(QRgb(0xFFFF00));
    const auto frames = [&](const QColor& c) {
        QStringList f;
        for (int r = 0; r < 3; ++r)
            f << FrameOf(*g.list, r, h, c);
        return f;
    };
    const QString plain = QStringLiteral("plain"), marked = QStringLiteral("mark");

    other->setFocus();
    QCOMPARE(mark.MarkedRow(), -1);
    QCOMPARE(frames(text), (QStringList{plain, plain, plain}));

    // Nothing selected: the mark stands on the top row, in the text colour.
    g.frame->setFocus(Qt::TabFocusReason);
    QCOMPARE(mark.MarkedRow(), 0);
    QCOMPARE(frames(text), (QStringList{marked, plain, plain}));

    // On the selected row, in the selection's text colour; the old one is plain.
    g.grid.ODL.setListIndex(2);
    QCOMPARE(mark.MarkedRow(), 2);
    QCOMPARE(frames(text), (QStringList{plain, plain, plain}));
    QCOMPARE(frames(selText), (QStringList{plain, plain, marked}));

    // A full repaint keeps it; a cell rewritten (a running time) keeps it too.
    g.grid.PaintList();
    g.grid.setCell(3, 2, QStringLiteral("0:00:09"));
    QCOMPARE(frames(selText), (QStringList{plain, plain, marked}));

    // Focus away: gone.
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(mark.MarkedRow(), -1);
    QCOMPARE(frames(selText), (QStringList{plain, plain, plain}));
}

QTEST_MAIN(TestFocusMark)
#include "tst_cfocusmark.moc"
