// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureBox.h"
#include "tests/support/SurfaceLook.h"

#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStaticText>
#include <QTest>

#include <functional>
#include <optional>

using namespace SurfaceLook;

// Runs at device pixel ratio 1 and, registered a second time, at 2: every
// check is in logical pixels and Pixel() demands that all device pixels of a
// logical one agree, so a blurred or half-pixel edge fails at 2.
class TestPictureBox : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once before the first test, and init() and cleanup() around
    // each test function and each row of its data, so drawing left by one row does not reach the
    // next.
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data only fills the table of the slot named without it; Qt Test
    // then runs that slot once per row, and QFETCH reads the row's columns by name.
    void imageFollowsSizeAndRatio();
    void borderStyleShrinksInnerArea();
    void systemColoursComeFromPalette_data();
    void systemColoursComeFromPalette();
    void fillRectIncludesBothCorners();
    void lineLeavesOutItsEnd_data();
    void lineLeavesOutItsEnd();
    void printDrawsAtCurrentPositionAndMovesOn();
    void textMeasuresFollowFont();
    void digitTextsMatchTheirLayout_data();
    void digitTextsMatchTheirLayout();
    void batchDrawsAsSeparateCalls();
    void batchShowsWhatItDrewAndNoMore();
    void batchAtOnceSendsWhatNothingCovers_data();
    void batchAtOnceSendsWhatNothingCovers();
    void paintPictureNaturalStretchedAndRasterOps();
    void paintRaisedOnResizeShowAndRefresh();
    void drawingWhileHiddenLandsInRightSize();
    void mouseEventsCarryCodesAndWholePixels_data();
    void mouseEventsCarryCodesAndWholePixels();
    void doubleClickRaisesDblClick();
    void toolTipText();

private:
    // Made anew by init() and deleted by cleanup(), so test functions may resize, hide or recolour
    // it without putting anything back.
    PictureBox* m_box = nullptr;
};

void TestPictureBox::initTestCase()
{
    // Runs ahead of the first init(), so before any PictureBox of this program exists.
    Pin();
}

// Gives every test a shown box of 60 by 40 logical pixels, so valid positions run from 0 to 59 and
// from 0 to 39, and pixels nobody drew on read as kBase. The tests make their signal spies later,
// so signals raised by this first resize and show are not in their counts.
void TestPictureBox::init()
{
    m_box = new PictureBox;
    m_box->setBackColor(SysColor::Window);
    m_box->setForeColor(SysColor::WindowText);
    m_box->resize(60, 40);
    m_box->show();
}

void TestPictureBox::cleanup()
{
    // Qt Test calls cleanup() even after a failed check has left the test function early, so the
    // box goes away in that case too.
    delete m_box;
    m_box = nullptr;
}

void TestPictureBox::imageFollowsSizeAndRatio()
{
    const qreal dpr = m_box->devicePixelRatioF();
    // An unset factor counts as 1. qEnvironmentVariableIntValue() gives 0 for text that is not a
    // whole number, so a run at a factor like 1.5 fails at the comparison below.
    const int wanted = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                           ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR")
                           : 1;
    QCOMPARE(dpr, qreal(wanted)); // the high-DPI run really is one
    QCOMPARE(m_box->Image().devicePixelRatio(), dpr);
    // The image counts device pixels: 60 by 40 is 120 by 80 at ratio 2, and the 33 by 21 below is
    // 66 by 42.
    QCOMPARE(m_box->Image().size(), QSize(int(60 * dpr), int(40 * dpr)));
    m_box->resize(33, 21);
    QCOMPARE(m_box->Image().size(), QSize(int(33 * dpr), int(21 * dpr)));
    // The last logical pixel of the new size: the back colour must reach the far corner of the
    // replaced image.
    QCOMPARE(Pixel(*m_box, 32, 20), kBase);
}

void TestPictureBox::borderStyleShrinksInnerArea()
{
    QSignalSpy resized(m_box, &PictureBox::Resize);
    m_box->setBorderStyle(1);
    // The border takes 2 pixels on each side: 60 - 4 = 56 and 40 - 4 = 36. The drawing image has
    // the inner size too, not the widget's.
    QCOMPARE(m_box->ScaleWidth(), 56.0);
    QCOMPARE(m_box->ScaleHeight(), 36.0);
    QCOMPARE(m_box->Image().size() / m_box->Image().devicePixelRatio(), QSize(56, 36));
    // The widget's outer size has not changed here, so this one signal comes from the inner area
    // shrinking.
    QCOMPARE(resized.count(), 1);
    m_box->setBorderStyle(7); // anything but 1 is no border
    QCOMPARE(m_box->ScaleWidth(), 60.0);
}

