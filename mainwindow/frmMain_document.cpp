// The timer document: rows of the grid plus timer slots, the file, the autosave.
#include "frmMain.h"

#include "DocumentoTexto.h"
#include "FileFunction.h"
#include "Globales.h"
#include "PictureBox.h"
#include "TickCount.h"
#include "Tiempos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Fields of a row's text: running marker, name, time text.
QString TextoFila(bool corriendo, const QString& nombre, const QString& tiempo)
{
    return (corriendo ? QStringLiteral("2") : QString()) + u'\t' + LimpiarNombre(nombre) + u'\t' +
           tiempo;
}

QString Nativa(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

} // namespace

int32_t frmMain::Slot(int32_t row) const
{
    const int32_t slot = ODG.ODL.ItemData(row);
    return slot >= 1 && slot < int32_t(m_lapsors.size()) ? slot : 0;
}

cLapsor& frmMain::LapsorDeFila(int32_t row)
{
    return m_lapsors[size_t(Slot(row))];
}

const cLapsor& frmMain::LapsorDeFila(int32_t row) const
{
    return m_lapsors[size_t(Slot(row))];
}

int32_t frmMain::NuevoLapsor()
{
    ++m_numLapsors;
    if (m_numLapsors > Capacidad()) {
        const size_t huecos = size_t(Capacidad()) + 10 + 1;
        m_lapsors.resize(huecos);
        m_tiemposPrevios.resize(huecos, 0);
    }
    m_lapsors[size_t(m_numLapsors)] = cLapsor();
    m_tiemposPrevios[size_t(m_numLapsors)] = 0;
    m_modificado = true;
    return m_numLapsors;
}

void frmMain::AgregarFila(const QString& nombre, const QString& tiempoTexto)
{
    ODG.AddRow(TextoFila(false, nombre, tiempoTexto), -1, 0);
    const int32_t row = ODG.ODL.NewIndex();
    ODG.ODL.setItemData(row, NuevoLapsor());
}

int32_t frmMain::AgregarFilaConTiempo(const QString& nombre, int32_t tiempo)
{
    AgregarFila(nombre, TiempoATexto(tiempo));
    const int32_t row = ODG.ODL.NewIndex();
    const size_t slot = size_t(Slot(row));
    m_lapsors[slot].setTime(tiempo);
    m_tiemposPrevios[slot] = tiempo;
    return row;
}

void frmMain::CrearDocumentoVacio()
{
    ODG.Clear();
    AgregarFila(QStringLiteral("Lapsor 1"), QStringLiteral("0:00:00"));
    ODG.ODL.setListIndex(ODG.ODL.NewIndex());
    m_modificado = false;
}

