// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Globales.h"

#include <memory>

class frmMain;

// The program's start-up and exit steps on this window system.
class Aplicacion final : public Arranque {
public:
    Aplicacion();
    ~Aplicacion() override;

    void InitCommonControls() override;
    void CargarRecursos() override;
    void MostrarVentanaPrincipal(const OpcionesArranque& opciones) override;
    void DescargarRecursos() override;

    frmMain* VentanaPrincipal() const { return m_ventana.get(); }

private:
    std::unique_ptr<frmMain> m_ventana;
};
