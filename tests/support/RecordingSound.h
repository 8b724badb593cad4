// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Sound.h"

#include <QList>
#include <QStringList>

// Stands in for the sound backend while it lives and keeps what was asked of
// it, so a test checks which alarm file and which event sounds were played.
class RecordingSound final : public SoundBackend {
public:
    RecordingSound() { SetSoundBackend(this); }
    ~RecordingSound() override { SetSoundBackend(nullptr); }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    void PlayFile(const QString& path) override { files.append(path); }
    void PlayEvent(EventSound sound) override
    {
        events.append(sound);
        eventIds.append(EventSoundId(sound));
    }

    void clear()
    {
        files.clear();
        events.clear();
        eventIds.clear();
    }

    QStringList files;
    QList<EventSound> events;
    QStringList eventIds; // the sound theme's names, e.g. "dialog-warning"
};
