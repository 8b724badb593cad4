// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CeldaFila.h"
#include "core/DocumentoTexto.h"
#include "core/EstadoDocumento.h"
#include "core/Tiempos.h"
#include "core/VidaDocumento.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// A document's life without a window: rows, a user answering in order, and
// one run of the program on them.
namespace vida_falsa {

using namespace Qt::StringLiterals;

// The rows of a window, without one: a name and whether it is shown running.
class FilasFalsas final : public IFilasDocumento {
public:
    struct Fila {
        QString Nombre;
        bool Marcha = false;
    };
    explicit FilasFalsas(EstadoDocumento& e) : m_e(e) {}
    // Row i here is row i of m_e, which holds its time. Loading, emptying and creating the first
    // row change both together; a test that edits this list directly must keep them in step.
    QList<Fila> filas;
    // Runs as the bytes of a save are taken, just before they are written.
    std::function<void()> AlTomarTexto;

    int32_t Filas() const override { return int32_t(filas.size()); }
    QString TextoFila(int32_t f) const override
    {
        return FilaLapsor::Componer(
            {filas[f].Marcha, filas[f].Nombre, TiempoATexto(m_e.Tiempo(f))});
    }
    bool EnMarcha(int32_t f) const override { return filas[f].Marcha; }
    // Asks m_e, not the Marcha flags, so setting a flag alone does not make a row count as
    // running.
    bool HayCorriendo() const override { return m_e.HayCorriendo(); }
    QByteArray Texto() const override
    {
        // The hook is cleared before it is called, so it runs for one save only and may set itself
        // again. It runs before the rows are read, so what it changes in them ends up in the bytes
        // returned.
        if (AlTomarTexto)
            std::exchange(const_cast<FilasFalsas*>(this)->AlTomarTexto, nullptr)();
        EscritorDocumento w(filas.size());
        for (int32_t i = 0; i < Filas(); ++i)
            w.Linea(TiempoATexto(m_e.Tiempo(i)), filas[i].Nombre);
        return w.Terminar();
    }
    void Vaciar() override
    {
        filas.clear();
        m_e.Vaciar();
    }
    void Reservar(qsizetype n) override { m_e.Reservar(int32_t(n)); }
    void AgregarLeida(QStringView tiempo, QStringView nombre) override
    {
        m_e.Cargar(TextoATiempo(tiempo));
        filas.append({nombre.toString()});
    }
    void Leidas() override {}
    void CrearFilaInicial() override
    {
        m_e.Cargar(0);
        filas.append({u"Lapsor 1"_s});
    }
    // Starts the row in m_e first, then restores the saved tiempo and previo on top of it. The
    // last argument is ignored.
    void SeguirContando(int32_t f, int32_t tiempo, int32_t previo, int32_t) override
    {
        filas[f].Marcha = true;
        m_e.Iniciar(f);
        m_e.Restaurar(f, tiempo, previo);
    }
    void Restaurados() override {}

private:
    EstadoDocumento& m_e;
};

// The user: answers in order, and what happens while each question is open.
class UsuarioFalso final : public IUsuarioDocumento {
public:
    // Each list feeds one kind of question. Once empty, the answers are: keep Mios, go on
    // counting, Cerrar, and no other place (an empty string).
    QList<Conservar> cambios;
    QList<bool> seguir;
    QList<TrasFallo> fallos;
    QStringList sitios;
    std::function<void(const QString& pregunta)> AlPreguntar;
    QStringList preguntas;
    QStringList avisos;

    Conservar PreguntarCambioExterno(const QString&, bool) override
    {
        Abierta(u"cambio"_s);
        return cambios.isEmpty() ? Conservar::Mios : cambios.takeFirst();
    }
    bool PreguntarSeguirContando(const QStringList&) override
    {
        Abierta(u"seguir"_s);
        // An empty list short-circuits to true, so takeFirst never runs on it.
        return seguir.isEmpty() || seguir.takeFirst();
    }
    TrasFallo PreguntarFalloAlCerrar(const QString&, const QString&, const QString&,
                                     const QString&) override
    {
        Abierta(u"fallo"_s);
        return fallos.isEmpty() ? TrasFallo::Cerrar : fallos.takeFirst();
    }
    QString ElegirOtroSitio(const QString&, const QString&) override
    {
        // Unlike the three questions above, this is neither noted in preguntas nor passed to
        // AlPreguntar.
        return sitios.isEmpty() ? QString() : sitios.takeFirst();
    }
    // The three kinds of notice share one list as "msg|ext", so a test sees their order but not
    // which kind each was.
    void Avisar(const QString& msg, const QString& ext) override { avisos << msg + u'|' + ext; }
    void AvisarAhora(const QString& msg, const QString& ext, bool) override
    {
        avisos << msg + u'|' + ext;
    }
    void AvisarLuego(const QString& msg, const QString& ext) override
    {
        avisos << msg + u'|' + ext;
    }
    void MostrarAvisos() override {}
    void SoloLectura() override {}

private:
    void Abierta(const QString& cual)
    {
        // Noted before the hook runs, and the answer is taken after it, so the hook can still add
        // the answer. It serves one question and must be set again for the next.
        preguntas << cual;
        if (AlPreguntar)
            std::exchange(AlPreguntar, nullptr)(cual);
    }
};

// One run of the program on the document.
struct Sesion {
    // Declaration order matters: filas refers to estado, and vida is built from all three, so it
    // comes last and is destroyed first.
    EstadoDocumento estado;
    FilasFalsas filas{estado};
    UsuarioFalso usuario;
    VidaDocumento vida{estado, filas, usuario};

    int32_t Fila(const QString& nombre) const
    {
        for (int32_t i = 0; i < filas.Filas(); ++i)
            if (filas.filas[i].Nombre == nombre)
                return i;
        // Names may repeat; the first match wins. This -1 must not reach Iniciar, which indexes
        // the rows unchecked.
        return -1;
    }
    void Iniciar(int32_t f)
    {
        // The flag and estado change before vida is told, so it finds the row already running.
        filas.filas[f].Marcha = true;
        estado.Iniciar(f);
        vida.MarchaCambiada();
        vida.ProgramarGuardado();
    }
};

} // namespace vida_falsa
