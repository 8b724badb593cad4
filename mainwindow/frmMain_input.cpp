// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and mouse gestures of the main window.
#include "mainwindow/frmMain.h"

#include "mainwindow/Comandos.h"
#include "mainwindow/Teclas.h"
#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWheelEvent>

namespace {

// Mouse buttons as the surfaces number them.
constexpr int kBotonIzquierdo = 1, kBotonDerecho = 2;

// A wheel's notch, in the eighths of a degree Qt counts, scrolls this many rows.
constexpr int kPasoRueda = 120;
constexpr int kFilasPorPaso = 3;

int EstadoMayusculas(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? kShift : 0) | (m & Qt::ControlModifier ? kCtrl : 0) |
           (m & Qt::AltModifier ? kAlt : 0);
}

} // namespace

void frmMain::Form_KeyDown(int KeyCode, int Shift)
{
    const Tecla* tecla = TeclaPulsada(KeyCode, Shift);
    if (!tecla)
        return;
    // With the focus on the start/stop button, the button's own click does it.
    if (tecla->Hace == Accion::IniciarParar && cmdInicioParada->hasFocus())
        return;
    Actuar(tecla->Hace);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The window sees every key before the control with the focus does.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != this || !isEnabled())
            break;
        // The event reaches the filter once per widget it is offered to.
        if (widget != QApplication::focusWidget() && widget != this)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        // While the command bar has the keyboard its own keys are its own.
        if (widget == picBarra && Barra.KeyboardActive() && cVistaBar::IsKeyboardKey(key->key()))
            break;
        const int code = CodigoDeTecla(key->key(), key->text());
        if (code == 0)
            break;
        const int shift = EstadoMayusculas(key->modifiers());
        const Tecla* tecla = TeclaPulsada(code, shift);
        const bool botonConFoco =
            tecla && tecla->Hace == Accion::IniciarParar && cmdInicioParada->hasFocus();
        Form_KeyDown(code, shift);
        // The window's own action happens once; the focused control does not
        // repeat it (the start/stop button keeps Space for its own click).
        return !botonConFoco;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == lblTiempo) {
            lblTiempo_DblClick();
            return true;
        }
        break;
    case QEvent::Wheel:
        if (watched == picList && scrScroll->Visible()) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const int steps = wheel->angleDelta().y() / kPasoRueda;
            if (steps != 0)
                scrScroll->setValueBar(scrScroll->Value() - kFilasPorPaso * steps);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::picList_MouseDown(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift);
    ODG.MouseDownList(x, y);
    if (Button == kBotonIzquierdo)
        m_filaArrastre = ODG.ODL.ListIndex();
}

void frmMain::ODG_CellClic(int32_t Col, int32_t Row)
{
    if (Col == Columna::Estado && m_filaArrastre == -1)
        IniciarParar(Row);
}

void frmMain::picList_MouseMove(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift);
    if (Button != kBotonIzquierdo || m_filaArrastre == -1)
        return;
    const int32_t destino = ODG.ODL.Where(x, y, false);
    if (destino == -1)
        return;
    while (m_filaArrastre < destino) {
        IntercambiarFilas(m_filaArrastre);
        ++m_filaArrastre;
    }
    while (m_filaArrastre > destino) {
        IntercambiarFilas(m_filaArrastre - 1);
        --m_filaArrastre;
    }
}

void frmMain::picList_MouseUp(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift);
    if (Button == kBotonIzquierdo) {
        m_filaArrastre = -1;
    } else if (Button == kBotonDerecho) {
        Dialogos().MostrarMenu(mnuContexto, picList->mapToGlobal(QPointF(x, y)).toPoint());
    }
}

void frmMain::picList_DblClick()
{
    EditarLapsor();
}

void frmMain::picFlexBar_MouseDown(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(y);
    m_botonCabecera = int16_t(Button);
    m_xCabecera = x;
}

void frmMain::picFlexBar_DblClick()
{
    if (m_botonCabecera == kBotonIzquierdo)
        OrdenarPor(int16_t(ODG.FB.Where(m_xCabecera)));
}

QImage frmMain::ODG_GetImage(int32_t Col, int32_t Row, const QString& Item) const
{
    Q_UNUSED(Col);
    bool ok = false;
    const int n = Item.toInt(&ok);
    // The mark takes the colour of the text beside it, highlighted on the selected row.
    if (!ok)
        return {};
    return Imagenes(n, picList->devicePixelRatioF(),
                    Row == ODG.ODL.ListIndex()
                        ? TranslateColor(ODG.CellSelection, picList->palette())
                        : picList->ForeQColor());
}

void frmMain::lblTiempo_DblClick()
{
    Comando(PalabraDe(Accion::Minimizar), QString());
}

void frmMain::cmdInicioParada_Click()
{
    IniciarParar(-1);
}
