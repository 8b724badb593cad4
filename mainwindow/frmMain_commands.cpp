// SPDX-License-Identifier: GPL-3.0-or-later
// Command words and their queue: a word chosen in a popup menu runs after the
// menu has closed, strictly one at a time and in order.
#include "frmMain.h"

#include "Blancos.h"

void frmMain::Comando(const QString& Cmd, const QString& Pars)
{
    Q_UNUSED(Pars); // no command takes parameters; they travel with it all the same
    const QString word = Cmd.toLower();
    if (word == u"borrar")
        BorrarLapsor();
    else if (word == u"editar")
        EditarLapsor();
    else if (word == u"flotar")
        FlotarLapsor();
    else if (word == u"info")
        AcercaDe();
    else if (word == u"menucontexto")
        MostrarMenuContexto();
    else if (word == u"minimizar")
        Minimizar();
    else if (word == u"nuevo")
        AgregarLapsor();
    else if (word == u"sumar")
        SumarTiempo();
    else if (word == u"restar")
        RestarTiempo();
    else if (word == u"reiniciar")
        ReiniciarLapsor();
    else if (word == u"total")
        CalcularTotal();
}

void frmMain::ComandoEspera(const QString& Cmd, const QString& Pars)
{
    m_colaComandos.AddItem(RecortarBlancos(QString(Cmd + u' ' + Pars)).toString());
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
    if (m_colaComandos.ListCount() == 0) {
        tmrComando.stop();
        return;
    }
    const QString entry = m_colaComandos.List(0);
    const qsizetype blank = entry.indexOf(u' ');
    const QString word = blank < 0 ? entry : entry.left(blank);
    const QString pars = blank < 0 ? QString() : entry.mid(blank + 1);
    tmrComando.stop();
    m_ejecutandoComando = true;
    Comando(word, pars);
    m_ejecutandoComando = false;
    if (m_colaComandos.ListCount() > 0)
        m_colaComandos.RemoveItem(0);
    // The tick after the last command finds the queue empty and stops.
    ReanudarComandos(true);
}

void frmMain::ReanudarComandos(bool aunqueVacia)
{
    if (!m_cerrando && !m_ejecutandoComando && m_dialogosAbiertos == 0 &&
        (aunqueVacia || m_colaComandos.ListCount() > 0))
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
