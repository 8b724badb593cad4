// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping a timer, and keeping caption, big time and button in
// step with the selected timer.
#include "frmMain.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr QStringView kSeparadorTitulo = u" - ";

// Whether the caption already reads time, " - ", name; compared in place, as
// the refresh runs at every wake and after every change of the list.
bool EsTituloMinimizada(const QString& titulo, QStringView tiempo, QStringView nombre)
{
    const qsizetype largo = tiempo.size() + kSeparadorTitulo.size() + nombre.size();
    return titulo.size() == largo && titulo.startsWith(tiempo) && titulo.endsWith(nombre) &&
           QStringView(titulo).sliced(tiempo.size(), kSeparadorTitulo.size()) == kSeparadorTitulo;
}

// A row's name and time, its last two cells, found from its end: a name of
// any length costs nothing to skip.
void NombreYTiempo(QStringView fila, QStringView& nombre, QStringView& tiempo)
{
    const qsizetype ultimo = fila.lastIndexOf(u'\t');
    tiempo = ultimo < 0 ? fila : fila.sliced(ultimo + 1);
    const qsizetype primero = ultimo <= 0 ? -1 : fila.first(ultimo).indexOf(u'\t');
    nombre = primero < 0 ? QStringView() : fila.sliced(primero + 1, ultimo - primero - 1);
}

} // namespace

void frmMain::IniciarParar(int32_t row)
{
    if (row == -1)
        row = ODG.ODL.ListIndex();
    if (row < 0 || row >= ODG.ODL.ListCount())
        return;
    // Whether a row runs is told by its marker cell, not by the timer object.
    if (!ODG.Cell(Columna::Estado, row).isEmpty()) {
        ODG.setCell(Columna::Estado, row, QString());
        m_estado.Parar(row);
    } else {
        ODG.setCell(Columna::Estado, row, QStringLiteral("2"));
        m_estado.Iniciar(row);
        AnotarInicio(row);
        ProgramarGuardado();
    }
    PlanificarDeNuevo();
    ActualizarPantalla();
    if (!m_enFinales) {
        DiarioMarchaCambiada();
        if (row == ODG.ODL.ListIndex())
            DecirAlLector(ODG.Cell(Columna::Nombre, row) + (ODG.Cell(Columna::Estado, row).isEmpty()
                                                                ? QStringLiteral(", parado")
                                                                : QStringLiteral(", en marcha")));
    }
}

void frmMain::ODL_ItemChanged(int32_t Index)
{
    // Edits show at once, not at the next wake; a running row edited may now
    // change its second at another instant.
    ++m_edicionesLista;
    if (Index == ODG.ODL.ListIndex())
        ActualizarPantalla();
    if (LapsorDeFila(Index).IsCounting())
        PlanificarDeNuevo();
}

void frmMain::ActualizarPantalla()
{
    const cOwnerDrawnList& list = ODG.ODL;
    if (list.ListCount() == 0)
        return;
    const int32_t sel = list.ListIndex();
    if (sel < 0)
        return;
    QStringView nombre, tiempo;
    NombreYTiempo(list.ListView(sel), nombre, tiempo);
    const bool corriendo = LapsorDeFila(sel).IsCounting();

    if (Minimizada() && corriendo) {
        if (!EsTituloMinimizada(windowTitle(), tiempo, nombre)) {
            setWindowTitle(tiempo % kSeparadorTitulo % nombre);
            PonerBotonMinimizar();
        }
    } else if (windowTitle() != m_titulo) {
        setWindowTitle(m_titulo);
        PonerBotonMinimizar();
    }

    // The label's type is chosen once, wide enough for every time.
    if (lblTiempo->text() != tiempo)
        lblTiempo->setText(tiempo.toString());

    const QString boton = corriendo ? QStringLiteral("Parada") : QStringLiteral("Inicio");
    if (cmdInicioParada->text() != boton)
        cmdInicioParada->setText(boton);
}

QString frmMain::TextoTiempo() const
{
    return lblTiempo->text();
}

bool frmMain::TiempoEnNegrita() const
{
    return lblTiempo->font().bold();
}

QString frmMain::TextoBoton() const
{
    return cmdInicioParada->text();
}
