// SPDX-License-Identifier: GPL-3.0-or-later
#include "Globales.h"

#include "FileFunction.h"
#include "mCmdLine.h"
#include "mOSVersion.h"

namespace {
bool g_modoDepuracion = false;
Arranque* g_arranque = nullptr;
} // namespace

bool ModoDepuracion()
{
    return g_modoDepuracion;
}

void setModoDepuracion(bool on)
{
    g_modoDepuracion = on;
}

void Main(Arranque& arranque, const QString& argumentText)
{
    g_arranque = &arranque;
    arranque.InitCommonControls();
    arranque.CargarRecursos();
    DetectOSVersion();
    ParseCmdLine(argumentText);
    g_modoDepuracion = HasSwitch(QStringLiteral("debug"));
    arranque.MostrarVentanaPrincipal();
}

void LeerArgumentos(const QStringList& argumentos)
{
#ifdef Q_OS_WIN
    ParseCmdLine(JoinArguments(argumentos));
#else
    ParseArguments(argumentos);
#endif
}

void Main(Arranque& arranque, const QStringList& argumentos)
{
    g_arranque = &arranque;
    arranque.InitCommonControls();
    arranque.CargarRecursos();
    DetectOSVersion();
    LeerArgumentos(argumentos);
    g_modoDepuracion = HasSwitch(QStringLiteral("debug"));
    arranque.MostrarVentanaPrincipal();
}

void Finalizar()
{
    if (Arranque* arranque = g_arranque) {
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
    const int d = borderWidth + margin;
    return QRect(shape.left() + d, shape.top() + d, shape.width() - 2 * d, shape.height() - 2 * d);
}
