// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The sounds the program makes. The system backend plays through the desktop's
// sound theme service, from a thread of its own so that no call ever waits for
// the sound system; tests install a recorder instead.
enum class EventSound { SystemHand, SystemExclamation, SystemAsterisk, SystemQuestion, Default };

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Plays a WAV file without waiting for it. A new call cuts off the sound of the
    // previous one; a file that cannot be played is replaced by the theme's bell.
    virtual void PlayFile(const QString& path) = 0;
    // Plays an event sound of the theme; silence where the theme has none.
    virtual void PlayEvent(EventSound sound) = 0;
};

// The system backend: plays through the sound library named (as the dynamic
// loader finds it), loaded on the backend's thread with the first sound or by
// Preload, whichever comes first. A library that cannot be loaded is silence.
class SystemSoundBackend final : public SoundBackend {
public:
    explicit SystemSoundBackend(const QByteArray& library = QByteArrayLiteral("libcanberra.so.0"));
    ~SystemSoundBackend() override;
    SystemSoundBackend(const SystemSoundBackend&) = delete;
    SystemSoundBackend& operator=(const SystemSoundBackend&) = delete;

    void PlayFile(const QString& path) override;
    void PlayEvent(EventSound sound) override;
    // Loads the library in the background, so that the program's start does
    // not wait for it and the first alarm finds it there; a sound asked for
    // before it is loaded loads it first, in order.
    void Preload();
    // Until every sound asked for is handed to the sound system (and a load
    // asked for is done); false on timing out.
    bool WaitIdle(int timeoutMs);

private:
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};

SoundBackend& Sound();
// Installs a backend (not owned); nullptr restores the system one.
void SetSoundBackend(SoundBackend* backend);

// The system backend's Preload, unless another backend is installed.
void PreloadSystemSound();
// Waits until the system backend has handed every sound asked of it to the sound
// system; false when that takes longer than the timeout.
bool WaitForSystemSound(int timeoutMs);

// The sound theme's event name for an event sound.
QString EventSoundId(EventSound sound);
