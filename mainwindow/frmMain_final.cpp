// The finish of a countdown: the timer stops, the user is told and the alarm plays.
#include "frmMain.h"

#include "Sound.h"

void frmMain::FinalizarLapsor(int32_t row)
{
    IniciarParar(row);
    QString mensaje = QStringLiteral("El lapsor $ ha finalizado.");
    mensaje.replace(u'$', ODG.Cell(2, row));
    NotificarFinal(mensaje);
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
