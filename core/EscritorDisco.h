// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ArchivoDocumento.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Writes files from a thread of its own, so that a busy disk, where one sync
// may take most of a second, never holds up the thread that shows the times.
// Writes are done one at a time in the order they were handed over; a write
// of a file that is still waiting its turn is replaced by a later one of the
// same file, in its place in the order, so the newer bytes go first where the
// older would have gone. Each write's end (done or failed) is told on the
// thread that owns the writer, in order, by a queued call, or at once by
// Esperar.
class EscritorDisco : public QObject {
    Q_OBJECT
public:
    struct Resultado {
        bool Ok = false;
        QString Error;
        SelloArchivo Sello;
        // Given up before anything was changed (the file was not as expected).
        bool Abandonado = false;
    };
    // Does the write; runs on the writer's thread.
    using Escritura = std::function<Resultado()>;
    // Told the result; runs on the owner's thread. A write replaced before it
    // began is never told: the one that replaced it stands for both.
    using Hecho = std::function<void(const Resultado&)>;

    explicit EscritorDisco(QObject* parent = nullptr);
    // Waits for every write handed over to be done; their ends are no longer
    // told (whoever would be told is going away).
    ~EscritorDisco() override;

    // Hands a write of the file over (clave names it: writes of one clave
    // replace each other while waiting).
    void Encargar(const QString& clave, Escritura escritura, Hecho hecho);
    // Whether a write of that file, or any, is waiting, under way, or done
    // but not told yet.
    bool Pendiente(const QString& clave) const;
    bool Ocupado() const;
    // Blocks until every write handed over so far is done, then tells their
    // ends now, in order (a close and a signal's exit wait here).
    void Esperar();

    // For tests: run on the writer's thread just before and just after each
    // write, with its clave. Set while nothing is handed over.
    void setAntesDeEscribir(std::function<void(const QString& clave)> antes)
    {
        m_antes = std::move(antes);
    }
    void setTrasEscribir(std::function<void(const QString& clave)> tras)
    {
        m_tras = std::move(tras);
    }

private:
    struct Trabajo {
        QString Clave;
        Escritura Escribir;
        Hecho Avisar;
        Resultado Fin;
    };
    void Bucle();
    void Entregar();

    mutable std::mutex m_mutex;
    std::condition_variable m_hayTrabajo;
    std::condition_variable m_vacio;
    std::deque<Trabajo> m_cola;      // waiting their turn
    std::deque<Trabajo> m_hechos;    // done, not told yet
    QString m_enCurso;               // clave of the write under way
    bool m_escribiendo = false;
    bool m_parar = false;
    std::function<void(const QString&)> m_antes;
    std::function<void(const QString&)> m_tras;
    std::thread m_hilo;
};
