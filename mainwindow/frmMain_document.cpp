// SPDX-License-Identifier: GPL-3.0-or-later
// The timer document: rows of the grid plus timer slots, kept in step; the
// document's life on disk is VidaDocumento's, reached through the two doors
// at the end of this file.
#include "mainwindow/frmMain.h"

#include "core/CeldaFila.h"
#include "core/DocumentoTexto.h"
#include "core/Globales.h"
#include "core/Tiempos.h"
#include "mainwindow/Parametros.h"
#include "platform/PictureBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

int32_t frmMain::NuevoLapsor()
{
    return m_estado.NuevoLapsor();
}

void frmMain::MarcarModificado()
{
    m_estado.MarcarModificado();
}

bool frmMain::HayLapsorCorriendo() const
{
    // The wake's plan holds the running rows: while it is current, one of
    // them answers at once. Only when none is found are all rows looked at
    // (a running timer held at the top of the range has left the plan).
    if (!m_planSucio && ODG.ODL.Generation() == m_generacionPlan &&
        m_plan.AlgunoCorriendo(m_estado))
        return true;
    return m_estado.HayCorriendo();
}

int32_t frmMain::AgregarFilaConTiempo(const QString& nombre, int32_t tiempo)
{
    const int32_t fila = m_estado.Agregar(tiempo);
    // The list keeps each row's slot as its item data, so that it counts a
    // row that moves as a change of which item stands where.
    ODG.AddRow(FilaLapsor::Componer({false, LimpiarNombre(nombre), TiempoATexto(tiempo)}), -1,
               m_estado.Slot(fila));
    return fila;
}

void frmMain::PonerTiempoFila(int32_t row, int32_t tiempo)
{
    m_estado.PonerTiempo(row, tiempo);
    ODG.setCell(Columna::Tiempo, row, TiempoATexto(tiempo));
}

void frmMain::VaciarDocumento()
{
    m_estado.Vaciar();
    ODG.Clear();
}

void frmMain::CrearDocumentoVacio()
{
    m_vida.CrearVacio();
}

QString frmMain::DocumentoPropio()
{
    return VidaDocumento::DocumentoPropio();
}

QString frmMain::DocumentoDeArranque(const OpcionesArranque& opciones)
{
    if (!opciones.Documento.isEmpty())
        return opciones.Documento;
    return opciones.Personal ? DocumentoPropio() : QString();
}

void frmMain::Abrir(const QString& Archivo)
{
    m_vida.Abrir(Archivo);
}

void frmMain::ReservarFilas(qsizetype filas)
{
    const int32_t n = int32_t(qMin<qsizetype>(ListCount() + filas, INT32_MAX - 1));
    ODG.ODL.Reserve(n);
    m_estado.Reservar(n);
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
        Dialogos().MostrarMensaje(msg, extendido, Botones::Aceptar | Icono::Aviso, kTitulo,
                                  QString());
    m_vida.PreguntarDiario();
}

QByteArray frmMain::TextoDelDocumento() const
{
    // Straight from the rows' texts: saving a long document copies no cell.
    const int32_t n = ODG.ODL.ListCount();
    EscritorDocumento escritor(n);
    for (int32_t i = 0; i < n; ++i) {
        const FilaLapsor::Celdas celdas = FilaLapsor::Leer(ODG.ODL.ListView(i));
        escritor.Linea(celdas[Columna::Tiempo], celdas[Columna::Nombre]);
    }
    return escritor.Terminar();
}

void frmMain::SalirPorSenal()
{
    if (m_cerrando) {
        // A second signal while the first is still being handled: the user
        // insists. What is unsaved goes to a rescue copy and the program ends.
        m_vida.RescatarSiHaceFalta(
            QStringLiteral("el programa recibió una segunda señal de salida"));
        QCoreApplication::exit(1);
        return;
    }
    m_vida.SinDialogos(true);
    close();
}

void frmMain::GuardarFinDeSesion()
{
    m_vida.FinDeSesion();
}

int32_t frmMain::ListCount() const
{
    return ODG.ODL.ListCount();
}

QString frmMain::List(int32_t Index) const
{
    return ODG.Cell(Columna::Nombre, Index);
}

int32_t frmMain::Tiempos(int32_t Index) const
{
    return m_estado.Tiempo(Index);
}

void frmMain::setTiempos(int32_t Index, int32_t NewValue)
{
    if (Index < 0 || Index >= ListCount() || NewValue == Tiempos(Index))
        return;
    PonerTiempoFila(Index, NewValue);
    FijarDeNuevo(Index);
}

