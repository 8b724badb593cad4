#pragma once

#include "Globales.h"

#include <memory>

class QWidget;

// The program's start-up and exit steps on this window system.
class Aplicacion final : public Arranque {
public:
    Aplicacion();
    ~Aplicacion() override;

    void InitCommonControls() override;
    void CargarRecursos() override;
    void MostrarVentanaPrincipal() override;
    void DescargarRecursos() override;

private:
    std::unique_ptr<QWidget> m_ventana;
};