void TestPictureBox::systemColoursComeFromPalette_data()
{
    // The rows with the high bit set name a system colour, which the palette supplies; the last
    // row has it clear and holds the colour itself, blue, green and red from the high byte down,
    // so 0x00336699 is red 0x99, green 0x66, blue 0x33.
    QTest::addColumn<uint>("word");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("window background is Base") << uint(0x80000005) << kBase;
    QTest::newRow("highlight") << uint(0x8000000D) << kHighlight;
    QTest::newRow("button face") << uint(0x8000000F) << kButton;
    QTest::newRow("button shadow is Dark") << uint(0x80000010) << kDark;
    QTest::newRow("3-D light is Midlight") << uint(0x80000016) << kMidlight;
    QTest::newRow("RGB word is red in the low byte") << uint(0x00336699) << QColor(0x99, 0x66, 0x33);
}

void TestPictureBox::systemColoursComeFromPalette()
{
    QFETCH(uint, word);
    QFETCH(QColor, expected);
    m_box->setBackColor(word);
    QCOMPARE(m_box->BackQColor(), expected);
    // Read without any drawing call in between: setting the back colour must itself refill the
    // image.
    QCOMPARE(Pixel(*m_box, 30, 20), expected);
}

void TestPictureBox::fillRectIncludesBothCorners()
{
    const QColor red(255, 0, 0);
    // The corners (12, 7) and (3, 2) cover columns 3 to 12 and rows 2 to 7, both ends included, so
    // 10 by 6 pixels. The loop checks the top and bottom rows, and the four checks after it look
    // one pixel outside each side.
    m_box->FillRect(12, 7, 3, 2, red); // corners in any order
    for (int x = 3; x <= 12; ++x) {
        QCOMPARE(Pixel(*m_box, x, 2), red);
        QCOMPARE(Pixel(*m_box, x, 7), red);
    }
    QCOMPARE(Pixel(*m_box, 2, 4), kBase);
    QCOMPARE(Pixel(*m_box, 13, 4), kBase);
    QCOMPARE(Pixel(*m_box, 5, 1), kBase);
    QCOMPARE(Pixel(*m_box, 5, 8), kBase);
    // Halves round to even: 2.5 is pixel 2, 3.5 is pixel 4.
    m_box->Cls();
    // Both corners are the same point, so exactly one pixel is filled, (2, 4).
    m_box->FillRect(2.5, 3.5, 2.5, 3.5, red);
    QCOMPARE(Pixel(*m_box, 2, 4), red);
    // Rounding halves up would have filled (3, 4), and cutting the fraction off would have filled
    // (2, 3); this check and the next rule out both.
    QCOMPARE(Pixel(*m_box, 3, 4), kBase);
    QCOMPARE(Pixel(*m_box, 2, 3), kBase);
}

void TestPictureBox::lineLeavesOutItsEnd_data()
{
    // Each row gives the two ends of a line, some points that must be inked and some that must
    // stay blank: the end point itself and, for the straight lines, the pixel just before the
    // start or past the end.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("drawn");
    QTest::addColumn<QList<QPoint>>("notDrawn");
    QTest::newRow("rightwards") << QPoint(2, 5) << QPoint(6, 5)
                                << QList<QPoint>{{2, 5}, {5, 5}} << QList<QPoint>{{1, 5}, {6, 5}};
    QTest::newRow("leftwards") << QPoint(6, 5) << QPoint(2, 5)
                               << QList<QPoint>{{6, 5}, {3, 5}} << QList<QPoint>{{2, 5}, {7, 5}};
    QTest::newRow("downwards") << QPoint(4, 1) << QPoint(4, 9)
                               << QList<QPoint>{{4, 1}, {4, 8}} << QList<QPoint>{{4, 9}, {4, 0}};
    QTest::newRow("upwards") << QPoint(4, 9) << QPoint(4, 1)
                             << QList<QPoint>{{4, 9}, {4, 2}} << QList<QPoint>{{4, 1}, {4, 10}};
    // (11, 10) lies right beside the diagonal, so the line must be one pixel thin and not smoothed
    // into its neighbours.
    QTest::newRow("diagonal") << QPoint(10, 10) << QPoint(14, 14)
                              << QList<QPoint>{{10, 10}, {11, 11}, {13, 13}}
                              << QList<QPoint>{{14, 14}, {11, 10}};
    // Start and end are the same pixel, and as the end is left out nothing remains to draw.
    QTest::newRow("a point draws nothing") << QPoint(3, 3) << QPoint(3, 3) << QList<QPoint>{}
                                           << QList<QPoint>{{3, 3}};
}

void TestPictureBox::lineLeavesOutItsEnd()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, drawn);
    QFETCH(QList<QPoint>, notDrawn);
    // The button shadow colour shows as kDark, which the colour table above checks on its own.
    m_box->Line(from.x(), from.y(), to.x(), to.y(), SysColor::BtnShadow);
    for (const QPoint& p : drawn)
        QCOMPARE(Pixel(*m_box, p.x(), p.y()), kDark);
    for (const QPoint& p : notDrawn)
        QCOMPARE(Pixel(*m_box, p.x(), p.y()), kBase);
}

