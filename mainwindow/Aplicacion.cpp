#include "Aplicacion.h"

#include "frmMain.h"
#include "frmRes.h"

#include <QApplication>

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

void Aplicacion::MostrarVentanaPrincipal()
{
    m_ventana = std::make_unique<frmMain>();
    // The program ends with its main window, whatever else is still open.
    QObject::connect(m_ventana.get(), &frmMain::Cerrada, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    m_ventana->show();
}

void Aplicacion::DescargarRecursos()
{
    frmRes::Unload();
}