QString frmMain::RutaAlarma()
{
    const QString junto = ::RutaAlarma(QCoreApplication::applicationDirPath());
    if (QFileInfo(junto).isFile())
        return junto;
#ifdef LAPSOR_DATA_DIR_RELATIVA
    // Installed: the program in bin/, its data in share/lapsor/.
    const QString instalada =
        ::RutaAlarma(QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                         .filePath(QStringLiteral(LAPSOR_DATA_DIR_RELATIVA))));
    if (QFileInfo(instalada).isFile())
        return instalada;
#endif
#ifdef LAPSOR_DATA_DIR
    const QString configurada = ::RutaAlarma(QStringLiteral(LAPSOR_DATA_DIR));
    if (QFileInfo(configurada).isFile())
        return configurada;
#endif
    return junto;
}

// The rows as VidaDocumento reads and sets them.

int32_t frmMain::FilasVentana::Filas() const
{
    return m_w.ListCount();
}

QString frmMain::FilasVentana::TextoFila(int32_t fila) const
{
    return m_w.ODG.ODL.List(fila);
}

bool frmMain::FilasVentana::EnMarcha(int32_t fila) const
{
    return FilaLapsor::EnMarcha(FilaLapsor::Celda(m_w.ODG.ODL.ListView(fila), Columna::Estado));
}

bool frmMain::FilasVentana::HayCorriendo() const
{
    return m_w.HayLapsorCorriendo();
}

QByteArray frmMain::FilasVentana::Texto() const
{
    return m_w.TextoDelDocumento();
}

void frmMain::FilasVentana::Vaciar()
{
    m_w.VaciarDocumento();
}

void frmMain::FilasVentana::Reservar(qsizetype filas)
{
    m_w.ODG.ODL.setUpdatable(false);
    m_w.ReservarFilas(filas);
}

void frmMain::FilasVentana::AgregarLeida(QStringView tiempo, QStringView nombre)
{
    // The row's text in one allocation, straight from the document's text: a
    // large document is mostly this.
    QString fila = FilaLapsor::Componer({false, nombre, tiempo});
    m_w.ODG.AddRow(std::move(fila), -1,
                   m_w.m_estado.Slot(m_w.m_estado.Cargar(TextoATiempo(tiempo))));
}

void frmMain::FilasVentana::Leidas()
{
    m_w.ODG.ODL.setUpdatable(true);
    m_w.ODG.ODL.Paint();
    m_w.ODG.ODL.setListIndex(0);
}

void frmMain::FilasVentana::CrearFilaInicial()
{
    const int32_t fila = m_w.m_estado.Cargar(0);
    m_w.ODG.AddRow(FilaLapsor::Componer({false, u"Lapsor 1", TiempoATexto(0)}), -1,
                   m_w.m_estado.Slot(fila));
    m_w.ODG.ODL.setListIndex(m_w.ODG.ODL.NewIndex());
}

void frmMain::FilasVentana::SeguirContando(int32_t fila, int32_t tiempo, int32_t tiempoPrevio,
                                           int32_t tiempoInicio)
{
    // The timer is set once it runs: a start takes the time it starts from as
    // its last look, and the journal's must stand.
    m_w.ODG.setCell(Columna::Tiempo, fila, TiempoATexto(tiempo));
    m_w.IniciarParar(fila);
    m_w.m_estado.Restaurar(fila, tiempo, tiempoPrevio);
    // «Reiniciar» takes a finished countdown back to the time it was set
    // to, or without one kept to where its run began.
    m_w.m_vida.Fijados().AlIniciar(m_w.Slot(fila), tiempoInicio);
}

void frmMain::FilasVentana::Restaurados()
{
    m_w.tmrLapsors_Timer();
}

// What the document asks and tells the user, in the window's dialogs.

namespace {
constexpr int32_t kPreguntaSiNo = Botones::SiNo | Icono::Pregunta | PorDefecto::Primero;
} // namespace

