// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/widgets/commandbar/BarFixture.h"
#include "widgets/commandbar/ResIcons.h"
#include "widgets/commandbar/frmRes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include <future>

#ifdef LAPSOR_HAVE_SVG
#include <QSvgRenderer>
#endif

using namespace bartest;

namespace {

// HSL lightness from 0 to 255, so the tests can ask for lighter or darker without fixing an exact
// colour.
int Lightness(QRgb rgb)
{
    return QColor(rgb).lightness();
}

// At the default ratio of 1 a pixel coordinate in the picture is also its logical coordinate,
// which is what the fixed positions in the tests below rely on.
QImage Pic(int n, qreal dpr = 1.0)
{
    return frmRes::Instance().picRes(n, dpr);
}

// Counts exact, opaque black. qRgb sets alpha to 255, so a transparent pixel that happens to hold
// black is not counted.
int CountBlack(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    return n;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a test with the slot of the same
// name ending in _data, running it once for each row. The tests share the application palette, so
// one that changes it has to put it back for those after it.
class TestRes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void numbersOutsideTheHolder();
    void newerBarIsALightBlueGradientWithDarkerEdges();
    void classicBarFollowsThePalette();
    void buttonLooks_data();
    void buttonLooks();
    void arrowsAndMasks_data();
    void arrowsAndMasks();
    void iconsAreTransparentAroundTheirGlyph_data();
    void iconsAreTransparentAroundTheirGlyph();
    void arrowRowsAreDevicePixels_data();
    void arrowRowsAreDevicePixels();
    void classicArrowTakesTheButtonText();
    void plusAndClockRingOnWholePixels_data();
    void plusAndClockRingOnWholePixels();
    void folderShowsBothListLines();
    void aboutRingAndStemOnWholePixels();
    void applicationIcon();
    void applicationIconDrawnOnAnotherThread();
    void scalableIconIsTheSameDesign();
};

void TestRes::initTestCase()
{
    // Runs once, before the first picture is asked for. The tests that set a dark palette call it
    // again to return to the pinned colours.
    PinLook();
}

void TestRes::sizes_data()
{
    // Both ends of a range are included, and the sizes are in logical pixels. The five rows
    // together cover 0 to 34 without a gap.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QSize>("size");
    QTest::newRow("picture 0") << 0 << 0 << QSize(32, 32);
    QTest::newRow("newer bar and button pieces") << 1 << 15 << QSize(4, 32);
    QTest::newRow("newer arrow and mask") << 16 << 17 << QSize(9, 6);
    QTest::newRow("classic bar and button pieces") << 18 << 32 << QSize(4, 32);
    QTest::newRow("classic arrow and mask") << 33 << 34 << QSize(7, 4);
}

void TestRes::sizes()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QSize, size);
    // 1.5 is the ratio that needs rounding: the 9 by 6 arrow becomes 14 by 9 device pixels,
    // because 13.5 rounds up.
    for (qreal dpr : {1.0, 1.5, 2.0}) {
        for (int n = first; n <= last; ++n) {
            const QImage img = Pic(n, dpr);
            QCOMPARE(img.devicePixelRatio(), dpr);
            QCOMPARE(img.size(), QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)));
            // The logical width comes from the rounded device width, so at 1.5 the 9-wide arrow
            // reports 14 / 1.5, about 9.33, and not 9.
            QCOMPARE(PictureBox::PictureWidth(img), img.width() / dpr);
        }
    }
}

void TestRes::numbersOutsideTheHolder()
{
    // -1 and 35 lie just outside the valid numbers 0 to 34, and a wrong number must give a null
    // image. The same goes for icon 4, one past the last of the three.
    QVERIFY(Pic(-1).isNull());
    QVERIFY(Pic(35).isNull());
    QVERIFY(frmRes::Instance().picIconos(0).isNull()); // the empty icon
    QVERIFY(frmRes::Instance().picIconos(4).isNull());
}