void frmMain::Abrir(const QString& Archivo)
{
    m_rutaDocumento = Archivo;
    ODG.Clear();
    TomarDocumento();
    if (!FileExists(Archivo) || QFileInfo(Archivo).size() == 0) {
        CrearDocumentoVacio();
        Guardar();
        DiarioAlAbrir({});
        return;
    }

    QFile file(Archivo);
    if (!file.open(QIODevice::ReadOnly)) {
        // An existing file we cannot read must never be overwritten by the
        // default document: saving is switched off for this session.
        m_noAutoSave = true;
        CrearDocumentoVacio();
        Avisar(QStringLiteral("No se ha podido abrir el documento «%1».").arg(Nativa(Archivo)),
               file.errorString() +
                   QStringLiteral("\r\nLos cambios de esta sesión no se guardarán."));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    const DocumentoLeido doc = LeerDocumento(bytes);
    ODG.ODL.setUpdatable(false);
    for (const LineaLapsor& linea : doc.Lineas) {
        AgregarFila(linea.Nombre, linea.Tiempo);
        LapsorDeFila(ODG.ODL.NewIndex()).setTime(TextoATiempo(linea.Tiempo));
    }
    ODG.ODL.setUpdatable(true);
    ODG.ODL.Paint();
    ODG.ODL.setListIndex(0);
    m_modificado = false;
    DiarioAlAbrir(doc.Lineas);

    if (doc.LineaErronea != 0) {
        m_originalDanado = bytes;
        m_respaldoPendiente = true;
        AvisarDocumentoDanado(doc.LineaErronea);
    }
}

void frmMain::TomarDocumento()
{
    // Two programs saving one document would silently undo each other's
    // changes: only the first one to open it saves it.
    if (m_noAutoSave || m_rutaDocumento.isEmpty() || m_bloqueo.Tomar(m_rutaDocumento))
        return;
    m_noAutoSave = true;
    PonerSoloLectura();
    Avisar(
        QStringLiteral("El documento «%1» ya está abierto en otro Lapsor.")
            .arg(Nativa(m_rutaDocumento)),
        (m_bloqueo.OtroProceso() > 0
             ? QStringLiteral("Lo tiene el proceso %1. ").arg(m_bloqueo.OtroProceso())
             : QString()) +
            QStringLiteral("Esta ventana muestra sus lapsores, pero no guardará los cambios, para "
                           "no deshacer los del otro."));
}

void frmMain::AvisarDocumentoDanado(int linea)
{
    const QString nombre = FileNamePart(Nativa(m_rutaDocumento), QDir::separator());
    QString extendido = QStringLiteral("La línea %1 no se ha podido leer bien; se han abierto los "
                                       "lapsores que se han podido leer.")
                            .arg(linea);
    if (!m_noAutoSave)
        extendido += QStringLiteral("\r\nAntes de escribir el documento se conservará el original "
                                    "como «%1.bak».")
                         .arg(nombre);
    Avisar(QStringLiteral("El documento «%1» no tiene el formato esperado.").arg(nombre),
           extendido);
}

void frmMain::Avisar(const QString& msg, const QString& extendido)
{
    m_avisos.append({msg, extendido});
}

void frmMain::MostrarAvisoPendiente()
{
    // Shown once the window is on screen, in the order they arose.
    const QList<std::pair<QString, QString>> avisos = std::exchange(m_avisos, {});
    for (const auto& [msg, extendido] : avisos)
        Dialogos().MostrarMensaje(msg, extendido, 48, kTitulo, QString());
    PreguntarDiario();
}

void frmMain::Guardar()
{
    GuardarAhora(false);
}

bool frmMain::GuardarAhora(bool alCerrar)
{
    if (!m_modificado || m_rutaDocumento.isEmpty() || m_noAutoSave)
        return true;
    // A failure message is modal and the timers keep firing under it.
    if (m_guardando)
        return false;
    m_guardando = true;

    QString error;
    bool ok = true;
    if (m_respaldoPendiente) {
        ok = GuardarAtomico(m_rutaDocumento + QStringLiteral(".bak"), m_originalDanado, &error);
        if (ok) {
            m_respaldoPendiente = false;
            m_originalDanado.clear();
        } else {
            error = QStringLiteral("No se ha podido conservar el original como «%1.bak»: %2")
                        .arg(Nativa(m_rutaDocumento), error);
        }
    }
    if (ok) {
        QList<LineaLapsor> lineas;
        const int32_t n = ODG.ODL.ListCount();
        lineas.reserve(n);
        for (int32_t i = 0; i < n; ++i)
            lineas.append({ODG.Cell(3, i), ODG.Cell(2, i)});
        DiarioAntesDeGuardar(lineas);
        ok = GuardarAtomico(m_rutaDocumento, EscribirDocumento(lineas), &error);
        if (ok)
            DiarioGuardado(lineas);
    }

    if (ok) {
        m_modificado = false;
        m_ultimoErrorGuardado.clear();
    } else if (alCerrar || error != m_ultimoErrorGuardado) {
        // Reported once while the same failure lasts; the next autosave tries again.
        m_ultimoErrorGuardado = error;
        Dialogos().MostrarMensaje(
            QStringLiteral("No se han podido guardar los lapsores en «%1».")
                .arg(Nativa(m_rutaDocumento)),
            error + (alCerrar ? QString()
                              : QStringLiteral("\r\nSe volverá a intentar automáticamente.")),
            16, kTitulo, QString());
    }
    m_guardando = false;
    return ok;
}

int32_t frmMain::ListCount() const
{
    return ODG.ODL.ListCount();
}

QString frmMain::List(int32_t Index) const
{
    return ODG.Cell(2, Index);
}

int32_t frmMain::Tiempos(int32_t Index) const
{
    if (Index < 0 || Index >= ListCount())
        return 0;
    return LapsorDeFila(Index).Time();
}

void frmMain::setTiempos(int32_t Index, int32_t NewValue)
{
    if (Index < 0 || Index >= ListCount() || NewValue == Tiempos(Index))
        return;
    LapsorDeFila(Index).setTime(NewValue);
    m_tiemposPrevios[size_t(Slot(Index))] = NewValue;
    ODG.setCell(3, Index, TiempoATexto(NewValue));
    m_modificado = true;
}

void frmMain::tmrGuardar_Timer()
{
    const uint32_t now = GetTickCount();
    const bool due = now < m_ultimoGuardado || now - m_ultimoGuardado > 15000;
    const int32_t n = ODG.ODL.ListCount();
    for (int32_t i = 0; i < n; ++i) {
        if (LapsorDeFila(i).IsCounting()) {
            m_modificado = true;
            break;
        }
    }
    if (due) {
        Guardar();
        m_ultimoGuardado = now;
    }
}

QString frmMain::RutaAlarma()
{
    const QString junto = ::RutaAlarma(QCoreApplication::applicationDirPath());
    if (FileExists(junto))
        return junto;
#ifdef LAPSOR_DATA_DIR_RELATIVA
    // Installed: the program in bin/, its data in share/lapsor/.
    const QString instalada = ::RutaAlarma(QDir::cleanPath(JoinPath(
        QCoreApplication::applicationDirPath(), QStringLiteral(LAPSOR_DATA_DIR_RELATIVA))));
    if (FileExists(instalada))
        return instalada;
#endif
#ifdef LAPSOR_DATA_DIR
    const QString configurada = ::RutaAlarma(QStringLiteral(LAPSOR_DATA_DIR));
    if (FileExists(configurada))
        return configurada;
#endif
    return junto;
}
