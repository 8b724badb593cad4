// SPDX-License-Identifier: GPL-3.0-or-later
// What the user does to timers: new, edit, delete, add or subtract time,
// float, about, the context menu.
#include "mainwindow/frmMain.h"

#include "core/DocumentoTexto.h"
#include "core/Saturacion.h"
#include "core/Tiempos.h"
#include "platform/Accessibility.h"
#include "platform/PictureBox.h"

#include <QMenu>
#include <cstdlib>

namespace {

QString TextoAcercaDe()
{
    return frmMain::kTitulo +
           QStringLiteral(" v%1.%2.%3 ")
               .arg(LAPSOR_VERSION_MAJOR)
               .arg(LAPSOR_VERSION_MINOR)
               .arg(LAPSOR_VERSION_PATCH) +
           QStringLiteral("© 2026 Los autores de Lapsor. Programa libre con licencia GNU GPL, "
                          "versión 3 o posterior; sin garantía alguna.");
}

} // namespace

void frmMain::SeleccionarFila(int32_t row)
{
    ODG.ODL.setListIndex(row);
    ODG.ODL.MakeVisible(-1);
}

// Offers a name built from the row count, so with three rows it suggests "Lapsor 4"; after
// deletions that name may already be in the list, which is harmless because timers are told apart
// by slot.
void frmMain::AgregarLapsor()
{
    QString nombre = QStringLiteral("Lapsor ") + QString::number(ODG.ODL.ListCount() + 1);
    int32_t tiempo = 0;
    // Starts as true so that a dialog which returns without setting it counts as cancelled.
    bool cancelar = true;
    Dialogos().EditaLapsor(nombre, tiempo, cancelar, QStringLiteral("Nuevo lapsor"), false, false,
                           false);
    if (cancelar)
        return;
    SeleccionarFila(AgregarFilaConTiempo(nombre, tiempo));
    MarcarModificado();
}

int32_t frmMain::FilaDeSlot(int32_t slot) const
{
    return m_estado.FilaDeSlot(slot);
}

void frmMain::EditarLapsor()
{
    const int32_t row = ODG.ODL.ListIndex();
    if (row < 0)
        return;
    const int32_t slot = Slot(row);
    QString nombre = ODG.Cell(Columna::Nombre, row);
    const int32_t t0 = LapsorDeFila(row).Time();
    int32_t t = t0;
    bool cancelar = true;
    Dialogos().EditaLapsor(nombre, t, cancelar, QStringLiteral("Editar lapsor"), false, true,
                           false);
    if (cancelar)
        return;
    // The window lives on under the modal dialog: the answer belongs to the
    // timer that was asked about, wherever its row is now, and to no other.
    const int32_t fila = FilaDeSlot(slot);
    if (fila < 0)
        return;
    ODG.setCell(Columna::Nombre, fila, LimpiarNombre(nombre));
    // The dialog shows whole seconds: a time left untouched comes back less than
    // a second away and must not set a running timer back to the second shown.
    if (std::llabs(int64_t(t) - int64_t(t0)) >= kSegundo) {
        PonerTiempoFila(fila, t);
        FijarDeNuevo(fila);
    }
    MarcarModificado();
}

void frmMain::BorrarLapsor()
{
    const int32_t row = ODG.ODL.ListIndex();
    if (row < 0)
        return;
    const QString titulo = QStringLiteral("Eliminar lapsor");
    if (ODG.ODL.ListCount() == 1) {
        Dialogos().MostrarMensaje(QStringLiteral("No se puede eliminar el último lapsor."),
                                  QString(), Botones::Aceptar | Icono::Informacion, titulo,
                                  QString());
        return;
    }
    const int32_t slot = Slot(row);
    const QString pregunta = QStringLiteral("¿Realmente desea borrar el lapsor \"") +
                             ODG.Cell(Columna::Nombre, row) + QStringLiteral("\"?");
    if (Dialogos().MostrarMensaje(pregunta, QString(),
                                  Botones::SiNo | Icono::Pregunta | PorDefecto::Segundo, titulo,
                                  QString()) != Respuesta::Si)
        return;
    // Only the timer the user said yes to goes, and never the last one left.
    const int32_t i = FilaDeSlot(slot);
    if (i < 0 || ODG.ODL.ListCount() == 1)
        return;
    m_estado.Quitar(i);
    ODG.ODL.RemoveItem(i);
    if (ODG.ODL.ListIndex() < 0)
        ODG.ODL.setListIndex(i < ODG.ODL.ListCount() ? i : ODG.ODL.ListCount() - 1);
}

