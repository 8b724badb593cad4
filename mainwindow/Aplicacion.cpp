// SPDX-License-Identifier: GPL-3.0-or-later
#include "Aplicacion.h"

#include "ExitSignals.h"
#include "frmMain.h"
#include "frmRes.h"

#include <QApplication>
#include <QSessionManager>

Aplicacion::Aplicacion() = default;
Aplicacion::~Aplicacion() = default;

void Aplicacion::InitCommonControls()
{
    QApplication::setWindowIcon(frmRes::AppIcon());
}

void Aplicacion::CargarRecursos()
{
    frmRes::Load();
}

void Aplicacion::MostrarVentanaPrincipal(const OpcionesArranque& opciones)
{
    m_ventana = std::make_unique<frmMain>(opciones);
    // The program ends with its main window, whatever else is still open.
    QObject::connect(m_ventana.get(), &frmMain::Cerrada, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A signal or the end of the desktop session saves as closing the window
    // does, but asks nothing: nobody may be there to answer, and the program
    // must end. What cannot be saved goes to a rescue copy.
    frmMain* ventana = m_ventana.get();
    InstallExitSignals([ventana] { ventana->SalirPorSenal(); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, ventana,
                     [ventana](QSessionManager&) { ventana->GuardarFinDeSesion(); });
    m_ventana->show();
}

void Aplicacion::DescargarRecursos()
{
    frmRes::Unload();
}
