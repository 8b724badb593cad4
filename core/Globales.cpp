// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Globales.h"

#include "core/FileFunction.h"
#include "core/mCmdLine.h"
#include "core/mOSVersion.h"

namespace {
// Fixes the order of start-up and exit and leaves the window work to an Arranque. Both forms of
// Main store its address here, then fill the command line tables before the main window is shown
// with the options read from them. Finalizar uses the pointer to unload the resources; it does not
// own the object, which must live until then.
Arranque* g_arranque = nullptr;
} // namespace

void Main(Arranque& arranque, const QString& argumentText)
{
    g_arranque = &arranque;
    arranque.InitCommonControls();
    arranque.CargarRecursos();
    DetectOSVersion();
    ParseCmdLine(argumentText);
    arranque.MostrarVentanaPrincipal(OpcionesDeLineaDeOrdenes());
}

void LeerArgumentos(const QStringList& argumentos)
{
#ifdef Q_OS_WIN
    ParseCmdLine(UnirArgumentos(argumentos));
#else
    AnalizarArgumentos(argumentos);
#endif
}

void Main(Arranque& arranque, const QStringList& argumentos)
{
    g_arranque = &arranque;
    arranque.InitCommonControls();
    arranque.CargarRecursos();
    DetectOSVersion();
    LeerArgumentos(argumentos);
    arranque.MostrarVentanaPrincipal(OpcionesDeLineaDeOrdenes());
}

void Finalizar()
{
    if (Arranque* arranque = g_arranque) {
        // Cleared before the unloading, so a second call does nothing.
        g_arranque = nullptr;
        arranque->DescargarRecursos();
    }
}

QString RutaAlarma(const QString& carpetaPrograma)
{
    return JoinPath(carpetaPrograma, JoinPath(QStringLiteral("snd"), QStringLiteral("Alarma.wav")));
}

QRect AjustarAMarco(const QRect& shape, int borderWidth, int margin)
{
    // Each side loses d, so sizes shrink by twice that: a 100 by 50 shape at 0, 0 with border 1
    // and margin 4 gives 90 by 40 at 5, 5.
    const int d = borderWidth + margin;
    return QRect(shape.left() + d, shape.top() + d, shape.width() - 2 * d, shape.height() - 2 * d);
}
