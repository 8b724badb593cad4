// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Tiempos.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {
// The ends of the range of a time in milliseconds. Reading a text stops at them instead of
// wrapping around.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
} // namespace

// Checks how a time in milliseconds becomes a text and how a typed text becomes a time.
// TextoATiempo reads any text and counts a bad field as 0, while EsTiempoValido is the stricter
// check that a typed text has to pass. ValorEntero and EsNumeroOVacio are tested the same way on a
// single number. The last two tests join both directions and check that a written time is read
// back, first for chosen values and then for random texts.
class TestTiempos : public QObject {
    Q_OBJECT
private slots:
    void tiempoATexto_data();
    void tiempoATexto();
    void textoATiempo_data();
    void textoATiempo();
    void esTiempoValido_data();
    void esTiempoValido();
    void valorEntero_data();
    void valorEntero();
    void writtenTextReadsBackCutToWholeSeconds_data();
    void writtenTextReadsBackCutToWholeSeconds();
    void validTextSurvivesARoundTrip();
};

void TestTiempos::tiempoATexto_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << u"0:00:00"_s;
    QTest::newRow("below a second is cut") << 999 << u"0:00:00"_s;
    QTest::newRow("seconds cut, not rounded") << 59999 << u"0:00:59"_s;
    QTest::newRow("minutes and seconds two digits") << 61000 << u"0:01:01"_s;
    QTest::newRow("one hour") << 3600000 << u"1:00:00"_s;
    QTest::newRow("hours without a day limit") << 90000000 << u"25:00:00"_s;
    QTest::newRow("three-digit hours") << 2145599000 << u"595:59:59"_s;
    // A countdown is rounded away from zero, so its last second shows 1 until the time is really
    // up. -1 and -1000 therefore share a text, and -1001 already shows 2.
    QTest::newRow("last millisecond of a countdown") << -1 << u"-0:00:01"_s;
    QTest::newRow("countdown of exactly one second") << -1000 << u"-0:00:01"_s;
    QTest::newRow("countdown just past one second") << -1001 << u"-0:00:02"_s;
    QTest::newRow("countdown of five minutes") << -300000 << u"-0:05:00"_s;
    // 61500 ms counts as 62 seconds in a countdown, which is 1:02. The positive time would be cut
    // to 1:01.
    QTest::newRow("countdown toward minus infinity") << -61500 << u"-0:01:02"_s;
    // 2147483647 ms is cut to 2147483 s: 596 hours take 2145600 s, and the remaining 1883 s are 31
    // minutes and 23 seconds.
    QTest::newRow("largest") << kMax << u"596:31:23"_s;
    // The positive counterpart of this value does not fit in 32 bits, so it cannot be made by
    // changing the sign in that type.
    QTest::newRow("smallest has a text too") << kMin << u"-596:31:24"_s;
}

void TestTiempos::tiempoATexto()
{
    QFETCH(int, ms);
    QFETCH(QString, text);
    QCOMPARE(TiempoATexto(ms), text);
}

