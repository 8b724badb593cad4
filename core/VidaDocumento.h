// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ArchivoDocumento.h"
#include "core/BloqueoDocumento.h"
#include "core/DiarioMarcha.h"
#include "core/EscritorDisco.h"
#include "core/TiemposFijados.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class EstadoDocumento;

// A change is on disk about a second after it is made: soon enough that a
// power cut loses little, late enough that a burst of changes (a drag, a
// sort, typing times) costs one save, not one each.
inline constexpr std::chrono::milliseconds kRetrasoCambio{1000};
// While timers run their times are saved about every 16 s (after more than
// this interval); a failed save is tried again after kReintento.
inline constexpr std::chrono::milliseconds kIntervaloAutoguardado{15000};
inline constexpr std::chrono::milliseconds kReintento{16000};

// The rows of the open document as the window holds them: their texts
// (cells separated by TAB: running marker, name, time text) beside the
// EstadoDocumento that holds their timers.
class IFilasDocumento {
public:
    virtual ~IFilasDocumento() = default;
    virtual int32_t Filas() const = 0;
    // The row's whole text, shared with the row, not copied.
    virtual QString TextoFila(int32_t fila) const = 0;
    // Whether the row is shown running (its timer may still count a moment
    // after a stop is shown, never the other way round).
    virtual bool EnMarcha(int32_t fila) const = 0;
    virtual bool HayCorriendo() const = 0;
    // The document's bytes as the rows stand now.
    virtual QByteArray Texto() const = 0;
    // Loading: no rows; room for that many more; one row as the file gives it;
    // all read. A document with no line gets one default row instead.
    virtual void Vaciar() = 0;
    virtual void Reservar(qsizetype filas) = 0;
    virtual void AgregarLeida(QStringView tiempo, QStringView nombre) = 0;
    virtual void Leidas() = 0;
    virtual void CrearFilaInicial() = 0;
    // A running timer found again after the program went down: the row set to
    // the time and started, its last look and the time its run began at.
    virtual void SeguirContando(int32_t fila, int32_t tiempo, int32_t tiempoPrevio,
                                int32_t tiempoInicio) = 0;
    // Every restored timer is running: finish the countdowns whose zero
    // passed meanwhile.
    virtual void Restaurados() = 0;
};

// What the document asks and tells the user. Every question runs a nested
// event loop in the real window: anything may happen while one is open.
class IUsuarioDocumento {
public:
    virtual ~IUsuarioDocumento() = default;
    enum class Conservar { Mios, Suyos, Ambos };
    // Another program changed (or, borrado, removed) the document.
    virtual Conservar PreguntarCambioExterno(const QString& ruta, bool borrado) = 0;
    // Timers that ran when the program went down: go on counting them?
    virtual bool PreguntarSeguirContando(const QStringList& nombres) = 0;
    enum class TrasFallo { OtroSitio, Reintentar, Cerrar };
    // The save at close failed (error); the timers are in the rescue copy
    // rescate, or, when that is empty, nowhere but in memory (errorRescate).
    virtual TrasFallo PreguntarFalloAlCerrar(const QString& ruta, const QString& error,
                                             const QString& rescate,
                                             const QString& errorRescate) = 0;
    // A file to save the document in, starting in the folder with the name;
    // empty when the user cancels.
    virtual QString ElegirOtroSitio(const QString& carpeta, const QString& nombre) = 0;
    // A message to show once the window is on screen, after those before it.
    virtual void Avisar(const QString& msg, const QString& extendido) = 0;
    // A message shown at once (error: the error's icon, else a warning).
    virtual void AvisarAhora(const QString& msg, const QString& extendido, bool error) = 0;
    // A message shown as soon as the caller has returned (not from inside a
    // wake or a start/stop).
    virtual void AvisarLuego(const QString& msg, const QString& extendido) = 0;
    // The messages given to Avisar, shown now if the window is on screen.
    virtual void MostrarAvisos() = 0;
    // Another program saves the document: this window only shows it.
    virtual void SoloLectura() = 0;
};

// The life of the open document on disk: its path, the lock that keeps a
// second program from saving it, what this program last read or wrote (to
// tell another program's change from its own), the save's schedule and its
// retries, what to do when another program changed the file, backups, rescue
// copies, and the running-state journal beside it. The rows themselves live
// in the window (IFilasDocumento) and in EstadoDocumento.
class VidaDocumento : public QObject {
    Q_OBJECT
public:
    VidaDocumento(EstadoDocumento& estado, IFilasDocumento& filas, IUsuarioDocumento& usuario,
                  QObject* parent = nullptr);
    ~VidaDocumento() override;

    // The document.
    void Abrir(const QString& ruta);
    // No document file read: one default row, nothing to save yet.
    void CrearVacio();
    QString Ruta() const { return m_ruta; }
    bool NoAutoSave() const { return m_noAutoSave; }
    void setNoAutoSave(bool on) { m_noAutoSave = on; }

