// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Sound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 kPromptMs = 2000;
} // namespace

// The sound system's device is one whose opening blocks for as long as another
// program holds it: here a pipe that nobody reads, behind the ALSA "file"
// device. The program must go on regardless, and still be able to exit.
class TestSoundBlocked : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void blockedDeviceDoesNotHoldUpTheCaller();

private:
    QTemporaryDir m_dir;
};

void TestSoundBlocked::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString fifo = m_dir.filePath(u"dispositivo"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile conf(m_dir.filePath(u"alsa.conf"_s));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("pcm.!default {\n"
               "    type file\n"
               "    slave.pcm { type null }\n"
               "    file \"" +
               QFile::encodeName(fifo) +
               "\"\n"
               "    format \"raw\"\n"
               "}\n");
    conf.close();
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(conf.fileName()));
    qunsetenv("CANBERRA_DEVICE");
}

void TestSoundBlocked::blockedDeviceDoesNotHoldUpTheCaller()
{
    const QString alarm = qEnvironmentVariable("LAPSOR_ALARM_WAV");
    QElapsedTimer timer;
    timer.start();
    Sound().PlayFile(alarm);
    Sound().PlayEvent(EventSound::SystemExclamation);
    Sound().PlayFile(alarm);
    for (int i = 0; i < 20; ++i)
        Sound().PlayEvent(EventSound::Default);
    QVERIFY2(timer.elapsed() < kPromptMs, qPrintable(QString::number(timer.elapsed())));
    // The sound system really is stuck, or this test would show nothing.
    QVERIFY(!WaitForSystemSound(300));
}

QTEST_GUILESS_MAIN(TestSoundBlocked)
#include "tst_sound_blocked.moc"
