#include "Aplicacion.h"

#include <QLabel>
#include <QWidget>

Aplicacion::Aplicacion() = default;
Aplicacion::~Aplicacion() = default;

void Aplicacion::InitCommonControls() {}

void Aplicacion::CargarRecursos() {}

void Aplicacion::MostrarVentanaPrincipal()
{
    // Stands in for the main window until it exists.
    auto* label = new QLabel(QStringLiteral("Lapsor"));
    label->setWindowTitle(QStringLiteral("Lapsor"));
    label->setAlignment(Qt::AlignCenter);
    label->resize(321, 300);
    m_ventana.reset(label);
    label->show();
}

void Aplicacion::DescargarRecursos() {}
