// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mOSVersion.h"

#include <QTest>

namespace {
// The version word: major in the lowest byte, minor in the next, the build
// number above them, and the highest bit set for the older family.
uint32_t Word(bool nt, uint32_t major, uint32_t minor, uint32_t build = 0)
{
    // For Word(true, 5, 1, 2600) the parts are 0x05, 0x0100 and 0x0A280000, together 0x0A280105.
    // Major and minor must stay below 256 and the build below 0x8000, or they run into the next
    // part; a larger build would set the family bit.
    return major | (minor << 8) | (build << 16) | (nt ? 0u : 0x80000000u);
}
} // namespace

// Builds version words with Word and checks which generation GeneracionDeVersion gives, where 0
// stands for a version it does not name. The last test goes through DetectOSVersion and the stored
// generation instead, so its result depends on the platform.
class TestOSVersion : public QObject {
    Q_OBJECT
private slots:
    void generationFromVersion_data();
    void generationFromVersion();
    void detectGivesTheClassicLookOffWindows();
};

void TestOSVersion::generationFromVersion_data()
{
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("generation");
    QTest::newRow("NT 2.x is not named") << Word(true, 2, 0) << 0;
    QTest::newRow("NT 0.0 is not named") << Word(true, 0, 0) << 0;
    QTest::newRow("NT 3.1") << Word(true, 3, 10, 528) << 1;
    QTest::newRow("NT 3.51") << Word(true, 3, 51, 1057) << 1;
    QTest::newRow("NT 4.0") << Word(true, 4, 0, 1381) << 2;
    QTest::newRow("NT 4.9") << Word(true, 4, 9) << 2;
    // Within major 5 the minor number decides: 0 gives generation 2, 1 and 2 give 3, and anything
    // higher gives 0.
    QTest::newRow("Windows 2000, 5.0") << Word(true, 5, 0, 2195) << 2;
    QTest::newRow("Windows XP, 5.1") << Word(true, 5, 1, 2600) << 3;
    QTest::newRow("Server 2003, 5.2") << Word(true, 5, 2, 3790) << 3;
    QTest::newRow("5.3 is not named") << Word(true, 5, 3) << 0;
    QTest::newRow("5.255 is not named") << Word(true, 5, 255) << 0;
    QTest::newRow("Vista, 6.0") << Word(true, 6, 0, 6000) << 4;
    QTest::newRow("Windows 7, 6.1") << Word(true, 6, 1, 7601) << 4;
    QTest::newRow("Windows 8 as reported, 6.2") << Word(true, 6, 2, 9200) << 4;
    QTest::newRow("7.0 and later") << Word(true, 7, 0) << 4;
    // The mask keeps the build out of the highest bit. 19045 is below 0x8000, so it passes
    // unchanged.
    QTest::newRow("Windows 10, 10.0") << Word(true, 10, 0, 19045 & 0x7FFF) << 4;
    QTest::newRow("highest major") << Word(true, 255, 255) << 4;
    QTest::newRow("Win32s on 3.1") << Word(false, 3, 10) << 1;
    QTest::newRow("Windows 95, 4.0") << Word(false, 4, 0, 950) << 2;
    QTest::newRow("Windows 98, 4.10") << Word(false, 4, 10, 1998) << 2;
    QTest::newRow("Windows Me, 4.90") << Word(false, 4, 90, 3000) << 2;
    QTest::newRow("older family 2.x is not named") << Word(false, 2, 0) << 0;
    // The family bit matters as much as the numbers: 5.0 gives 2 without it and 0 with it.
    QTest::newRow("older family 5.0 is not named") << Word(false, 5, 0) << 0;
    QTest::newRow("older family 6.0 is not named") << Word(false, 6, 0) << 0;
}

void TestOSVersion::generationFromVersion()
{
    QFETCH(uint, word);
    QFETCH(int, generation);
    QCOMPARE(GeneracionDeVersion(word), generation);
}

void TestOSVersion::detectGivesTheClassicLookOffWindows()
{
    // Makes sure that the value read below comes from DetectOSVersion and not from an earlier
    // call.
    SetOSGeneration(-1);
    DetectOSVersion();
#ifdef Q_OS_WIN
    QCOMPARE(OSGeneration(), 4);
#else
    // Off Windows the generation is the fixed value 3.
    QCOMPARE(OSGeneration(), 3);
#endif
}

QTEST_GUILESS_MAIN(TestOSVersion)
#include "tst_mosversion.moc"
