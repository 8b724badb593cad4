// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Globales.h"
#include "mainwindow/OrdenExterna.h"
#include "platform/ApplicationBus.h"
#include "platform/WindowActivation.h"

#include <QImage>
#include <QList>

#include <memory>
#include <optional>
#include <thread>

class frmMain;

// The program's start-up and exit steps on this window system, and the
// program on the session bus: one window per document in the user's session.
class Aplicacion final : public Arranque, public ApplicationRequests {
public:
    Aplicacion();
    ~Aplicacion() override;

    // Before the window is built. Where the document is open in a Lapsor of
    // this session, the start (and its command, if any) is handed to it:
    // Entregada, or Rechazada with the other's reason in *mensaje. Otherwise
    // this process answers for the document from now on (and for the
    // application, when it is the user's own document) and Seguir: the start
    // goes on. Without a session bus, or without a document, always Seguir.
    enum class Entrega { Seguir, Entregada, Rechazada };
    Entrega EntregarSiAbierto(const QString& documento, const std::optional<OrdenExterna>& orden,
                              const ActivationHints& pistas, QString* mensaje);
    // The command this start brings: checked against the document once the
    // window has read it, and queued once the window is shown.
    void PonerOrden(const std::optional<OrdenExterna>& orden) { m_orden = orden; }
    // Why the window did not run this start's command (it was not shown then).
    QString ErrorDeOrden() const { return m_errorOrden; }
    // Started by the session bus for a desktop's call: the window waits for
    // that call, which may only ask to open other documents (each in a
    // window of its own), and is never shown then.
    void PonerActivacionPorElBus(bool activada) { m_activadaPorElBus = activada; }

    void InitCommonControls() override;
    void CargarRecursos() override;
    void MostrarVentanaPrincipal(const OpcionesArranque& opciones) override;
    void DescargarRecursos() override;

    frmMain* VentanaPrincipal() const { return m_ventana.get(); }

    // org.freedesktop.Application, for the document of this process.
    RequestAnswer Activate(const ActivationHints& hints) override;
    RequestAnswer Open(const QStringList& paths, const ActivationHints& hints) override;
    RequestAnswer ActivateAction(const QString& action, const QVariantList& parameter,
                                 const ActivationHints& hints) override;

private:
    std::optional<RequestAnswer> NoDisponible() const;
    void Mostrar();

    // The application icon's pictures, drawn on another thread while this one
    // asks the session bus for the document; read once it is joined.
    QList<QImage> m_imagenesIcono;
    std::thread m_hiloIcono;
    std::unique_ptr<frmMain> m_ventana;
    std::unique_ptr<ApplicationService> m_servicio;
    std::optional<OrdenExterna> m_orden;
    QString m_errorOrden;
    QString m_claveDocumento;
    bool m_activadaPorElBus = false;
    bool m_mostrada = false;
};