void TestRes::newerBarIsALightBlueGradientWithDarkerEdges()
{
    const QImage middle = Pic(2);
    // Rows 0 and 31 are the edge lines, so the gradient is sampled one row in from each, at 1 and
    // 30.
    const QColor top(middle.pixel(1, 1)), bottom(middle.pixel(1, 30));
    QVERIFY(top.lightness() > bottom.lightness());
    QVERIFY(bottom.blue() > bottom.red());
    // The bottom is the darker end of the gradient, so a floor here holds for the top sample as
    // well.
    QVERIFY(bottom.lightness() > 200);
    QVERIFY(Lightness(middle.pixel(1, 0)) < Lightness(middle.pixel(1, 1)));
    QVERIFY(Lightness(middle.pixel(1, 31)) < Lightness(middle.pixel(1, 30)));
    // Ends, middle and the normal button are all the bar.
    for (int n : {1, 3, 4, 5, 6})
        QCOMPARE(Pic(n), middle);
}

void TestRes::classicBarFollowsThePalette()
{
    // Row 16 stands for the flat face and row 0 for the top line. The exact F0F0F0 depends on the
    // pinned palette.
    const QImage middle = Pic(19);
    QCOMPARE(QColor(middle.pixel(1, 16)), QColor(0xF0, 0xF0, 0xF0));
    QVERIFY(Lightness(middle.pixel(1, 0)) < Lightness(middle.pixel(1, 1)));
    QCOMPARE(middle.pixel(1, 31), middle.pixel(1, 16)); // no bottom line: the window draws one

    QPalette dark = PinnedPalette();
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Dark, QColor(0x10, 0x10, 0x10));
    QGuiApplication::setPalette(dark);
    // The colour is copied out and the palette restored before anything is compared. A failing
    // QCOMPARE returns from the function at once, and would otherwise leave the dark palette to
    // the tests that follow.
    const QColor face(Pic(19).pixel(1, 16));
    PinLook();
    QCOMPARE(face, QColor(0x30, 0x30, 0x30));
    // Asking again after the restore shows that the picture follows the palette both ways and that
    // the dark one was not kept.
    QCOMPARE(QColor(Pic(19).pixel(1, 16)), QColor(0xF0, 0xF0, 0xF0));
}

void TestRes::buttonLooks_data()
{
    QTest::addColumn<int>("set");
    QTest::newRow("newer look") << int(frmRes::kNewerSet);
    QTest::newRow("classic look") << int(frmRes::kClassicSet);
}

void TestRes::buttonLooks()
{
    // The set is the number of a look's first piece. Both looks keep their pieces in the same
    // order, so one offset finds the same piece in either.
    QFETCH(int, set);
    const QImage bar = Pic(set + 1);
    // These are the middle pieces of the three button states. The left end of a state is one
    // number lower and the right end one higher, as with 6, 7 and 8 for hot.
    const QImage hot = Pic(set + 7), pressed = Pic(set + 10), open = Pic(set + 13);
    const int barMid = Lightness(bar.pixel(1, 16));
    // Being lighter at one of the two heights is enough, since the looks need not brighten the
    // same part of the button.
    QVERIFY(Lightness(hot.pixel(1, 16)) > barMid ||
            Lightness(hot.pixel(1, 10)) > Lightness(bar.pixel(1, 10)));
    QVERIFY(Lightness(pressed.pixel(1, 16)) < barMid);
    QCOMPARE(open.pixel(1, 16), bar.pixel(1, 16)); // open: the bar's colour inside
    for (const QImage* look : {&hot, &pressed, &open}) {
        // An outline on rows 3 and 28, the bar above and below it.
        QVERIFY(look->pixel(1, 3) != bar.pixel(1, 3));
        QVERIFY(look->pixel(1, 28) != bar.pixel(1, 28));
        // Rows 1 and 30 lie outside the outline, where a button must match the bar exactly or a
        // seam would show around it.
        QCOMPARE(look->pixel(1, 1), bar.pixel(1, 1));
        QCOMPARE(look->pixel(1, 30), bar.pixel(1, 30));
    }
    // Rounded: the left end's corner is not the straight outline.
    const QImage hotLeft = Pic(set + 6), hotRight = Pic(set + 8);
    // Column 0 of the left piece holds the vertical outline. At row 3 the curve of the corner must
    // give another colour than the straight part at row 16.
    QVERIFY(hotLeft.pixel(0, 3) != hotLeft.pixel(0, 16));
    // The middle piece has no side outline, so the same column differs between the two pieces.
    QVERIFY(hotLeft.pixel(0, 16) != hot.pixel(0, 16));
    // The pieces are 4 wide, so the right end has its vertical outline in column 3.
    QVERIFY(hotRight.pixel(3, 3) != hotRight.pixel(3, 16));
}