    // Saving. These wait for the write and tell how it ended; the schedule's
    // saves (TemporizadorGuardar) and the journal are written on the disk
    // writer's thread and never wait.
    bool Guardar() { return GuardarAhora(false); }
    bool GuardarAhora(bool alCerrar) { return GuardarDocumento(alCerrar, true); }
    // The save's schedule: armed by a change, by running timers and by a
    // failure; nothing at all while nothing is due.
    void ProgramarGuardado();
    void TemporizadorGuardar();
    // A save is armed, or a write is under way, whose end plans the next.
    bool GuardadoProgramado() const { return m_tmrGuardar.isActive() || m_documentoEnCurso; }
    int EsperaGuardado() const { return m_tmrGuardar.remainingTime(); }

    // Ends. A close saves, ends the journal and lets the lock go; the window
    // is not saved again after it.
    void Cerrar();
    bool Cerrando() const { return m_cerrando; }
    // A signal or the desktop session's end: nobody answers from now on.
    void SinDialogos(bool on) { m_sinDialogos = on; }
    void FinDeSesion();
    // A second signal: what is unsaved goes to a rescue copy.
    void RescatarSiHaceFalta(const QString& motivo);
    // What a signal's exit could not save: the rescue copy and why; empty
    // when all was saved.
    QString AvisoDeSalida() const { return m_avisoSalida; }

    // The journal: a timer started or stopped, the question at the start.
    void MarchaCambiada() { EscribirDiarioAhora(nullptr); }
    bool DiarioPorPreguntar() const { return m_diarioPendiente.has_value(); }
    void PreguntarDiario();
    // While the answer's timers are set running again.
    bool RestaurandoDiario() const { return m_restaurandoDiario; }
    // Journals left by a program that went down whose document is gone
    // from its folder (renamed, moved or removed since): each is told to the
    // user once, with its timers, and set aside.
    void AvisarDiariosSinDocumento();

    // The time each countdown was set to, kept beside the document: read
    // with it, written after each save.
    TiemposFijados& Fijados() { return m_fijados; }
    const TiemposFijados& Fijados() const { return m_fijados; }

    // The writer of the document and its journal: whatever is handed over
    // is on disk, and its end told, once this returns.
    void EsperarEscrituras() { m_escritor.Esperar(); }
    EscritorDisco& Escritor() { return m_escritor; }
    // A write of the document is under way: its end is still to be told.
    bool Escribiendo() const { return m_documentoEnCurso; }

    // The user's own document, for a start from the desktop's menu.
    static QString DocumentoPropio();
    // Called once a journal is kept: the window watches the wall clock being
    // set from then on, and calls MarchaCambiada when it is (the runs' start
    // instants are re-based on it).
    void VigilarReloj(std::function<void()> vigilar) { m_vigilarReloj = std::move(vigilar); }

private:
    void Cambio();
    void TomarDocumento();
    void ConservarOriginalDanado(const QByteArray& original, int linea);
    // Every rescue copy of the document but usado (opened in its place) is
    // named to the user.
    void AvisarRescates(const QString& usado);
    QString RescateBajoPregunta(QByteArray* bytes) const;
    bool EscribirRescate(const QByteArray& mios, const QString& motivo);
    // Escribir: the file may be written. Hecho: saved elsewhere (*mios holds
    // what). NoEscribir: not saved, *error says why when it is a failure.
    // Rescatado: the timers went to a rescue copy and the document and its
    // journal stay as they were.
    enum class PasoGuardado { Escribir, Hecho, NoEscribir, Rescatado };
    PasoGuardado ResolverCambioExterno(QByteArray* mios, QString* error);
    // Whatever another program has put in the file that is not kept yet goes
    // to a backup before the file is written over; false when it could not.
    bool ConservarAjeno(const QByteArray* vista, QString* error);
    bool Conservar(const QByteArray& suyos, QString* error);
    void NombrarRespaldos();
    bool GuardarDocumento(bool alCerrar, bool esperar);
    // The end of a save, once its write (if any) has ended: the failure told
    // or tried again, the next save planned. desmarcar: the document's change
    // mark is cleared on success (a write clears it when it is handed over).
    bool TerminarGuardado(bool ok, const QString& error, bool alCerrar, bool desmarcar);
    // Takes the bytes, keeps what another program put in the file, writes the
    // journal and hands the document's write over; false (with *error) when
    // nothing was handed over.
    bool EncargarDocumento(QString* error);
    void TrasEscribirDocumento(const QString& ruta, const QByteArray& mios,
                               const EscritorDisco::Resultado& r);
    // The same, waiting for the write's end.
    void CargarFijados();
    void GuardarFijados();
    bool EscribirDocumento(QString* error);
    void SoltarRescatePregunta();
    bool FalloAlCerrar(QString error);
    QString ErrorDeGuardado(const QString& ruta, const QString& error) const;
    // What a question's answer is weighed against: an answer that comes back
    // after the program was told to end (a signal, the session's end, a close
    // while it was open) is nobody's.
    struct AntesDePreguntar {
        int FinesDeSesion;
        bool Cerrando;
    };
    AntesDePreguntar Antes() const { return {m_finesDeSesion, m_cerrando}; }
    bool NadieContesta(const AntesDePreguntar& antes) const
    {
        return m_sinDialogos || m_finesDeSesion != antes.FinesDeSesion ||
               (m_cerrando && !antes.Cerrando);
    }
    // This window gives the document up: its journal has nothing to tell.
    void TerminarDiario();
    void PreguntarDiarioPendiente();