void TestPictureBox::printDrawsAtCurrentPositionAndMovesOn()
{
    m_box->setFont(Font(20));
    m_box->setForeColor(RGBColor(200, 0, 0));
    const QString text = QStringLiteral("H");
    m_box->setCurrentX(10);
    m_box->setCurrentY(5);
    m_box->Print(text);
    // Printing moves the position right by the text's width and leaves the row alone, so a second
    // Print() continues on the same line.
    QCOMPARE(m_box->CurrentX(), 10 + m_box->TextWidth(text));
    QCOMPARE(m_box->CurrentY(), 5.0);
    const QFontMetricsF metrics(Font(20));
    // The search takes in the whole 60 by 40 box, so ink anywhere outside the expected place
    // widens the span and fails the bounds below.
    const InkSpan rows = InkRows(*m_box, 0, 60, 0, 40, kBase);
    QVERIFY(!rows.empty());
    // The cap height of "H" sits on the baseline, ascent below the top.
    const double baseline = 5 + metrics.ascent();
    // Two pixels of slack allow for rounding and hinting of the glyph; the message prints the row
    // found, since the metrics depend on the font engine.
    QVERIFY2(rows.last <= baseline && rows.last >= baseline - 2, qPrintable(QString::number(rows.last)));
    QVERIFY(rows.first >= baseline - metrics.capHeight() - 2);
    const InkSpan cols = InkColumns(*m_box, 0, 60, 0, 40, kBase);
    // The letter may start up to 3 pixels right of the current position, as a glyph has some blank
    // space at its left, but never left of it.
    QVERIFY(cols.first >= 10 && cols.first <= 13);
    QVERIFY(cols.last < 10 + m_box->TextWidth(text));
    // Inked in the fore colour: the reddest pixel of the stem is the pen's colour.
    int reddest = 0;
    // Walks one row, 3 pixels above the baseline and so through the stems of the "H" below its
    // bar. A pixel fully covered by the pen gives 200 - 0 = 200, while one mixed with a back
    // colour of equal red and green gives less, so the largest difference is the pen's own. Pixels
    // without a valid colour are passed over.
    for (int x = cols.first; x <= cols.last; ++x)
        if (const QColor c = Pixel(*m_box, x, int(baseline) - 3); c.isValid())
            reddest = std::max(reddest, c.red() - c.green());
    QCOMPARE(reddest, 200);
}

void TestPictureBox::textMeasuresFollowFont()
{
    m_box->setFont(Font(13));
    const QFontMetricsF metrics(Font(13));
    // A text with no visible ink still has the full height of a line.
    QCOMPARE(m_box->TextHeight(QStringLiteral(" ")), metrics.height());
    // Height counts lines: one break makes two of them.
    QCOMPARE(m_box->TextHeight(QStringLiteral("a\nb")), 2 * metrics.height());
    QCOMPARE(m_box->TextWidth(QStringLiteral("Tiempo")),
             metrics.horizontalAdvance(QStringLiteral("Tiempo")));
    // The width is that of the widest line, here the second, and the "\r\n" between them adds
    // nothing to it.
    QCOMPARE(m_box->TextWidth(QStringLiteral("ab\r\nTiempo")),
             metrics.horizontalAdvance(QStringLiteral("Tiempo")));
    m_box->setFont(Font(26)); // the cached measures must follow
    // Doubling the pixel size need not double the height exactly once metrics are rounded, hence
    // the factor of 1.8 and not 2.
    QVERIFY(m_box->TextHeight(QStringLiteral(" ")) > 1.8 * metrics.height());
}

namespace {

// Builds a font by pixel size, which unlike a point size does not change with the resolution of
// the device it is used on.
QFont Styled(const QString& family, int pixelSize, bool bold = false, bool underline = false)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

} // namespace

void TestPictureBox::digitTextsMatchTheirLayout_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    // What DrawnFromGlyphs() must answer for the row: true where the text is put together from
    // single glyphs, false where it goes through text layout. The look and the measures must be
    // the same either way.
    QTest::addColumn<bool>("fromGlyphs");

    const QFont sans = Font(11);
    const QFont dejaVu = Styled(QStringLiteral("DejaVu Sans"), 15, true);
    const QFont mono = Styled(QStringLiteral("Liberation Mono"), 13);
    const QFont underlined = Styled(QStringLiteral("DejaVu Sans"), 12, false, true);
    // The window's own: a fractional point size, hinted as the desktop likes.
    QFont window(QStringLiteral("Liberation Sans"));
    window.setPointSizeF(8.25);
    // Times and numbers made of digits, colons, signs, a point, a comma and spaces, also with
    // spaces at the start and at the end, where a layout could drop them from the width.
    const QString times[] = {QStringLiteral("0:00:00"), QStringLiteral("-0:00:02"),
                             QStringLiteral("123:59:59"), QStringLiteral("1.234"),
                             QStringLiteral(" 9"), QStringLiteral("+4, 5  ")};
    // Crosses the 4 fonts with the 6 texts into 24 rows, all of them drawn from glyphs; font and
    // text together make the row's name.
    for (const auto& [name, font] : {std::pair{"sans", sans}, std::pair{"dejavu bold", dejaVu},
                                     std::pair{"mono", mono}, std::pair{"window", window}})
        for (const QString& t : times)
            QTest::addRow("%s %s", name, qPrintable(t)) << font << t << true;
    // Liberation Sans kerns "11": those texts are laid out, the rest are not.
    QTest::newRow("sans kerned pair") << sans << QStringLiteral("1:11:00") << false;
    // The same text as in the row above with the opposite answer: the font's kerning decides, not
    // the characters alone.
    QTest::newRow("dejavu no kerned pair") << dejaVu << QStringLiteral("1:11:00") << true;
    QTest::newRow("underline drawn along the text")
        << underlined << QStringLiteral("0:00:05") << false;
    // Letters among the digits send the whole text to layout, not just the part that holds them.
    QTest::newRow("letters") << sans << QStringLiteral("Té 0:01") << false;
    // The same font draws the times above from glyphs, so here it is the slash that asks for
    // layout.
    QTest::newRow("slash") << mono << QStringLiteral("1/2") << false;
}

