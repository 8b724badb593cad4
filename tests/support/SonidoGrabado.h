#pragma once

#include "Sound.h"

#include <QStringList>

// Records what would have been played; installed for the life of the object.
class SonidoGrabado final : public SoundBackend {
public:
    SonidoGrabado() { SetSoundBackend(this); }
    ~SonidoGrabado() override { SetSoundBackend(nullptr); }
    SonidoGrabado(const SonidoGrabado&) = delete;
    SonidoGrabado& operator=(const SonidoGrabado&) = delete;

    void PlayFile(const QString& path) override { Archivos.append(path); }
    void PlayEvent(EventSound sound) override { Eventos.append(EventSoundId(sound)); }

    QStringList Archivos;
    QStringList Eventos;
};
