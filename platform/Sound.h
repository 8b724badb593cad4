// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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

SoundBackend& Sound();
// Installs a backend (not owned); nullptr restores the system one.
void SetSoundBackend(SoundBackend* backend);

// Waits until the system backend has handed every sound asked of it to the sound
// system; false when that takes longer than the timeout.
bool WaitForSystemSound(int timeoutMs);

// The sound theme's event name for an event sound.
QString EventSoundId(EventSound sound);
