// SPDX-License-Identifier: GPL-3.0-or-later
// The finish of a countdown: the timer stops, the user is told and the alarm
// plays; and «Reiniciar», which starts a finished countdown again.
#include "mainwindow/frmMain.h"

#include "core/Tiempos.h"
#include "mainwindow/Parametros.h"
#include "platform/Sound.h"
#include "platform/WindowEffects.h"

#include <QAction>
#include <QMenu>

namespace {

QString MensajeUno(const QString& nombre)
{
    // One pass: a "$" inside the name is not replaced again.
    QString mensaje = TextoFinal::Uno.toString();
    mensaje.replace(u'$', nombre);
    return mensaje;
}

// «Los lapsores A, B y C han finalizado.»
QString MensajeVarios(const QStringList& nombres)
{
    if (nombres.size() == 1)
        return MensajeUno(nombres.first());
    QString mensaje = TextoFinal::Varios.toString();
    mensaje.replace(u'$', nombres.mid(0, nombres.size() - 1).join(TextoFinal::Coma) +
                              TextoFinal::Y + nombres.last());
    return mensaje;
}

} // namespace

void frmMain::FinalizarLapsor(int32_t row)
{
    const int32_t slot = Slot(row);
    const QString nombre = ODG.Cell(Columna::Nombre, row);
    // A further finish while the notice waits joins it, one name per timer.
    if (!Dialogos().NotificacionAbierta())
        m_finalizados.clear();
    const bool nombrado = std::any_of(m_finalizados.cbegin(), m_finalizados.cend(),
                                      [slot](const auto& f) { return f.first == slot; });
    if (!nombrado)
        m_finalizados.append({slot, nombre});
    QStringList nombres;
    for (const auto& f : std::as_const(m_finalizados))
        nombres.append(f.second);
    // The user is told first: the notice runs no loop of its own, so the stop
    // below is done before anything else can look at the row, and the notice
    // does not wait for the row and the big time to be drawn again.
    NotificarFinal(MensajeVarios(nombres), MensajeUno(nombre));

    IniciarParar(row);
    // The wake may come after the zero instant (a busy machine delivers a
    // timer late): the time that passed zero meanwhile belongs to no one, and
    // left in place it would show in every later sum («0:00:00» less two
    // minutes giving «-0:01:59»).
    PonerTiempoFila(row, 0);
}

void frmMain::NotificarFinal(const QString& mensaje, const QString& mensajeEscritorio)
{
    const bool enPantalla = isVisible() && !Minimizada();
    Dialogos().Notificar(mensaje, QString(), enPantalla ? this : nullptr, windowIcon());
    // The desktop's own notification reaches a user who is in another
    // program, and where a window cannot put itself on top (Wayland) it is
    // the only way.
    if (!enPantalla || !IsApplicationActive())
        Dialogos().NotificarEscritorio(mensajeEscritorio);
    Sound().PlayFile(RutaAlarma());
}

void frmMain::PrepararAvisoFinal()
{
    // Building the notice the first time (its native window above all) costs
    // several milliseconds, paid here a wake ahead rather than between the
    // zero and the notice. Its owner is guessed from now; a window minimised
    // meanwhile makes the notice build its window again at the finish.
    if (Dialogos().NotificacionAbierta())
        return;
    const bool enPantalla = isVisible() && !Minimizada();
    Dialogos().PrepararNotificacion(enPantalla ? this : nullptr, windowIcon());
}

void frmMain::DialogosVentana::PrepararNotificacion(QWidget* Parent, const QIcon& Icon)
{
    m_w.m_dialogos->PrepararNotificacion(Parent, Icon);
}

void frmMain::AnotarInicio(int32_t row)
{
    // A run the journal brings back takes the time it had then, not the
    // time the document was saved with (VidaDocumento::PreguntarDiario).
    if (!m_vida.RestaurandoDiario())
        m_vida.Fijados().AlIniciar(Slot(row), LapsorDeFila(row).Time());
}

void frmMain::FijarDeNuevo(int32_t row)
{
    // The user set the row's time: a running timer has it as its set time
    // now, a stopped one at its next start.
    m_vida.Fijados().Olvidar(Slot(row));
    if (LapsorDeFila(row).IsCounting())
        m_vida.Fijados().AlIniciar(Slot(row), LapsorDeFila(row).Time());
}

bool frmMain::PuedeReiniciar(int32_t row) const
{
    if (row < 0 || row >= ODG.ODL.ListCount() || !ODG.Cell(Columna::Estado, row).isEmpty())
        return false;
    // A finish stops a countdown at exactly zero. The set time is forgotten
    // whenever the user sets another, so a stopped countdown at zero with
    // one is a finished countdown waiting to run again.
    const std::optional<int32_t> fijado = m_vida.Fijados().Fijado(Slot(row));
    return fijado && *fijado < 0 && LapsorDeFila(row).Time() == 0;
}

void frmMain::ReiniciarLapsor()
{
    const int32_t row = ODG.ODL.ListIndex();
    if (!PuedeReiniciar(row))
        return;
    const int32_t tiempo = *m_vida.Fijados().Fijado(Slot(row));
    PonerTiempoFila(row, tiempo);
    IniciarParar(row);
    MarcarModificado();
}

void frmMain::OfrecerReiniciar(QMenu* menu, QAction* action)
{
    (menu == mnuOrganizar ? m_cmdReiniciarOrganizar : m_cmdReiniciarContexto) = action;
    // Offered only for a finished countdown; the command checks again, as a
    // queued word runs later.
    connect(menu, &QMenu::aboutToShow, action,
            [this, action] { action->setEnabled(PuedeReiniciar(ODG.ODL.ListIndex())); });
}
