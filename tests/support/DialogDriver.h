// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives a modal dialog or a popup menu from inside its own nested event loop:
// the step is queued before the call that opens the window and runs once the
// window is up. The step must close what it is given, or that call never
// returns.

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace dialogdriver {

inline void CuandoAparezca(std::function<QWidget*()> buscar, std::function<void(QWidget*)> paso)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    auto intentos = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* ventana = buscar();
        if (!ventana || !ventana->isVisible()) {
            if (++*intentos > 10000) { // ten seconds: the window never came
                qWarning("dialogdriver: the awaited window did not appear");
                timer->deleteLater();
                timer->stop();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        paso(ventana);
    });
    timer->start();
}

// The next modal window other than `abierta` (the one already open, if any).
inline void CuandoAbraDialogo(std::function<void(QWidget*)> paso, QWidget* abierta = nullptr)
{
    CuandoAparezca(
        [abierta]() -> QWidget* {
            QWidget* w = QApplication::activeModalWidget();
            return w != abierta ? w : nullptr;
        },
        std::move(paso));
}

inline void CuandoAbraMenu(std::function<void(QMenu*)> paso)
{
    CuandoAparezca(
        []() -> QWidget* { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
        [paso = std::move(paso)](QWidget* w) { paso(static_cast<QMenu*>(w)); });
}

} // namespace dialogdriver