void TestRes::arrowsAndMasks_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QColor>("colour");
    // The area of the arrow summed row by row, each row two pixels shorter than the one above: 25
    // for the newer arrow and 16 for the classic one.
    QTest::addColumn<int>("pixels");
    QTest::newRow("newer: dark blue, 9 wide")
        << int(frmRes::kNewerSet) << QColor(0x1E, 0x39, 0x5B) << 9 + 7 + 5 + 3 + 1;
    QTest::newRow("classic: black, 7 wide")
        << int(frmRes::kClassicSet) << QColor(Qt::black) << 7 + 5 + 3 + 1;
}

void TestRes::arrowsAndMasks()
{
    QFETCH(int, set);
    QFETCH(QColor, colour);
    QFETCH(int, pixels);
    // Offset 15 is the arrow and 16 its mask. They are the same size, so one pair of coordinates
    // serves both in the loop below.
    const QImage arrow = Pic(set + 15), mask = Pic(set + 16);
    QCOMPARE(CountBlack(mask), pixels);
    for (int y = 0; y < arrow.height(); ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            const bool inShape = mask.pixel(x, y) == qRgb(0, 0, 0);
            // The mask may hold pure black and pure white and nothing between. A smoothed edge
            // would leave grey pixels that belong to neither side.
            QVERIFY(inShape || mask.pixel(x, y) == qRgb(255, 255, 255));
            // Black around the arrow, so painting it over the mask adds nothing there.
            QCOMPARE(QColor(arrow.pixel(x, y)), inShape ? colour : QColor(Qt::black));
        }
    }
    // Pointing down: its widest row is the top one it uses.
    const int top = set == frmRes::kNewerSet ? 1 : 0;
    // The newer arrow has 5 rows in a picture 6 high, so its row 0 stays empty. The classic one
    // fills all 4 rows of its picture.
    QCOMPARE(mask.pixel(0, top), qRgb(0, 0, 0));
    // Integer division gives the middle column, 4 of 9 or 3 of 7, where the last row narrows to a
    // single pixel.
    QCOMPARE(mask.pixel(arrow.width() / 2, arrow.height() - 1), qRgb(0, 0, 0));
    QCOMPARE(mask.pixel(0, arrow.height() - 1), qRgb(255, 255, 255));
}

void TestRes::iconsAreTransparentAroundTheirGlyph_data()
{
    QTest::addColumn<int>("icon");
    QTest::newRow("organizar") << 1;
    QTest::newRow("sumar tiempo") << 2;
    QTest::newRow("about") << 3;
}

void TestRes::iconsAreTransparentAroundTheirGlyph()
{
    // The comparison at the end pairs each icon with the next one, wrapping round: 1 with 2, 2
    // with 3 and 3 with 1.
    QFETCH(int, icon);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = frmRes::Instance().picIconos(icon, dpr);
        QCOMPARE(img.size(), QSize(16, 16) * dpr);
        QCOMPARE(img.devicePixelRatio(), dpr);
        QVERIFY(img.hasAlphaChannel());
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(img.width() - 1, 0)), 0);
        // The centre is fully opaque while the corners are clear, so neither an empty picture nor
        // a filled square can pass.
        QCOMPARE(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
    }
    // The three are different pictures.
    QVERIFY(frmRes::Instance().picIconos(icon) != frmRes::Instance().picIconos(icon % 3 + 1));
}

void TestRes::arrowRowsAreDevicePixels_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("width"); // in logical pixels
    QTest::addColumn<int>("top");
    QTest::newRow("classic at 1x") << int(frmRes::kClassicSet) << 1.0 << 7 << 0;
    QTest::newRow("classic at 2x") << int(frmRes::kClassicSet) << 2.0 << 7 << 0;
    QTest::newRow("newer at 1x") << int(frmRes::kNewerSet) << 1.0 << 9 << 1;
    QTest::newRow("newer at 2x") << int(frmRes::kNewerSet) << 2.0 << 9 << 1;
}