// Whichever way a text goes, it measures and looks as the laid-out text a
// painter draws: a table of texts in fonts with and without kerning, at the
// ratio of the run (1, and 2 in the high-DPI one).
void TestPictureBox::digitTextsMatchTheirLayout()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(bool, fromGlyphs);
    // The fixture's 60 pixels would cut off the longer texts, such as the nine characters of
    // "123:59:59".
    m_box->resize(200, 40);
    // Drawn in another font first: nothing of it may stay.
    m_box->setFont(Font(30));
    m_box->Print(QStringLiteral("80"));
    m_box->setFont(font);
    m_box->setForeColor(RGBColor(200, 0, 60));
    // Checks the route first: the comparisons below would pass by either route, and the row would
    // then no longer test the one it is meant for.
    QCOMPARE(m_box->DrawnFromGlyphs(text), fromGlyphs);

    // Measured against the image and not the screen, because the device's resolution decides how
    // many pixels a point size such as 8.25 becomes.
    const QFontMetricsF metrics(font, &m_box->Image());
    QCOMPARE(m_box->TextWidth(text), metrics.horizontalAdvance(text));
    // With two arguments the width is that of the joined text, not the sum of two widths. The text
    // comes first here and second in the next check.
    QCOMPARE(m_box->TextWidth(text, QStringLiteral("  ")),
             metrics.horizontalAdvance(text + QStringLiteral("  ")));
    // The seam can matter: "1" before "1:11:00" makes "11:11:00", where in a kerned font the first
    // two digits form a pair that neither part has.
    QCOMPARE(m_box->TextWidth(QStringLiteral("1"), text),
             metrics.horizontalAdvance(QStringLiteral("1") + text));

    m_box->Cls();
    // Copied from the cleared box, so that the reference has the same size, ratio, format and back
    // colour, and only the text can make a difference. The block below ends the painter before the
    // image is compared.
    QImage expected = m_box->Image().copy();
    {
        QPainter painter(&expected);
        painter.setFont(m_box->font());
        painter.setPen(m_box->ForeQColor());
        QStaticText laid(text);
        // Without this QStaticText would guess the format from the text; the widths are those of
        // plain text.
        laid.setTextFormat(Qt::PlainText);
        painter.drawStaticText(QPointF(7, 9), laid);
    }
    // The glyphs land on a whole logical pixel, as if printed at 7, while the position keeps its
    // fraction and moves on from 7.4.
    m_box->setCurrentX(7.4);
    m_box->setCurrentY(9);
    m_box->Print(text);
    QCOMPARE(m_box->CurrentX(), 7.4 + metrics.horizontalAdvance(text));
    QCOMPARE(m_box->Image(), expected);

    // A text held elsewhere (a cell of a row) is measured and drawn the same.
    const QString row = QStringLiteral("\tnombre\t") + text;
    // "\tnombre\t" is 8 characters long, so the view starts at the text inside the longer string.
    // It owns nothing and is valid only while row lives and is not changed.
    const QStringView cell = QStringView(row).sliced(8);
    QCOMPARE(m_box->TextWidth(cell), metrics.horizontalAdvance(text));
    QCOMPARE(m_box->TextWidth(cell, QStringLiteral("  ")),
             metrics.horizontalAdvance(text + QStringLiteral("  ")));
    // Cleared first, or the second text would be drawn over the smooth edges of the first and
    // darken them.
    m_box->Cls();
    m_box->setCurrentX(7.4);
    m_box->setCurrentY(9);
    m_box->Print(cell);
    QCOMPARE(m_box->CurrentX(), 7.4 + metrics.horizontalAdvance(text));
    QCOMPARE(m_box->Image(), expected);
}

