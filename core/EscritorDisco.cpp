// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/EscritorDisco.h"

#include <QMetaObject>

#include <algorithm>

// Runs queued writes on one worker thread and reports their results on the thread this object
// lives in. Encargar adds a Trabajo to m_cola, Bucle takes it from the front, runs it and moves it
// to m_hechos, and Entregar empties that queue, called through the event loop or directly by
// Esperar. One mutex guards both queues and the flags, and is released while a write or a Hecho
// runs.
EscritorDisco::EscritorDisco(QObject* parent) : QObject(parent) {}

EscritorDisco::~EscritorDisco()
{
    if (m_hilo.joinable()) {
        {
            // The thread must be idle before m_parar is set and joined, since destroying a
            // joinable std::thread ends the program.
            std::unique_lock lock(m_mutex);
            m_vacio.wait(lock, [this] { return m_cola.empty() && !m_escribiendo; });
            m_hechos.clear();
            m_parar = true;
        }
        m_hayTrabajo.notify_one();
        m_hilo.join();
    }
}

void EscritorDisco::Encargar(const QString& clave, Escritura escritura, Hecho hecho)
{
    {
        const std::lock_guard lock(m_mutex);
        bool reemplazado = false;
        for (Trabajo& t : m_cola) {
            // A write under way has already left m_cola, so a new one with its clave is queued
            // behind it instead of replacing it.
            if (t.Clave == clave) {
                t.Escribir = std::move(escritura);
                t.Avisar = std::move(hecho);
                reemplazado = true;
                break;
            }
        }
        if (!reemplazado)
            m_cola.push_back({clave, std::move(escritura), std::move(hecho), {}});
        // Started at the first write: a program that never writes has no
        // thread to start or to wake.
        if (!m_hilo.joinable())
            m_hilo = std::thread([this] { Bucle(); });
    }
    m_hayTrabajo.notify_one();
}

bool EscritorDisco::Pendiente(const QString& clave) const
{
    const std::lock_guard lock(m_mutex);
    if (m_escribiendo && m_enCurso == clave)
        return true;
    const auto deLaClave = [&clave](const Trabajo& t) { return t.Clave == clave; };
    return std::any_of(m_cola.begin(), m_cola.end(), deLaClave) ||
           std::any_of(m_hechos.begin(), m_hechos.end(), deLaClave);
}

bool EscritorDisco::Ocupado() const
{
    const std::lock_guard lock(m_mutex);
    return m_escribiendo || !m_cola.empty() || !m_hechos.empty();
}

void EscritorDisco::Bucle()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_hayTrabajo.wait(lock, [this] { return m_parar || !m_cola.empty(); });
        // An empty queue here means m_parar woke the thread; with work left, it goes on writing.
        if (m_cola.empty())
            return;
        Trabajo t = std::move(m_cola.front());
        m_cola.pop_front();
        m_enCurso = t.Clave;
        m_escribiendo = true;
        lock.unlock();
        if (m_antes)
            m_antes(t.Clave);
        t.Fin = t.Escribir();
        // Frees whatever the write captured now, on this thread, rather than keeping it until the
        // result is told.
        t.Escribir = nullptr;
        if (m_tras)
            m_tras(t.Clave);
        lock.lock();
        m_escribiendo = false;
        m_hechos.push_back(std::move(t));
        if (m_cola.empty())
            m_vacio.notify_all();
        QMetaObject::invokeMethod(this, &EscritorDisco::Entregar, Qt::QueuedConnection);
    }
}

void EscritorDisco::Entregar()
{
    // One at a time: a Hecho may hand over another write, or wait.
    for (;;) {
        Trabajo t;
        {
            const std::lock_guard lock(m_mutex);
            if (m_hechos.empty())
                return;
            t = std::move(m_hechos.front());
            m_hechos.pop_front();
        }
        // Called with the mutex free: it is not recursive, so a Hecho calling Encargar or
        // Pendiente would otherwise deadlock.
        if (t.Avisar)
            t.Avisar(t.Fin);
    }
}

void EscritorDisco::Esperar()
{
    // A Hecho told here may hand over another write: waited for as well.
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_vacio.wait(lock, [this] { return m_cola.empty() && !m_escribiendo; });
            if (m_hechos.empty())
                return;
        }
        Entregar();
    }
}