// Each device row one device pixel narrower at each side: at 2x that is
// twice the rows of 1x, not the 1x staircase doubled.
void TestRes::arrowRowsAreDevicePixels()
{
    QFETCH(int, set);
    QFETCH(qreal, dpr);
    QFETCH(int, width);
    QFETCH(int, top);
    const QImage mask = Pic(set + 16, dpr);
    // The rows use whole ratios, so the cast loses nothing.
    const int s = int(dpr);
    const int deviceWidth = width * s;
    QCOMPARE(mask.width(), deviceWidth);
    for (int y = 0; y < mask.height(); ++y) {
        // Rows counted from the arrow's first one; negative in the empty rows above it. The newer
        // arrow at 2x starts at device row 2.
        const int r = y - top * s;
        // The classic arrow at 2x is 14 wide, so its rows hold 14, 12, 10, 8, 6, 4 and 2 black
        // pixels. The eighth row works out to 0, and max keeps later rows from going negative.
        const int expected = r >= 0 ? std::max(0, deviceWidth - 2 * r) : 0;
        int black = 0;
        for (int x = 0; x < mask.width(); ++x) {
            const bool in = mask.pixel(x, y) == qRgb(0, 0, 0);
            black += in ? 1 : 0;
            if (in)
                QVERIFY2(x >= r && x < deviceWidth - r,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
        // The span checked above has exactly this many pixels, so a matching count also proves
        // that the row is solid and centred.
        QCOMPARE(black, expected);
    }
}

void TestRes::classicArrowTakesTheButtonText()
{
    // A dark desktop: the classic arrow must not stay black on a dark face.
    QPalette dark = PinnedPalette();
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage arrow = Pic(frmRes::kClassicSet + 15, dpr);
        // The top row is the arrow's widest and the middle column lies well inside it, so this
        // pixel has the plain text colour at both ratios.
        QCOMPARE(QColor(arrow.pixel(arrow.width() / 2, 0)), QColor(0xEE, 0xEE, 0xEE));
    }
    PinLook();
    // Read again under the pinned palette, so an arrow kept from the dark one would be noticed.
    QCOMPARE(QColor(Pic(frmRes::kClassicSet + 15).pixel(3, 0)),
             PinnedPalette().color(QPalette::ButtonText));
}

void TestRes::plusAndClockRingOnWholePixels_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

void TestRes::plusAndClockRingOnWholePixels()
{
    QFETCH(qreal, dpr);
    const QImage img = frmRes::Instance().picIconos(2, dpr);
    const int s = int(dpr);
    // Every device pixel of the plus's bars is full white, the centre first.
    const auto white = [&](int x, int y) {
        // One logical pixel is a block of s by s device pixels: at 2x, (12, 12) covers columns and
        // rows 24 and 25. A single blended pixel in the block makes it fail.
        for (int dy = 0; dy < s; ++dy)
            for (int dx = 0; dx < s; ++dx)
                if (img.pixel(x * s + dx, y * s + dy) != qRgb(255, 255, 255))
                    return false;
        return true;
    };
    QVERIFY(white(12, 12));
    // Each bar of the plus is five logical pixels long, from 10 to 14, and they cross at 12.
    for (int d = -2; d <= 2; ++d) {
        QVERIFY2(white(12 + d, 12), qPrintable(QString::number(d)));
        QVERIFY2(white(12, 12 + d), qPrintable(QString::number(d)));
    }
    // A pixel in the angle between the bars must not be white, or a plain white square would pass
    // too.
    QVERIFY(!white(11, 11));
    // The clock's ring at its leftmost: nearly opaque on its own pixel column,
    // nothing of it spilt on the column before (a stroke on a pixel edge
    // gives two half-tone columns).
    for (int dy = 0; dy < s; ++dy) {
        // The ring starts in logical column 1, which at 2x is device column 2. Row 7 becomes
        // device rows 14 and 15.
        QVERIFY(qAlpha(img.pixel(1 * s, 7 * s + dy)) >= 200);
        for (int dx = 0; dx < s; ++dx)
            QCOMPARE(qAlpha(img.pixel(dx, 7 * s + dy)), 0);
    }
}

void TestRes::folderShowsBothListLines()
{
    const QImage img = frmRes::Instance().picIconos(1, 1.0);
    // The exact colour is expected over all six columns of both rows, so a line that is smoothed,
    // shortened or covered by something else fails.
    const QRgb line = qRgb(0x3D, 0x6F, 0xB6);
    for (int y : {6, 8})
        for (int x = 5; x < 11; ++x)
            QCOMPARE(QColor(img.pixel(x, y)), QColor(line));
}

void TestRes::aboutRingAndStemOnWholePixels()
{
    const QImage img = frmRes::Instance().picIconos(3, 1.0);
    // The ring's top on row 0 alone, not shared half and half with row 1.
    QVERIFY(qAlpha(img.pixel(8, 0)) >= 200);
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    // The stem of the "i": two whole white columns.
    for (int y = 8; y < 12; ++y) {
        // Columns 7 and 8 are the middle two of 16, so a stem two pixels wide can be centred
        // without half-covered columns.
        QCOMPARE(img.pixel(7, y), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(8, y), qRgb(255, 255, 255));
        // The neighbours on both sides must not be pure white, which fixes the width at exactly
        // two.
        QVERIFY(img.pixel(6, y) != qRgb(255, 255, 255));
        QVERIFY(img.pixel(9, y) != qRgb(255, 255, 255));
    }
}

void TestRes::applicationIcon()
{
    const QIcon icon = frmRes::AppIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int s : {16, 32, 48, 256})
        QVERIFY(sizes.contains(QSize(s, s)));
    const QImage big = icon.pixmap(256).toImage();
    // A point near the lower left corner must be clear and one just below the middle solid, so the
    // large size has a shape and not a filled background.
    QCOMPARE(qAlpha(big.pixel(2, 250)), 0);
    QCOMPARE(qAlpha(big.pixel(128, 146)), 255);
    QCOMPARE(Pic(0).size(), QSize(32, 32));
}

