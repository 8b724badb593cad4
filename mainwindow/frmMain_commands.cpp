// SPDX-License-Identifier: GPL-3.0-or-later
// Command words and their queue: a word chosen in a popup menu runs after the
// menu has closed, strictly one at a time and in order.
#include "mainwindow/frmMain.h"

#include "core/Blancos.h"
#include "core/CeldaFila.h"
#include "mainwindow/Comandos.h"
#include "mainwindow/OrdenExterna.h"
#include "platform/WindowActivation.h"

#include <QApplication>
#include <QDir>

namespace {

// The slot a «slot=N» parameter names; nullopt for any other parameter.
std::optional<int32_t> SlotDelParametro(const QString& pars)
{
    if (!pars.startsWith(kParametroSlot))
        return std::nullopt;
    bool ok = false;
    const int32_t slot = QStringView(pars).sliced(kParametroSlot.size()).toInt(&ok);
    return ok ? std::optional<int32_t>(slot) : std::optional<int32_t>(-1);
}

} // namespace

void frmMain::Comando(const QString& Cmd, const QString& Pars)
{
    const std::optional<Accion> accion = AccionDePalabra(Cmd);
    if (!accion)
        return;
    // Only «IniciarParar» takes a parameter, the timer it names; any other
    // parameter travels with its command all the same and is ignored.
    if (*accion == Accion::IniciarParar) {
        if (const std::optional<int32_t> slot = SlotDelParametro(Pars)) {
            // A timer deleted while its command waited: nothing to do.
            if (const int32_t fila = *slot < 0 ? -1 : FilaDeSlot(*slot); fila >= 0)
                IniciarParar(fila);
            return;
        }
    }
    Actuar(*accion);
}

QString frmMain::ComprobarOrden(const OrdenExterna& orden) const
{
    QStringList nombres;
    nombres.reserve(ListCount());
    for (int32_t fila = 0; fila < ListCount(); ++fila)
        nombres.append(ODG.Cell(Columna::Nombre, fila));
    if (FilaDeLaOrden(orden, nombres) == -1)
        return ErrorDeNombre(orden, QDir::toNativeSeparators(m_vida.Ruta()));
    return {};
}

void frmMain::RecibirOrden(const OrdenExterna& orden)
{
    QString pars;
    if (orden.Nombre) {
        for (int32_t fila = 0; fila < ListCount(); ++fila) {
            if (ODG.Cell(Columna::Nombre, fila) == *orden.Nombre) {
                pars = kParametroSlot.toString() + QString::number(Slot(fila));
                break;
            }
        }
        if (pars.isEmpty())
            return;
    }
    ComandoEspera(orden.Palabra, pars);
}

void frmMain::Activar(const ActivationHints& pistas)
{
    BringToFront(this, pistas);
    // A question or a dialog open over the window is what the user answers.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        BringToFront(modal, pistas);
}

void frmMain::Actuar(Accion accion)
{
    cOwnerDrawnList& list = ODG.ODL;
    const int32_t s = list.ListIndex();
    const int32_t n = list.ListCount();
    switch (accion) {
    case Accion::AcercaDe:
        AcercaDe();
        return;
    case Accion::Cerrar:
        close();
        return;
    case Accion::Minimizar:
        Minimizar();
        return;
    case Accion::Nuevo:
        AgregarLapsor();
        return;
    case Accion::Editar:
        EditarLapsor();
        return;
    case Accion::Borrar:
        BorrarLapsor();
        return;
    case Accion::IniciarParar:
        IniciarParar(-1);
        return;
    case Accion::Sumar:
        SumarTiempo();
        return;
    case Accion::Restar:
        RestarTiempo();
        return;
    case Accion::Flotar:
        FlotarLapsor();
        DecirFila();
        return;
    case Accion::Reiniciar:
        ReiniciarLapsor();
        return;
    case Accion::Total:
        CalcularTotal();
        return;
    case Accion::MenuContexto:
        MostrarMenuContexto();
        return;
    case Accion::MenuBarra:
        Barra.KeyboardEnter(-1);
        return;
    case Accion::FilaAnterior:
        if (s > 0)
            SeleccionarFila(s - 1);
        return;
    case Accion::FilaSiguiente:
        if (s < n - 1)
            SeleccionarFila(s + 1);
        return;
    case Accion::PrimeraFila:
        SeleccionarFila(0);
        return;
    case Accion::UltimaFila:
        SeleccionarFila(n - 1);
        return;
    case Accion::PaginaAnterior: {
        const int32_t v = list.GetVisibleItems();
        SeleccionarFila(s - v < 0 ? 0 : s - v);
        return;
    }
    case Accion::PaginaSiguiente: {
        const int32_t v = list.GetVisibleItems();
        SeleccionarFila(s + v > n - 1 ? n - 1 : s + v);
        return;
    }
    // A move is said even where it cannot go: the user hears why.
    case Accion::SubirFila:
        if (s > 0)
            IntercambiarFilas(s - 1);
        DecirFila();
        return;
    case Accion::BajarFila:
        if (s >= 0 && s < n - 1)
            IntercambiarFilas(s);
        DecirFila();
        return;
    case Accion::OrdenarPorMarcha:
        OrdenarPor(Columna::Estado);
        return;
    case Accion::OrdenarPorNombre:
        OrdenarPor(Columna::Nombre);
        return;
    case Accion::OrdenarPorTiempo:
        OrdenarPor(Columna::Tiempo);
        return;
    }
}