// The same drawing calls give the same image in a batch as one by one, even
// as the image is handed out, replaced and cleared on the way and calls leave
// state behind (a raster operation, a font) that the next must not inherit.
void TestPictureBox::batchDrawsAsSeparateCalls()
{
    // The fill after this mask covers it entirely: the mask takes pixels 5 to 8 each way and the
    // fill 4 to 12. If the AND stayed in force, that fill would be combined with what lies below
    // instead of replacing it.
    QImage mask(4, 4, QImage::Format_RGB32);
    mask.fill(QColor(0x0F, 0xF0, 0xFF));
    // look: the image is read after the step; the batch goes on after it.
    struct Step {
        std::function<void(PictureBox&)> draw;
        bool look = false;
    };
    // Six steps, three of which are looked at, so run() returns three images. The steps depend on
    // each other: position, fore colour and font carry over from one to the next, and so does the
    // drawing until Cls().
    const Step steps[] = {
        {[](PictureBox& b) { b.FillRect(0, 0, 59, 39, SysColor::Highlight); }},
        {[&](PictureBox& b) { b.PaintPicture(mask, 5, 5, PictureBox::SrcAnd); }},
        {[](PictureBox& b) { b.FillRect(4, 4, 12, 12, QColor(0x30, 0x60, 0x90)); }},
        {[](PictureBox& b) {
             b.setCurrentX(2);
             b.setCurrentY(14);
             // This text can come from glyphs and the next one has letters, so the batch has to
             // change route and pen colour within one line, going on from the position the first
             // text left.
             b.Print(QStringLiteral("0:00:07"));
             b.setForeColor(RGBColor(0, 150, 0));
             b.Print(QStringLiteral(" Té"));
         },
         true},
        {[](PictureBox& b) {
             b.Line(1, 30, 40, 38, QColor(200, 0, 0));
             b.FocusRect(20, 2, 50, 12, QColor(0, 0, 0));
             b.resize(80, 50); // the image is replaced on the next call
             b.FillRect(70, 40, 79, 49, SysColor::Highlight);
             b.setCurrentX(50);
             b.setCurrentY(30);
             b.Print(QStringLiteral("-1:02"));
         },
         true},
        {[](PictureBox& b) {
             // Cls() must wipe this fill even when the batch has not put it on the screen yet; the
             // last check of the test reads a pixel inside it.
             b.FillRect(0, 0, 20, 20, SysColor::Highlight);
             b.Cls();
             b.setFont(Font(20));
             b.setCurrentX(3);
             b.setCurrentY(3);
             b.Print(QStringLiteral("12:34"));
         },
         true},
    };

    // Collected in a flag and checked after both runs, because QVERIFY returns without a value and
    // cannot be used in a lambda that returns a list.
    bool handedOutWhilePainted = false;
    // Plays all steps on one box and returns the images read on the way. Everything the steps
    // build on is set first, so both boxes start alike.
    const auto run = [&](PictureBox& box, bool batched) {
        box.setBackColor(SysColor::Window);
        box.setForeColor(SysColor::WindowText);
        box.setFont(Font(13));
        box.resize(60, 40);
        QList<QImage> seen;
        // Lives until the lambda returns when batched and stays empty otherwise, so the same loop
        // serves both runs.
        std::optional<PictureBox::Batch> outer;
        if (batched)
            outer.emplace(box);
        for (size_t k = 0; k < std::size(steps); ++k) {
            // Ends with each turn of the loop while the outer batch goes on, so closing a nested
            // batch must not stop the drawing that follows. Steps 3 and 5 are read inside both
            // batches, step 4 inside the outer one only.
            std::optional<PictureBox::Batch> inner; // nested in every other step
            if (batched && k % 2 == 1)
                inner.emplace(box);
            steps[k].draw(box);
            if (steps[k].look) {
                const QImage& image = box.Image();
                // The batch must have ended its painter on the image before handing it out, and
                // must open it again for the next step.
                handedOutWhilePainted |= image.paintingActive();
                // QImage shares its data until one side changes, so the stored copy keeps this
                // moment although the box is drawn on afterwards.
                seen.append(image);
            }
        }
        return seen;
    };
    PictureBox single, batched; // never shown: their images follow resize lazily
    const QList<QImage> expected = run(single, false);
    const QList<QImage> got = run(batched, true);
    QVERIFY(!handedOutWhilePainted);
    // Must hold before the loop, which uses one index for both lists.
    QCOMPARE(got.size(), expected.size());
    for (qsizetype k = 0; k < expected.size(); ++k)
        QVERIFY2(got[k] == expected[k], qPrintable(QStringLiteral("look %1").arg(k)));
    // What the steps drew is there: the stripe ANDed and then filled over,
    // the grown image's new corner.
    const qreal dpr = expected[1].devicePixelRatio();
    // Positions are scaled because pixelColor() counts device pixels. (6, 6) lies inside both the
    // mask and the fill over it, and must show the plain fill colour.
    QCOMPARE(expected[0].pixelColor(QPoint(6, 6) * dpr), QColor(0x30, 0x60, 0x90));
    QCOMPARE(expected[1].size(), QSize(80, 50) * dpr);
    QCOMPARE(expected[1].pixelColor(QPoint(79, 49) * dpr), kHighlight);
    QCOMPARE(Pixel(batched, 1, 1), kBase);
}

