// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/mMsgBoxPlus.h"

#include "dialogs/frmMsgBoxPlus.h"
#include "dialogs/mHojas.h"

#include <QApplication>
#include <QPointer>

#include <array>

namespace {

struct Estado {
    std::array<QString, 8> textos; // index 0 unused
    OleColor fondo = 0;
    OleColor texto = 0;
    OleColor panel = 0;
    OleColor linea = 0;
    RespuestaMensaje respuesta;
};

Estado& estado()
{
    static Estado e;
    return e;
}

} // namespace

void InicializarTextos()
{
    Estado& e = estado();
    e.textos = {QString(),
                QStringLiteral("Aceptar"),
                QStringLiteral("Cancelar"),
                QStringLiteral("Anular"),
                QStringLiteral("Reintentar"),
                QStringLiteral("Omitir"),
                QString::fromUtf8("Sí"),
                QStringLiteral("No")};
    e.fondo = SysColor::BtnFace;
    e.texto = SysColor::WindowText;
    e.panel = SysColor::Window;
    e.linea = SysColor::BtnShadow;
}

namespace {

const Estado& inicializado()
{
    if (estado().textos[1].isEmpty())
        InicializarTextos();
    return estado();
}

} // namespace

QString TextosBotones(int32_t Index)
{
    const auto& textos = inicializado().textos;
    if (Index < 1 || Index >= int32_t(textos.size()))
        return {};
    return textos[size_t(Index)];
}

OleColor ColorFondo()
{
    return inicializado().fondo;
}

OleColor ColorTexto()
{
    return inicializado().texto;
}

OleColor ColorPanel()
{
    return inicializado().panel;
}

OleColor ColorLinea()
{
    return inicializado().linea;
}

void SetRespuestaMensaje(RespuestaMensaje respuesta)
{
    estado().respuesta = std::move(respuesta);
}

int32_t MostrarMensaje(const QString& Msg, const QString& Extended, int32_t Buttons,
                       const QString& Caption, const QString& ButtonCaptions)
{
    return MostrarMensaje(nullptr, Msg, Extended, Buttons, Caption, ButtonCaptions);
}

int32_t MostrarMensaje(QWidget* Duena, const QString& Msg, const QString& Extended, int32_t Buttons,
                       const QString& Caption, const QString& ButtonCaptions)
{
    if (estado().respuesta)
        return estado().respuesta(Msg, Buttons, Caption);
    // A new window for every message, so each showing starts from the design.
    // A dialog open at the moment owns the box, so the box stays above the
    // dialog that is waiting on it; the box still hangs from the window at the
    // top of that chain. The owner may go away while the box is open, which
    // the guard in Mostrar survives.
    QWidget* modal = QApplication::activeModalWidget();
    QPointer<frmMsgBoxPlus> box = new frmMsgBoxPlus(modal ? modal : Duena);
    const int32_t resultado = box->Mostrar(Msg, Extended, Buttons, Caption, ButtonCaptions);
    delete box.data();
    return resultado;
}
