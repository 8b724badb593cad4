#pragma once

#include "Sound.h"

#include <QList>
#include <QStringList>

// A sound backend that only notes what it was asked to play; installs itself
// for its lifetime.
class GrabadoraSonido final : public SoundBackend {
public:
    GrabadoraSonido() { SetSoundBackend(this); }
    ~GrabadoraSonido() override { SetSoundBackend(nullptr); }
    GrabadoraSonido(const GrabadoraSonido&) = delete;
    GrabadoraSonido& operator=(const GrabadoraSonido&) = delete;

    void PlayFile(const QString& path) override { archivos << path; }
    void PlayEvent(EventSound sound) override { eventos << sound; }

    QStringList archivos;
    QList<EventSound> eventos;
};
