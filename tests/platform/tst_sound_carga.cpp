// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Sound.h"

#include <QTest>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPromptMs = 5000;
const QByteArray kFalsa = QByteArrayLiteral(LAPSOR_CANBERRA_FALSA);

bool Cargada()
{
    void* handle = dlopen(kFalsa.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

QString Registro()
{
    void* handle = dlopen(kFalsa.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return u"(not loaded)"_s;
    const auto registro =
        reinterpret_cast<const char* (*)()>(dlsym(handle, "lapsor_falsa_registro"));
    const QString texto = QString::fromUtf8(registro());
    reinterpret_cast<void (*)()>(dlsym(handle, "lapsor_falsa_borrar"))();
    dlclose(handle);
    return texto;
}

} // namespace

// The system backend loads its sound library on its own thread, ahead of the
// first sound or with it: a sound asked for before the library is there is
// played all the same, and the load ahead plays nothing.
class TestSoundCarga : public QObject {
    Q_OBJECT
private slots:
    // What the backend of the test before said as it went.
    void init() { Registro(); }
    void loadAheadLoadsAndPlaysNothing();
    void soundBeforeTheLoadIsPlayed();
    void soundJustAfterTheLoadIsAskedIsPlayed();
    void missingLibraryIsSilence();
};

void TestSoundCarga::loadAheadLoadsAndPlaysNothing()
{
    QVERIFY(!Cargada());
    SystemSoundBackend sound(kFalsa);
    // Nothing at all until asked: the program's start does not load it.
    QVERIFY(sound.WaitIdle(kPromptMs));
    QVERIFY(!Cargada());
    sound.Preload();
    QVERIFY(sound.WaitIdle(kPromptMs));
    QVERIFY(Cargada());
    QCOMPARE(Registro(), QString());
}

void TestSoundCarga::soundBeforeTheLoadIsPlayed()
{
    SystemSoundBackend sound(kFalsa);
    const QString alarma = qEnvironmentVariable("LAPSOR_ALARM_WAV");
    sound.PlayFile(alarma);
    QVERIFY(sound.WaitIdle(kPromptMs));
    QCOMPARE(Registro(), u"create;props;open;cancel 1;play 1 file=%1;"_s.arg(alarma));
    // The context stays open for the next one.
    sound.PlayEvent(EventSound::SystemAsterisk);
    QVERIFY(sound.WaitIdle(kPromptMs));
    QCOMPARE(Registro(), u"play 2 event=dialog-information;"_s);
}

void TestSoundCarga::soundJustAfterTheLoadIsAskedIsPlayed()
{
    SystemSoundBackend sound(kFalsa);
    sound.Preload();
    sound.PlayFile(u"/nonexistent/alarma.wav"_s);
    QVERIFY(sound.WaitIdle(kPromptMs));
    // A file that is not there rings the theme's bell instead.
    QCOMPARE(Registro(), u"create;props;open;cancel 1;play 1 event=bell;"_s);
}

void TestSoundCarga::missingLibraryIsSilence()
{
    SystemSoundBackend sound("/nonexistent/libcanberra.so.0");
    sound.Preload();
    sound.PlayFile(qEnvironmentVariable("LAPSOR_ALARM_WAV"));
    sound.PlayEvent(EventSound::Default);
    QVERIFY(sound.WaitIdle(kPromptMs));
    sound.PlayFile(qEnvironmentVariable("LAPSOR_ALARM_WAV"));
    QVERIFY(sound.WaitIdle(kPromptMs));
    QCOMPARE(Registro(), QString());
}

QTEST_GUILESS_MAIN(TestSoundCarga)
#include "tst_sound_carga.moc"
