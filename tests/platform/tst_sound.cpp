// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Sound.h"
#include "tests/support/RecordingSound.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Far above what starting a sound takes, far below what a hang would show.
constexpr qint64 kPromptMs = 5000;
} // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void eventSoundIds_data();
    void eventSoundIds();
    void recorderStandsInWhileItLives();
    void systemBackendReturnsPromptlyWithoutAudio();
};

void TestSound::eventSoundIds_data()
{
    QTest::addColumn<EventSound>("sound");
    QTest::addColumn<QString>("id");
    QTest::newRow("SystemHand") << EventSound::SystemHand << u"dialog-error"_s;
    QTest::newRow("SystemExclamation") << EventSound::SystemExclamation << u"dialog-warning"_s;
    QTest::newRow("SystemAsterisk") << EventSound::SystemAsterisk << u"dialog-information"_s;
    QTest::newRow("SystemQuestion") << EventSound::SystemQuestion << u"dialog-question"_s;
    QTest::newRow(".Default") << EventSound::Default << u"bell"_s;
}

void TestSound::eventSoundIds()
{
    QFETCH(EventSound, sound);
    QFETCH(QString, id);
    QCOMPARE(EventSoundId(sound), id);
}

void TestSound::recorderStandsInWhileItLives()
{
    SoundBackend* const system = &Sound();
    {
        RecordingSound recorder;
        QCOMPARE(&Sound(), &recorder);
        Sound().PlayFile(u"/opt/lapsor/snd/Alarma.wav"_s);
        Sound().PlayEvent(EventSound::SystemQuestion);
        Sound().PlayEvent(EventSound::Default);
        QCOMPARE(recorder.files, QStringList{u"/opt/lapsor/snd/Alarma.wav"_s});
        QCOMPARE(recorder.events,
                 (QList<EventSound>{EventSound::SystemQuestion, EventSound::Default}));
        QCOMPARE(recorder.eventIds, (QStringList{u"dialog-question"_s, u"bell"_s}));
        recorder.clear();
        QVERIFY(recorder.files.isEmpty() && recorder.events.isEmpty() &&
                recorder.eventIds.isEmpty());
    }
    QCOMPARE(&Sound(), system);
}

// The wake rings the alarm from the user-interface thread: every call, the
// first one that opens the sound system included, returns at once, and the sound
// system itself gets through the requests without a device or a server.
void TestSound::systemBackendReturnsPromptlyWithoutAudio()
{
    const QString alarm = qEnvironmentVariable("LAPSOR_ALARM_WAV");
    QVERIFY2(QFileInfo(alarm).isFile(), qPrintable(alarm));
    const QString missing = alarm + u".falta"_s;
    SoundBackend& sound = Sound();
    QElapsedTimer timer;
    for (int round = 0; round < 2; ++round) {
        timer.start();
        sound.PlayFile(missing);
        sound.PlayFile(alarm);
        sound.PlayFile(alarm);
        for (EventSound e :
             {EventSound::SystemHand, EventSound::SystemExclamation, EventSound::SystemAsterisk,
              EventSound::SystemQuestion, EventSound::Default})
            sound.PlayEvent(e);
        QVERIFY2(timer.elapsed() < kPromptMs, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(WaitForSystemSound(kPromptMs));
        // One request at a time, so each path is taken, the bell for a missing file too.
        sound.PlayFile(missing);
        QVERIFY(WaitForSystemSound(kPromptMs));
        sound.PlayFile(alarm);
        QVERIFY(WaitForSystemSound(kPromptMs));
    }
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
