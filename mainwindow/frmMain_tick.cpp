// The 100 ms tick: time cells of running timers, the display, and countdowns
// that reach zero.
#include "frmMain.h"

#include "Sound.h"
#include "Tiempos.h"

void frmMain::tmrLapsors_Timer()
{
    cOwnerDrawnList& list = ODG.ODL;
    for (int32_t i = 0, n = list.ListCount(); i < n; ++i) {
        const cLapsor& lapsor = LapsorDeFila(i);
        if (lapsor.IsCounting())
            ODG.setCell(3, i, TiempoATexto(lapsor.Time()));
    }

    ActualizarPantalla();

    // The count is read again each time: nothing here removes rows, but a
    // finish may run code that does.
    for (int32_t i = 0; i < list.ListCount(); ++i) {
        cLapsor& lapsor = LapsorDeFila(i);
        if (!lapsor.IsCounting())
            continue;
        const int32_t slot = Slot(i);
        const int32_t t = lapsor.Time();
        if (t >= 0 && m_tiemposPrevios[size_t(slot)] < 0) {
            IniciarParar(i);
            QString mensaje = QStringLiteral("El lapsor $ ha finalizado.");
            mensaje.replace(u'$', ODG.Cell(2, i));
            NotificarFinal(mensaje);
        }
        m_tiemposPrevios[size_t(slot)] = lapsor.Time();
    }
}

void frmMain::NotificarFinal(const QString& mensaje)
{
    const bool enPantalla = isVisible() && !isMinimized();
    Dialogos().Notificar(mensaje, QString(), enPantalla ? this : nullptr, windowIcon());
    // Where a window cannot put itself on top (Wayland) the desktop's own
    // notification is how the user learns of it.
    if (!enPantalla)
        Dialogos().NotificarEscritorio(mensaje);
    Sound().PlayFile(RutaAlarma());
}