    // One version of the document file: per line the slot and the text of
    // the row it was written from (shared with the row, not copied), and the
    // stamp of its bytes, taken once a journal needs it.
    struct VersionArchivo {
        QList<int32_t> Slots;
        QStringList Filas;
        QByteArray Bytes;
        mutable QString Sello;
        const QString& SelloCalculado() const;
    };
    VersionArchivo VersionDeFilas(qsizetype lineas, const QByteArray& bytes) const;
    bool DiarioActivo(bool aunCerrando = false) const;
    void DiarioAlAbrir(qsizetype lineas, const QByteArray& bytes);
    void DiarioAntesDeGuardar(const QByteArray& bytes);
    // The rescue copy written as the outside-change question opens is what
    // the journal names from then on.
    bool DiarioDelRescate(const QByteArray& bytes);
    void DiarioGuardado(const QByteArray& bytes);
    void DiarioAlCerrar();
    void QuitarDiarioAlCerrar();
    void BorrarDiario(const QString& ruta);
    // True when a journal was handed to the writer (false: none needed);
    // m_ultimoDiarioEscrito tells, once it is waited for, whether it reached
    // the disk.
    bool EscribirDiarioAhora(const VersionArchivo* siguiente, bool aunCerrando = false);
    struct DiarioPorAplicar {
        bool Legible = false;
        ::Diario Registro;
        QList<std::pair<int32_t, int>> Pares; // slot, entry
        QStringList Sueltas;                  // names of entries matching no row
    };

    EstadoDocumento& m_estado;
    IFilasDocumento& m_filas;
    IUsuarioDocumento& m_usuario;

    QString m_ruta;
    bool m_noAutoSave = false;
    BloqueoDocumento m_bloqueo;
    // What this program last read from or wrote to the file, to tell another
    // program's change from its own.
    SelloArchivo m_sello;
    QByteArray m_contenidoConocido;

    // The save's schedule: the first change not yet on disk, and whether there
    // is one; the last save of running timers.
    QTimer m_tmrGuardar;
    uint32_t m_cambioDesde = 0;
    bool m_cambioPendiente = false;
    uint32_t m_ultimoGuardado = 0;
    bool m_guardando = false;
    QString m_ultimoErrorGuardado;
    bool m_cerrando = false;
    // Set while exiting by a signal or at the session's end: nobody answers.
    bool m_sinDialogos = false;
    int m_finesDeSesion = 0;
    // What this save kept of another program's versions: the last bytes kept
    // (so one version is kept once) and where, to be named to the user.
    QByteArray m_ultimoConservado;
    QStringList m_respaldos;
    QString m_avisoSalida;
    QString m_ultimoRescate;
    // The rescue copy written while the outside-change question was open, until
    // the timers are on disk again.
    QString m_rescatePregunta;
    // Opened from that copy: the question is asked again once the start's
    // question about the running timers is answered.
    bool m_preguntarDeNuevo = false;

    // The journal.
    VersionArchivo m_diarioArchivo;                  // what the document file holds now
    std::optional<VersionArchivo> m_diarioSiguiente; // what the save under way writes
    std::optional<DiarioPorAplicar> m_diarioPendiente;
    QString m_rutaDiario;
    QString m_documentoDelDiario; // the document path the journal is named from
    QString m_documentoCanonico;
    bool m_diarioEscrito = false;
    bool m_restaurandoDiario = false;
    // A question was left open when the program was told to end: the journal
    // stays as it was, for the next start.
    bool m_preguntaSinRespuesta = false;
    int m_preguntasAbiertas = 0;
    bool m_errorDiarioAvisado = false;
    std::function<void()> m_vigilarReloj;

    TiemposFijados m_fijados;

    // A write of the document has been handed over and its end is not told
    // yet; a save waited for (not the schedule's) sets m_esperandoEscritura
    // and finds the end in m_ultimaEscritura.
    bool m_documentoEnCurso = false;
    bool m_ultimoDiarioEscrito = true;
    bool m_esperandoEscritura = false;
    EscritorDisco::Resultado m_ultimaEscritura;
    // Last: gone first, once every write it was handed is done, while what
    // those writes use is still there.
    EscritorDisco m_escritor;
};