void TestPictureBox::batchShowsWhatItDrewAndNoMore()
{
    // The areas the widget is repainted in, as the window system asks.
    struct Repintado : QObject {
        // The union of all paint regions seen since the filter was installed.
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            // False lets the event go on to the box, which still has to paint itself.
            return false;
        }
    } repintado;
    m_box->resize(200, 100);
    QVERIFY(QTest::qWaitForWindowExposed(m_box));
    // Delivers what resizing and showing have posted before the filter goes in, or a paint of the
    // whole box would count as the batch's.
    QCoreApplication::sendPostedEvents();
    m_box->installEventFilter(&repintado);
    {
        const PictureBox::Batch batch(*m_box);
        // A cell and its text over it, and a cell of a row far below.
        m_box->FillRect(10, 10, 59, 21, SysColor::Highlight);
        m_box->setCurrentX(14);
        m_box->setCurrentY(10);
        m_box->Print(QStringLiteral("0:00:05"));
        m_box->FillRect(10, 80, 59, 91, SysColor::Highlight);
    }
    // Both corners are filled, so columns 10 to 59 and rows 10 to 21 make a rectangle of 50 by 12.
    // The paint may come after the batch has ended, so this keeps the event loop running until it
    // does.
    QTRY_VERIFY(repintado.region.contains(QRect(10, 10, 50, 12)));
    QVERIFY(repintado.region.contains(QRect(10, 80, 50, 12)));
    // Between the two rows nothing was drawn, and nothing is sent again.
    QVERIFY(!repintado.region.intersects(QRect(0, 30, 200, 40)));
    m_box->removeEventFilter(&repintado);
}

void TestPictureBox::batchAtOnceSendsWhatNothingCovers_data()
{
    // How a batch ends, and what lies where: whether the surface sends its
    // area to the screen itself, or leaves it to a paint of the window.
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<bool>("withWindow");
    QTest::addColumn<int>("border");
    QTest::addColumn<QString>("over"); // "", "sibling", "sibling elsewhere", "child"
    QTest::addColumn<bool>("sent");
    QTest::newRow("at once, nothing over it") << true << false << 0 << "" << true;
    QTest::newRow("at once, with a border") << true << false << 1 << "" << true;
    QTest::newRow("at once, a widget above elsewhere")
        << true << false << 0 << "sibling elsewhere" << true;
    // The widget takes columns 20 to 29 and rows 12 to 17, in the middle of the filled cell, so
    // sending the cell directly would paint over it; the window's own paint keeps the stacking
    // right.
    QTest::newRow("at once, a widget above over it") << true << false << 0 << "sibling" << false;
    QTest::newRow("at once, a child over it") << true << false << 0 << "child" << false;
    // Nothing covers the box here; asking for the window's paint is enough to keep the batch from
    // sending by itself.
    QTest::newRow("at once, with the window's paint") << true << true << 0 << "" << false;
    QTest::newRow("later") << false << false << 0 << "" << false;
}