void frmMain::ComandoEspera(const QString& Cmd, const QString& Pars)
{
    m_colaComandos.enqueue(RecortarBlancos(QString(Cmd + u' ' + Pars)).toString());
    tmrComando.start();
}

void frmMain::tmrComando_Timer()
{
    // A command, a key or a click may open a modal dialog, under which this
    // timer keeps firing: the next command waits until the one in progress has
    // returned and the dialog has closed. Nothing to drain meanwhile; waking
    // every millisecond under a dialog would only cost power.
    if (m_ejecutandoComando || m_dialogosAbiertos > 0) {
        tmrComando.stop();
        return;
    }
    if (m_colaComandos.isEmpty()) {
        tmrComando.stop();
        return;
    }
    const QString entry = m_colaComandos.head();
    const qsizetype blank = entry.indexOf(u' ');
    const QString word = blank < 0 ? entry : entry.left(blank);
    const QString pars = blank < 0 ? QString() : entry.mid(blank + 1);
    tmrComando.stop();
    m_ejecutandoComando = true;
    Comando(word, pars);
    m_ejecutandoComando = false;
    if (!m_colaComandos.isEmpty())
        m_colaComandos.dequeue();
    // The drain after the last command finds the queue empty and stops.
    ReanudarComandos(true);
}

void frmMain::ReanudarComandos(bool aunqueVacia)
{
    if (!m_cerrando && !m_ejecutandoComando && m_dialogosAbiertos == 0 &&
        (aunqueVacia || !m_colaComandos.isEmpty()))
        tmrComando.start();
}

class frmMain::DialogosVentana::Abierto {
public:
    explicit Abierto(frmMain& w) : m_w(w)
    {
        ++m_w.m_dialogosAbiertos;
        m_w.m_filaArrastre = -1;
    }
    ~Abierto()
    {
        --m_w.m_dialogosAbiertos;
        m_w.ReanudarComandos(false);
    }
    Abierto(const Abierto&) = delete;
    Abierto& operator=(const Abierto&) = delete;

private:
    frmMain& m_w;
};

void frmMain::DialogosVentana::EditaLapsor(QString& Nombre, int32_t& Tiempo, bool& Cancelar,
                                           const QString& Caption, bool BloquearNombre,
                                           bool EditarTiempo, bool SumarRestar)
{
    const Abierto abierto(m_w);
    m_w.m_dialogos->EditaLapsor(Nombre, Tiempo, Cancelar, Caption, BloquearNombre, EditarTiempo,
                                SumarRestar);
}

int32_t frmMain::DialogosVentana::MostrarMensaje(const QString& Msg, const QString& Extended,
                                                 int32_t Buttons, const QString& Caption,
                                                 const QString& ButtonCaptions)
{
    const Abierto abierto(m_w);
    return m_w.m_dialogos->MostrarMensaje(Msg, Extended, Buttons, Caption, ButtonCaptions);
}

QString frmMain::DialogosVentana::ElegirArchivoParaGuardar(const QString& Caption,
                                                          const QString& Inicio)
{
    const Abierto abierto(m_w);
    return m_w.m_dialogos->ElegirArchivoParaGuardar(Caption, Inicio);
}

void frmMain::DialogosVentana::MensajeSencillo(const QString& Msg)
{
    const Abierto abierto(m_w);
    m_w.m_dialogos->MensajeSencillo(Msg);
}

void frmMain::DialogosVentana::Notificar(const QString& Msg, const QString& Caption,
                                         QWidget* Parent, const QIcon& Icon)
{
    // Not modal: it returns at once and the window goes on as before.
    m_w.m_dialogos->Notificar(Msg, Caption, Parent, Icon);
}

QAction* frmMain::DialogosVentana::MostrarMenu(QMenu* Menu, const QPoint& globalPos)
{
    const Abierto abierto(m_w);
    return m_w.m_dialogos->MostrarMenu(Menu, globalPos);
}

void frmMain::DialogosVentana::CerrarNotificacion()
{
    m_w.m_dialogos->CerrarNotificacion();
}

void frmMain::DialogosVentana::NotificarEscritorio(const QString& Msg)
{
    m_w.m_dialogos->NotificarEscritorio(Msg);
}

bool frmMain::DialogosVentana::NotificacionAbierta() const
{
    return m_w.m_dialogos->NotificacionAbierta();
}

void frmMain::Barra_Command(const QString& Cmd)
{
    Comando(Cmd, QString());
}
