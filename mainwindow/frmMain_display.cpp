// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping a timer, and keeping caption, big time and button in
// step with the selected timer.
#include "mainwindow/frmMain.h"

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

} // namespace

void frmMain::IniciarParar(int32_t row)
{
    if (row == -1)
        row = ODG.ODL.ListIndex();
    if (row < 0 || row >= ODG.ODL.ListCount())
        return;
    // Whether a row runs is told by its marker cell, not by the timer object.
    if (FilaLapsor::EnMarcha(ODG.Cell(Columna::Estado, row))) {
        ODG.setCell(Columna::Estado, row, MarcaFila::Parada.toString());
        m_estado.Parar(row);
    } else {
        ODG.setCell(Columna::Estado, row, MarcaFila::EnMarcha.toString());
        m_estado.Iniciar(row);
        AnotarInicio(row);
        ProgramarGuardado();
    }
    PlanificarDeNuevo();
    ActualizarPantalla();
    if (!m_enFinales) {
        DiarioMarchaCambiada();
        if (row == ODG.ODL.ListIndex())
            DecirAlLector(ODG.Cell(Columna::Nombre, row) +
                          (FilaLapsor::EnMarcha(ODG.Cell(Columna::Estado, row))
                               ? QStringLiteral(", en marcha")
                               : QStringLiteral(", parado")));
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

bool frmMain::ActualizarPantalla()
{
    const cOwnerDrawnList& list = ODG.ODL;
    if (list.ListCount() == 0)
        return false;
    const int32_t sel = list.ListIndex();
    if (sel < 0)
        return false;
    const FilaLapsor::Celdas celdas = FilaLapsor::Leer(list.ListView(sel));
    const QStringView nombre = celdas[Columna::Nombre];
    const QStringView tiempo = celdas[Columna::Tiempo];
    const bool corriendo = LapsorDeFila(sel).IsCounting();
    bool cambiada = false;

    if (Minimizada() && corriendo) {
        if (!EsTituloMinimizada(windowTitle(), tiempo, nombre)) {
            setWindowTitle(tiempo % kSeparadorTitulo % nombre);
            PonerBotonMinimizar();
            cambiada = true;
        }
    } else if (windowTitle() != m_titulo) {
        setWindowTitle(m_titulo);
        PonerBotonMinimizar();
        cambiada = true;
    }

    // The label's type is chosen once, wide enough for every time.
    if (lblTiempo->text() != tiempo) {
        lblTiempo->setText(tiempo.toString());
        cambiada = true;
    }

    const QString boton = corriendo ? QStringLiteral("Parada") : QStringLiteral("Inicio");
    if (cmdInicioParada->text() != boton) {
        cmdInicioParada->setText(boton);
        cambiada = true;
    }
    return cambiada;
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