void TestTiempos::textoATiempo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    QTest::newRow("seconds only") << u"5"_s << 5000;
    QTest::newRow("seconds without range check") << u"90"_s << 90000;
    QTest::newRow("minutes and seconds") << u"1:30"_s << 90000;
    QTest::newRow("dot taken for colon") << u"1.30"_s << 90000;
    // Dots count as colons before the text is split, so this is 3600 + 120 + 3 = 3723 seconds.
    QTest::newRow("dot and colon mixed") << u"1.2:3"_s << 3723000;
    QTest::newRow("hours, minutes, seconds") << u"2:00:00"_s << 7200000;
    QTest::newRow("fields without leading zeros") << u"1:2:3"_s << 3723000;
    QTest::newRow("countdown") << u"-5:00"_s << -300000;
    // An integer has no negative zero, so the minus cannot be kept.
    QTest::newRow("sign of a zero time is lost") << u"-0:00:00"_s << 0;
    QTest::newRow("empty text") << QString() << 0;
    QTest::newRow("not a number counts 0") << u"abc"_s << 0;
    QTest::newRow("bad seconds field counts 0") << u"1:x"_s << 60000;
    // The text is split at the first two colons. The seconds field is then "3:4", no number, and
    // counts 0, which leaves 3600 + 120 = 3720 seconds.
    QTest::newRow("further colons stay in the seconds") << u"1:2:3:4"_s << 3720000;
    // The first minus is taken off as the sign and "-5" is left as the field, so the two cancel
    // out.
    QTest::newRow("only the first minus is a sign") << u"--5"_s << 5000;
    QTest::newRow("blanks around a field") << u" 1: 30 "_s << 90000;
    QTest::newRow("plus sign in a field") << u"+1:+30"_s << 90000;
    QTest::newRow("empty fields count 0") << u"::"_s << 0;
    // Texts beyond the narrow fields come only from hand-edited files; they are
    // read at their full value instead of overflowing.
    QTest::newRow("minutes beyond 16 bits") << u"600:00"_s << 36000000;
    QTest::newRow("seconds beyond 16 bits") << u"40000"_s << 40000000;
    // 546 * 60 + 8 = 32768, one more than a signed 16-bit number can hold.
    QTest::newRow("minutes times 60 beyond 16 bits") << u"0:546:08"_s << 32768000;
    QTest::newRow("largest written text") << u"596:31:23"_s << 2147483000;
    // 596:31:24 is 2147484000 ms, above the largest 2147483647, so the result stops there.
    QTest::newRow("total above the range saturates") << u"596:31:24"_s << kMax;
    QTest::newRow("huge hours saturate") << u"99999999999:00:00"_s << kMax;
    QTest::newRow("countdown below the range saturates") << u"-600000:00:00"_s << kMin;
}

void TestTiempos::textoATiempo()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(TextoATiempo(text), ms);
}

void TestTiempos::esTiempoValido_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("seconds") << u"5"_s << true;
    QTest::newRow("59 seconds") << u"59"_s << true;
    QTest::newRow("minutes and seconds") << u"0:59"_s << true;
    QTest::newRow("59 minutes 59 seconds") << u"59:59"_s << true;
    QTest::newRow("dot for colon") << u"1.30"_s << true;
    QTest::newRow("largest hours") << u"595:59:59"_s << true;
    QTest::newRow("countdown") << u"-10:00"_s << true;
    // An empty field is accepted because it reads as 0, and so is a text with no digits at all.
    QTest::newRow("empty minutes") << u":30"_s << true;
    QTest::newRow("empty seconds") << u"1:"_s << true;
    QTest::newRow("only colons") << u"::"_s << true;
    QTest::newRow("empty text") << QString() << true;
    QTest::newRow("blanks around fields") << u" 1 : 30 "_s << true;
    // The limit of 59 holds for a single field too, although TextoATiempo would read "90" as 90
    // seconds.
    QTest::newRow("seconds only, above 59") << u"60"_s << false;
    QTest::newRow("seconds above 59") << u"1:60"_s << false;
    QTest::newRow("minutes above 59") << u"1:60:00"_s << false;
    // The hours stop at 595, because 596 hours fit in the range only up to 31 minutes and 23
    // seconds.
    QTest::newRow("hours above 595") << u"596:00:00"_s << false;
    QTest::newRow("letters") << u"abc"_s << false;
    QTest::newRow("letters in the seconds") << u"1:a"_s << false;
    QTest::newRow("letters in the hours") << u"x:00:00"_s << false;
    QTest::newRow("four fields") << u"1:2:3:4"_s << false;
    // The first minus is the sign of the whole time, but the second makes the seconds field
    // negative, which is refused.
    QTest::newRow("negative field") << u"-1:-1"_s << false;
    QTest::newRow("two minus signs") << u"--5"_s << false;
    QTest::newRow("a lone sign is not a number") << u"1:-"_s << false;
    QTest::newRow("decimal comma") << u"1,5"_s << false;
    // The field must be judged at its full value: cut to 16 bits, 40000 would become -25536 and
    // slip under the upper limit.
    QTest::newRow("hours beyond 16 bits") << u"40000:00:00"_s << false;
    QTest::newRow("seconds beyond 32 bits") << u"99999999999"_s << false;
    QTest::newRow("negative minutes beyond 16 bits") << u"0:-40000:00"_s << false;
}

void TestTiempos::esTiempoValido()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(EsTiempoValido(text), valid);
}