void frmMain::SumarTiempo()
{
    SumarRestar(false);
}

void frmMain::RestarTiempo()
{
    SumarRestar(true);
}

void frmMain::SumarRestar(bool restar)
{
    const int32_t row = ODG.ODL.ListIndex();
    if (row < 0)
        return;
    const int32_t slot = Slot(row);
    QString nombre = ODG.Cell(Columna::Nombre, row);
    int32_t d = 0;
    bool cancelar = true;
    Dialogos().EditaLapsor(nombre, d, cancelar,
                           restar ? QStringLiteral("Restar tiempo")
                                  : QStringLiteral("Sumar tiempo"),
                           true, true, true);
    if (cancelar)
        return;
    int32_t fila = FilaDeSlot(slot);
    if (fila < 0)
        return;
    // Read after the dialog: a running timer has gone on counting meanwhile.
    const auto resultado = [&] {
        const int32_t t = Tiempos(fila);
        return restar ? RestaSaturada(t, d) : SumaSaturada(t, d);
    };
    if (PasaDeCero(Tiempos(fila), resultado())) {
        if (!ConfirmarPasoDeCero(fila, d, restar, resultado()))
            return;
        // The question, too, let the timer count on, and its row move or go.
        fila = FilaDeSlot(slot);
        if (fila < 0)
            return;
    }
    ODG.setCell(Columna::Nombre, fila, LimpiarNombre(nombre));
    PonerTiempoFila(fila, resultado());
    FijarDeNuevo(fila);
}

bool frmMain::PasaDeCero(int32_t antes, int32_t despues)
{
    // A countdown brought to zero or past it by hand never reaches zero
    // running, so it would never sound.
    return antes < 0 && despues >= 0;
}

bool frmMain::ConfirmarPasoDeCero(int32_t fila, int32_t d, bool restar, int32_t resultado)
{
    const QString nombre = ODG.Cell(Columna::Nombre, fila);
    const QString msg =
        QStringLiteral("Al %1 %2, la cuenta atrás «%3» pasaría de cero: contaría hacia arriba y "
                       "no sonaría su alarma.")
            .arg(restar ? QStringLiteral("restar") : QStringLiteral("sumar"), TiempoATexto(d),
                 nombre);
    const QString extendido =
        QStringLiteral("Seguir la cuenta atrás: su tiempo no cambia.\r\nContar hacia arriba: "
                       "pasa a %1.")
            .arg(TiempoATexto(resultado));
    // The countdown is kept unless the user picks the other: Enter, Escape
    // and the close box keep it.
    return Dialogos().MostrarMensaje(
               msg, extendido, Botones::Propios | Icono::Pregunta | PorDefecto::Primero,
               restar ? QStringLiteral("Restar tiempo") : QStringLiteral("Sumar tiempo"),
               QStringLiteral("-Seguir la cuenta atrás|Contar hacia arriba")) == 1;
}

// Moves the selected row up by swapping neighbours until the row above has time greater than zero
// or the top is reached. With times 5000, -200 and 0 above it, a row at index 3 ends at index 1.
void frmMain::FlotarLapsor()
{
    int32_t d = ODG.ODL.ListIndex();
    if (d < 0)
        return;
    while (d > 0) {
        if (LapsorDeFila(d - 1).Time() > 0)
            break;
        IntercambiarFilas(d - 1);
        --d;
    }
    SeleccionarFila(d);
}

void frmMain::AcercaDe()
{
    Dialogos().MostrarMensaje(TextoAcercaDe(), QString(), Botones::Aceptar | Icono::Informacion,
                              QStringLiteral("Acerca de ") + kTitulo, QString());
}

void frmMain::MostrarMenuContexto()
{
    double x = picFrame->x() + 8;
    double y = picFrame->y() + picFlexBar->height() + 8;
    const cOwnerDrawnList& list = ODG.ODL;
    const int32_t sel = list.ListIndex();
    if (sel >= 0 && sel >= list.TopIndex()) {
        x += 16;
        y += list.ItemHeight() * (sel - list.TopIndex());
    }
    // Opened from the keyboard: read and used from its first item.
    LightFirstItemWhenShown(mnuContexto);
    Dialogos().MostrarMenu(mnuContexto, mapToGlobal(QPointF(x, y)).toPoint());
}