// The program draws the icon's pictures on a thread of its own at the start.
void TestRes::applicationIconDrawnOnAnotherThread()
{
    // launch::async forces a real second thread; the default policy could put the work off until
    // get() and run it on this one. Plain images can be painted outside the GUI thread, which is
    // not generally true of pixmaps.
    const QList<QImage> there = std::async(std::launch::async, &frmRes::AppIconImages).get();
    QCOMPARE(there, frmRes::AppIconImages());
    // Building the QIcon stays on the GUI thread; the other thread hands over images alone.
    const QIcon icon = frmRes::AppIconFrom(there);
    // Going through a pixmap can change the pixel format, so the result is converted back before
    // the images are compared.
    for (int s : {16, 32, 48, 256})
        QCOMPARE(icon.pixmap(s).toImage().convertToFormat(there.first().format()),
                 ResIcons::Stopwatch(s, 1.0));
}

void TestRes::scalableIconIsTheSameDesign()
{
#ifndef LAPSOR_HAVE_SVG
    QSKIP("Qt SVG is not installed");
#else
    QSvgRenderer svg(QStringLiteral(LAPSOR_SOURCE_DIR "/resources/lapsor.svg"));
    QVERIFY(svg.isValid());
    QImage fromSvg(128, 128, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the renderer paints just the shapes, so the ground
    // must be cleared first.
    fromSvg.fill(Qt::transparent);
    QPainter p(&fromSvg);
    svg.render(&p, QRectF(0, 0, 128, 128));
    // Painting has to be finished before the pixels are read.
    p.end();
    const QImage drawn = ResIcons::Stopwatch(128, 1.0).convertToFormat(fromSvg.format());
    // Edges may be smoothed a little differently; the pictures must agree.
    qint64 difference = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // The differences of all four channels are added up, so the mean below is per pixel
            // and not per channel.
            const QRgb a = fromSvg.pixel(x, y), b = drawn.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
        }
    }
    // The limit of 1.0 allows a total below 16384. For instance, 128 pixels each off by 128 in one
    // channel would reach it and fail.
    const double mean = double(difference) / (128 * 128);
    QVERIFY2(mean < 1.0, qPrintable(QString::number(mean)));
#endif
}

// The palette and icon tests need a GUI application object, which this main creates before it runs
// the slots.
QTEST_MAIN(TestRes)
#include "tst_frmres.moc"
