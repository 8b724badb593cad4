// SPDX-License-Identifier: GPL-3.0-or-later
// A window showing the timer grid as the main window sets it up, with rows to
// look at: images in the first column, alternate rows, a scroll bar, mouse and
// arrow-key selection. Not a test; run it to see the widgets on a desktop.

#include "platform/Fonts.h"
#include "tests/support/ListGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

// A black right-pointing triangle on a transparent ground, drawn at the
// screen's pixel ratio so it stays sharp.
QImage Triangle(qreal dpr)
{
    QImage image(QSize(16, 16) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(5, 3.5), QPointF(11.5, 8), QPointF(5, 12.5)}));
    return image;
}

class DemoWindow : public QWidget {
public:
    explicit DemoWindow(ListGrid& g) : m_g(g) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        cOwnerDrawnList& odl = m_g.grid.ODL;
        int32_t i = odl.ListIndex();
        if (event->key() == Qt::Key_Down && i < odl.ListCount() - 1)
            ++i;
        else if (event->key() == Qt::Key_Up && i > 0)
            --i;
        else
            return QWidget::keyPressEvent(event);
        odl.setListIndex(i);
        odl.MakeVisible(-1);
    }

private:
    ListGrid& m_g;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ListGrid g(FontTahoma(8.25));
    g.window->setWindowTitle(QStringLiteral("Lapsor"));
    g.window->setAttribute(Qt::WA_DeleteOnClose, false);

    // The one-pixel outline the main window draws around the list frame.
    auto* outline = new QWidget(g.window.get());
    outline->setGeometry(g.frame->geometry().adjusted(-1, -1, 1, 1));
    outline->setStyleSheet(QStringLiteral("background: palette(dark);"));
    outline->lower();

    const QImage triangle = Triangle(g.window->devicePixelRatioF());
    g.grid.setGetImage([&](int32_t, int32_t, const QString& item) {
        return item == QStringLiteral("2") ? triangle : QImage();
    });
    QObject::connect(&g.grid, &cOwnerDrawnGrid::CellClic, &g.grid, [&](int32_t col, int32_t row) {
        if (col == 1) // the image column starts and stops, as in the program
            g.grid.setCell(1, row, g.grid.Cell(1, row).isEmpty() ? QStringLiteral("2") : QString());
    });

    for (int i = 1; i <= 20; ++i) {
        const QString running = i % 3 == 1 ? QStringLiteral("2") : QString();
        QString name = QStringLiteral("Lapsor %1").arg(i);
        if (i == 4)
            name = QStringLiteral("Reunión con el equipo de diseño y producción");
        const int32_t ms = i * 754321;
        const QString time = QStringLiteral("%1%2:%3:%4")
                                 .arg(i == 6 ? QStringLiteral("-") : QString())
                                 .arg(ms / 3600000)
                                 .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
        g.grid.AddRow(running + u'\t' + name + u'\t' + time, -1, i);
    }
    g.grid.ODL.setListIndex(2);

    DemoWindow host(g);
    g.window->setParent(&host);
    host.setFixedSize(g.window->size());
    host.setWindowTitle(QStringLiteral("Lapsor"));
    g.window->show();
    host.show();
    const int rc = app.exec();
    g.window->setParent(nullptr);
    return rc;
}