void TestPictureBox::batchAtOnceSendsWhatNothingCovers()
{
    QFETCH(bool, atOnce);
    QFETCH(bool, withWindow);
    QFETCH(int, border);
    QFETCH(QString, over);
    QFETCH(bool, sent);
    // A window of the test's own instead of m_box, since a sibling needs a common parent. It owns
    // the box and the cover and deletes them when the function ends.
    QWidget window;
    window.resize(200, 100);
    auto* box = new PictureBox(&window);
    box->setGeometry(0, 0, 200, 100);
    box->setBackColor(SysColor::Window);
    box->setBorderStyle(border);
    QWidget* cover = nullptr;
    if (!over.isEmpty()) {
        // Created after the box, so as a sibling it is stacked above it.
        cover = new QWidget(over == u"child" ? static_cast<QWidget*>(box) : &window);
        // Makes the cover opaque in a known colour, which the last check looks for.
        cover->setAutoFillBackground(true);
        QPalette red = cover->palette();
        red.setColor(QPalette::Window, Qt::red);
        cover->setPalette(red);
        cover->setGeometry(over == u"sibling elsewhere" ? QRect(150, 60, 20, 20)
                                                          : QRect(20, 12, 10, 6));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Gets the first paint of the window over with, so that what is recorded from here on comes
    // from the batch alone.
    QCoreApplication::processEvents();

    QRegion painted;
    struct Filter : QObject {
        QRegion* region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } filter;
    filter.region = &painted;
    box->installEventFilter(&filter);
    QRegion sentRegion;
    connect(box, &PictureBox::Sent, this, [&](const QRegion& r) { sentRegion += r; });
    // What the window's backing store holds at a point of the window: what
    // was last sent to the screen there.
    const auto onScreen = [&](int x, int y) {
        return window.screen()->grabWindow(window.winId(), x, y, 1, 1).toImage().pixelColor(0, 0);
    };
    {
        PictureBox::Batch batch(*box, atOnce ? PictureBox::Batch::AtOnce
                                             : PictureBox::Batch::Later);
        box->FillRect(10, 10, 59, 21, SysColor::Highlight);
        // Has to be said while the batch is open, as the choice takes effect when it ends with
        // this block.
        if (withWindow)
            batch.WithWindow();
    }
    const QRect area = QRect(10 + border, 10 + border, 50, 12);
    if (sent) {
        // No event has been handled since the batch ended, so what is on the screen now was put
        // there by the batch itself.
        QVERIFY(painted.isEmpty());
        QVERIFY(sentRegion.contains(area));
        // Before any event, to the area's last pixel.
        QCOMPARE(onScreen(12 + border, 12 + border), kHighlight);
        QCOMPARE(onScreen(59 + border, 21 + border), kHighlight);
    } else {
        QVERIFY(sentRegion.isEmpty());
        // Nothing went out directly, so the area has to arrive with a paint event, which needs the
        // event loop.
        QTRY_VERIFY(painted.contains(area.topLeft()));
    }
    QCoreApplication::processEvents();
    // One way or the other, never both: an area already sent must not be painted again once events
    // are handled.
    QVERIFY(sentRegion.isEmpty() || painted.isEmpty());
    // In the end the screen shows the area, and the widget over it still
    // shows itself.
    QCOMPARE(onScreen(12 + border, 12 + border), kHighlight);
    // True for "sibling" and "child" but not for "sibling elsewhere". (24, 14) is inside the
    // cover, while (12, 12) above is in the same cell to the left of it.
    if (cover && cover->geometry().intersects(area))
        QCOMPARE(onScreen(24, 14), QColor(Qt::red));
}

void TestPictureBox::paintPictureNaturalStretchedAndRasterOps()
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(3, 1, QColor(0, 0, 255));

    // The picture takes its own 4 by 2 pixels, columns 5 to 8 and rows 5 and 6, so its last pixel
    // (3, 1) lands on (8, 6).
    m_box->PaintPicture(picture, 5, 5);
    QCOMPARE(Pixel(*m_box, 5, 5), QColor(255, 0, 0));
    QCOMPARE(Pixel(*m_box, 8, 6), QColor(0, 0, 255));
    QCOMPARE(Pixel(*m_box, 6, 5), kBase); // transparent stays transparent
    QCOMPARE(Pixel(*m_box, 9, 6), kBase);

    // Each source column becomes two: column 0 fills 20 and 21, column 1 starts at 22, column 3
    // fills 26 and 27. The hard change from 21 to 22 shows that nothing is blended, and row 7
    // stays blank as the height is still 2.
    m_box->PaintPicture(picture, 20, 5, 8.0); // stretched to 8 wide, height kept
    QCOMPARE(Pixel(*m_box, 21, 5), QColor(255, 0, 0));
    QCOMPARE(Pixel(*m_box, 22, 5), kBase);
    QCOMPARE(Pixel(*m_box, 26, 6), QColor(0, 0, 255));
    QCOMPARE(Pixel(*m_box, 27, 6), QColor(0, 0, 255));
    QCOMPARE(Pixel(*m_box, 21, 7), kBase);

    // The mask idiom: AND a white-on-black mask, then OR the picture in.
    m_box->FillRect(30, 20, 40, 30, QColor(0x30, 0x60, 0x90));
    QImage mask(2, 1, QImage::Format_RGB32);
    mask.setPixelColor(0, 0, QColor(0, 0, 0));
    mask.setPixelColor(1, 0, QColor(255, 255, 255));
    QImage art(2, 1, QImage::Format_RGB32);
    art.setPixelColor(0, 0, QColor(0x0F, 0x0F, 0x00));
    art.setPixelColor(1, 0, QColor(0, 0, 0));
    // Where the mask is black the AND leaves 0 and the OR then puts in the art's 0x0F0F00; where
    // it is white the AND keeps 0x306090 and ORing black changes nothing. The order matters: the
    // art must go onto cleared pixels.
    m_box->PaintPicture(mask, 30, 20, PictureBox::SrcAnd);
    m_box->PaintPicture(art, 30, 20, PictureBox::SrcPaint);
    QCOMPARE(Pixel(*m_box, 30, 20), QColor(0x0F, 0x0F, 0x00));
    QCOMPARE(Pixel(*m_box, 31, 20), QColor(0x30, 0x60, 0x90));
}

void TestPictureBox::paintRaisedOnResizeShowAndRefresh()
{
    QSignalSpy paint(m_box, &PictureBox::Paint);
    QSignalSpy resized(m_box, &PictureBox::Resize);
    m_box->resize(70, 40);
    QCOMPARE(resized.count(), 1);
    // A new size also asks the owner to draw again, without a Refresh().
    QCOMPARE(paint.count(), 1);
    // Setting the size it already has raises neither signal.
    m_box->resize(70, 40);
    QCOMPARE(resized.count(), 1);
    m_box->Refresh();
    QCOMPARE(paint.count(), 2);
    m_box->hide();
    m_box->show();
    // Showing the box again raises Paint but not Resize, since the size is the same as before
    // hiding.
    QCOMPARE(paint.count(), 3);
    QCOMPARE(resized.count(), 1);
}