void TestTiempos::valorEntero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("numeroOVacio");
    QTest::newRow("empty") << QString() << 0 << true;
    // A leading zero does not change the base; the digits are read as decimal.
    QTest::newRow("digits") << u"042"_s << 42 << true;
    QTest::newRow("blanks around") << u"  7 "_s << 7 << true;
    QTest::newRow("minus") << u"-12"_s << -12 << true;
    QTest::newRow("plus") << u"+12"_s << 12 << true;
    // Blanks around a number are ignored, but blanks alone are neither a number nor an empty text.
    QTest::newRow("only blanks") << u"   "_s << 0 << false;
    QTest::newRow("only a sign") << u"-"_s << 0 << false;
    QTest::newRow("blank inside") << u"1 2"_s << 0 << false;
    QTest::newRow("letter after digits") << u"12a"_s << 0 << false;
    QTest::newRow("tab is not a blank") << u"\t5"_s << 0 << false;
    // A digit by Unicode's rules, yet just 0 to 9 count here.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0665") << 0 << false;
    // Too large is still a number: the value stops at the limit and the check gives true.
    QTest::newRow("above the range saturates") << u"2147483648"_s << kMax << true;
    QTest::newRow("below the range saturates") << u"-99999999999999999999"_s << kMin << true;
}

void TestTiempos::valorEntero()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, numeroOVacio);
    // Bad text gives 0 just as "0" would, so the value alone does not show an error. That takes
    // the second function.
    QCOMPARE(ValorEntero(text), value);
    QCOMPARE(EsNumeroOVacio(text), numeroOVacio);
}

void TestTiempos::writtenTextReadsBackCutToWholeSeconds_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("zero") << 0;
    QTest::newRow("part of a second") << 999;
    // Written as "-0:00:01" and read back as -1000. Cut toward zero it would turn into 0 and lose
    // its sign.
    QTest::newRow("countdown in its last second stays a countdown") << -999;
    QTest::newRow("hours") << 90061500;
    QTest::newRow("countdown") << -300001;
    QTest::newRow("largest") << kMax;
    QTest::newRow("smallest") << kMin;
}

void TestTiempos::writtenTextReadsBackCutToWholeSeconds()
{
    QFETCH(int, ms);
    // Positive times are cut toward zero, countdowns toward minus infinity.
    const int64_t segundos = ms >= 0 ? ms / 1000 : -((-int64_t(ms) + 999) / 1000);
    // For kMin the whole seconds give -2147484000, which is below the range. The lower bound
    // repeats the stop that TextoATiempo makes there.
    QCOMPARE(TextoATiempo(TiempoATexto(ms)), int32_t(std::max<int64_t>(segundos * 1000, kMin)));
}

// Any text the user may type comes back unchanged after it has been stored and
// read again, the one path a typed time takes through the program.
void TestTiempos::validTextSurvivesARoundTrip()
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator rng(20240611);
    // Mixes good fields, values on both sides of the limits 59 and 595, and fields that are
    // refused, so that the filter below has work to do.
    const QStringList pieces = {u""_s,    u"0"_s,   u"5"_s,  u"07"_s, u"59"_s, u"60"_s,   u"595"_s,
                                u"596"_s, u" 3 "_s, u"+4"_s, u"-1"_s, u"x"_s,  u"40000"_s};
    int valid = 0;
    for (int i = 0; i < 5000; ++i) {
        // About one text in three gets a leading minus and is a countdown.
        QString text = rng.bounded(3) == 0 ? u"-"_s : QString();
        const int fields = 1 + rng.bounded(3);
        for (int f = 0; f < fields; ++f) {
            if (f > 0)
                text += rng.bounded(2) ? u':' : u'.';
            text += pieces.at(rng.bounded(pieces.size()));
        }
        // A refused text would never be stored, so nothing is promised about it.
        if (!EsTiempoValido(text))
            continue;
        ++valid;
        const int32_t ms = TextoATiempo(text);
        // The times are compared and not the texts, since "5" is written back as "0:00:05". On
        // failure the message shows the text that caused it.
        QVERIFY2(TextoATiempo(TiempoATexto(ms)) == ms, qPrintable(text));
    }
    // The generator must have produced a fair share of valid texts for the
    // property to say anything.
    QVERIFY(valid > 500);
}

QTEST_GUILESS_MAIN(TestTiempos)
#include "tst_tiempos.moc"