IUsuarioDocumento::Conservar frmMain::UsuarioVentana::PreguntarCambioExterno(const QString& ruta,
                                                                             bool borrado)
{
    const QString nativa = QDir::toNativeSeparators(ruta);
    const QString msg =
        !borrado
            ? QStringLiteral("Otro programa ha cambiado el documento «%1».").arg(nativa)
            : QStringLiteral("Otro programa ha borrado o movido el documento «%1».").arg(nativa);
    const QString extendido =
        !borrado
            ? QStringLiteral("Conservar los míos: se guardan los lapsores de esta ventana y la "
                             "versión del otro programa se conserva como copia .bak.\r\n"
                             "Conservar los suyos: esta ventana abre la versión del otro "
                             "programa y deja la suya.\r\n"
                             "Conservar ambos: el documento queda como lo dejó el otro programa "
                             "y los lapsores de esta ventana se guardan a su lado con otro "
                             "nombre.")
            : QStringLiteral("Conservar los míos: se vuelve a crear con los lapsores de esta "
                             "ventana.\r\nConservar los suyos: no se vuelve a crear y esta "
                             "ventana no guarda más.\r\nConservar ambos: se vuelve a crear.");
    const int32_t respuesta = m_w.Dialogos().MostrarMensaje(
        msg, extendido, Botones::Propios | Icono::Aviso, kTitulo,
        QStringLiteral("Conservar los míos|Conservar los suyos|-Conservar ambos"));
    switch (respuesta) {
    case 1:
        return Conservar::Suyos;
    case 2:
        return Conservar::Ambos;
    default:
        return Conservar::Mios;
    }
}

bool frmMain::UsuarioVentana::PreguntarSeguirContando(const QStringList& nombres)
{
    QStringList citados;
    for (const QString& n : nombres)
        citados << u'«' + n + u'»';
    return m_w.Dialogos().MostrarMensaje(
               QStringLiteral("Lapsor no se cerró bien. ¿Seguir contando los lapsores que "
                              "estaban en marcha?"),
               (nombres.size() == 1 ? QStringLiteral("Estaba en marcha: %1.")
                                    : QStringLiteral("Estaban en marcha: %1."))
                       .arg(citados.join(QStringLiteral(", "))) +
                   QStringLiteral("\r\nSí: se cuenta el tiempo pasado desde entonces. No: "
                                  "quedan parados como se guardaron."),
               kPreguntaSiNo, kTitulo, QString()) == Respuesta::Si;
}

IUsuarioDocumento::TrasFallo frmMain::UsuarioVentana::PreguntarFalloAlCerrar(
    const QString& ruta, const QString& error, const QString& rescate,
    const QString& errorRescate)
{
    const QString donde =
        !rescate.isEmpty()
            ? QStringLiteral("Los lapsores se han escrito en la copia de rescate «%1»; Lapsor la "
                             "nombrará al volver a abrir este documento.")
                  .arg(QDir::toNativeSeparators(rescate))
            : QStringLiteral("Tampoco se ha podido escribir una copia de rescate: %1\r\nSi "
                             "cierra ahora, los lapsores de esta ventana se pierden.")
                  .arg(errorRescate);
    const int32_t respuesta = m_w.Dialogos().MostrarMensaje(
        QStringLiteral("No se han podido guardar los lapsores en «%1».")
            .arg(QDir::toNativeSeparators(ruta)),
        error + QStringLiteral("\r\n") + donde, Botones::Propios | Icono::Error, kTitulo,
        // Escape closes only when nothing is lost by it.
        rescate.isEmpty()
            ? QStringLiteral("Guardar en otro sitio…|Volver a intentar|Cerrar sin guardar")
            : QStringLiteral("Guardar en otro sitio…|Volver a intentar|-Cerrar"));
    switch (respuesta) {
    case 0:
        return TrasFallo::OtroSitio;
    case 1:
        return TrasFallo::Reintentar;
    default:
        return TrasFallo::Cerrar;
    }
}

QString frmMain::UsuarioVentana::ElegirOtroSitio(const QString& carpeta, const QString& nombre)
{
    return m_w.Dialogos().ElegirArchivoParaGuardar(QStringLiteral("Guardar los lapsores en"),
                                                   QDir(carpeta).filePath(nombre));
}

void frmMain::UsuarioVentana::Avisar(const QString& msg, const QString& extendido)
{
    m_w.Avisar(msg, extendido);
}

void frmMain::UsuarioVentana::AvisarAhora(const QString& msg, const QString& extendido, bool error)
{
    m_w.Dialogos().MostrarMensaje(msg, extendido,
                                  Botones::Aceptar | (error ? Icono::Error : Icono::Aviso),
                                  kTitulo, QString());
}

void frmMain::UsuarioVentana::AvisarLuego(const QString& msg, const QString& extendido)
{
    QTimer::singleShot(0, &m_w, [w = &m_w, msg, extendido] {
        w->Dialogos().MostrarMensaje(msg, extendido, Botones::Aceptar | Icono::Aviso, kTitulo,
                                     QString());
    });
}

void frmMain::UsuarioVentana::MostrarAvisos()
{
    m_w.MostrarAvisoPendiente();
}

void frmMain::UsuarioVentana::SoloLectura()
{
    m_w.PonerSoloLectura();
}