void TestPictureBox::drawingWhileHiddenLandsInRightSize()
{
    PictureBox hidden;
    hidden.resize(50, 30); // no resize event reaches a widget never shown
    // The last pixel of 50 by 30; it would be lost if the image still had an earlier, smaller size
    // when drawn on.
    hidden.FillRect(49, 29, 49, 29, SysColor::Highlight);
    QCOMPARE(hidden.Image().size() / hidden.Image().devicePixelRatio(), QSize(50, 30));
    QCOMPARE(Pixel(hidden, 49, 29), kHighlight);
    QSignalSpy resized(&hidden, &PictureBox::Resize);
    hidden.show();
    QCOMPARE(resized.count(), 1); // the owner still hears of the size when it is shown
    // Showing the box must keep what was drawn while it was hidden.
    QCOMPARE(Pixel(hidden, 49, 29), kHighlight);
}

void TestPictureBox::mouseEventsCarryCodesAndWholePixels_data()
{
    // Qt's button and modifiers go in, the codes of the MouseDown signal are expected out. The
    // modifiers add up as bits: Ctrl and Alt together give 2 + 4 = 6, next to 1 for Shift.
    QTest::addColumn<int>("qtButton");
    QTest::addColumn<int>("qtModifiers");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("shift");
    QTest::newRow("left") << int(Qt::LeftButton) << 0 << 1 << 0;
    QTest::newRow("right with shift") << int(Qt::RightButton) << int(Qt::ShiftModifier) << 2 << 1;
    QTest::newRow("middle with ctrl and alt")
        << int(Qt::MiddleButton) << int(Qt::ControlModifier | Qt::AltModifier) << 4 << 6;
}

void TestPictureBox::mouseEventsCarryCodesAndWholePixels()
{
    QFETCH(int, qtButton);
    QFETCH(int, qtModifiers);
    QFETCH(int, button);
    QFETCH(int, shift);
    m_box->setBorderStyle(1); // positions are inner ones
    QSignalSpy down(m_box, &PictureBox::MouseDown);
    QSignalSpy up(m_box, &PictureBox::MouseUp);
    const auto b = Qt::MouseButton(qtButton);
    const auto m = Qt::KeyboardModifiers(qtModifiers);
    const QPointF at(17.5, 9.5); // a half pixel, as a high-DPI pointer reports
    QMouseEvent press(QEvent::MouseButtonPress, at, m_box->mapToGlobal(at), b, b, m);
    QApplication::sendEvent(m_box, &press);
    // On release the button is named as the cause but is no longer among those held, so its code
    // must come from the cause.
    QMouseEvent release(QEvent::MouseButtonRelease, at, m_box->mapToGlobal(at), b, {}, m);
    QApplication::sendEvent(m_box, &release);
    QCOMPARE(down.count(), 1);
    QCOMPARE(up.count(), 1);
    const QList<QVariant> args = down.takeFirst();
    QCOMPARE(args.at(0).toInt(), button);
    QCOMPARE(args.at(1).toInt(), shift);
    // The border's 2 pixels come off and the fraction is dropped: 17.5 becomes 15 and, below, 9.5
    // becomes 7. Rounding would have given 16 and 8.
    QCOMPARE(args.at(2).toDouble(), 15.0);
    QCOMPARE(args.at(3).toDouble(), 7.0);
    QCOMPARE(up.takeFirst().at(0).toInt(), button);
}

void TestPictureBox::doubleClickRaisesDblClick()
{
    QSignalSpy down(m_box, &PictureBox::MouseDown);
    QSignalSpy dbl(m_box, &PictureBox::DblClick);
    QSignalSpy moved(m_box, &PictureBox::MouseMove);
    const QPointF at(10, 10);
    const QPointF global = m_box->mapToGlobal(at);
    // The buttons held are those after the event: the button itself for a press, none for a
    // release. A move has no causing button. sendEvent() returns once the event is handled, so the
    // signals can be counted right away.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, {});
        QApplication::sendEvent(m_box, &e);
    };
    send(QEvent::MouseMove, {});
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {});
    // Qt delivers the second press of a double-click as this type instead of a press. QWidget's
    // own handler for it calls mousePressEvent(), which would count a second MouseDown.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {});
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(down.count(), 1); // the second press is the double-click
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().at(0).toInt(), 0); // no button held
}

void TestPictureBox::toolTipText()
{
    m_box->setToolTipText(QStringLiteral("Organizar"));
    QCOMPARE(m_box->ToolTipText(), QStringLiteral("Organizar"));
    // The text is kept as Qt's own tooltip, so both names must agree, and an empty text takes it
    // away again.
    QCOMPARE(m_box->toolTip(), QStringLiteral("Organizar"));
    m_box->setToolTipText(QString());
    QCOMPARE(m_box->toolTip(), QString());
}

// Supplies a main() with a QApplication, which widgets need. The moc output follows because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPictureBox)
#include "tst_picturebox.moc"
