// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and mouse gestures of the main window.
#include "frmMain.h"

#include "PictureBox.h"
#include "VScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWheelEvent>

namespace {

// Virtual-key codes of the keys the window acts on.
enum Vk {
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_UP = 38,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_1 = 49,
    VK_2 = 50,
    VK_3 = 51,
    VK_W = 87,
    VK_APPS = 93,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_F1 = 112,
    VK_F10 = 121,
};

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

int CodigoTecla(const QKeyEvent* e)
{
    // The characters + and - act as the keypad's keys, whichever key and
    // shift make them: + is shifted on a US keyboard and not on a Spanish
    // one, and most laptops have no keypad.
    if (e->text() == u"+")
        return VK_ADD;
    if (e->text() == u"-")
        return VK_SUBTRACT;
    switch (e->key()) {
    case Qt::Key_F1:
        return VK_F1;
    case Qt::Key_F10:
        return VK_F10;
    case Qt::Key_W:
        return VK_W;
    case Qt::Key_1:
        return VK_1;
    case Qt::Key_2:
        return VK_2;
    case Qt::Key_3:
        return VK_3;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    default:
        return 0;
    }
}

int EstadoMayusculas(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? kShift : 0) | (m & Qt::ControlModifier ? kCtrl : 0) |
           (m & Qt::AltModifier ? kAlt : 0);
}

} // namespace

void frmMain::Form_KeyDown(int KeyCode, int Shift)
{
    cOwnerDrawnList& list = ODG.ODL;
    const int32_t s = list.ListIndex();
    const int32_t n = list.ListCount();
    switch (KeyCode) {
    case VK_F1:
        AcercaDe();
        return;
    case VK_W:
        if (Shift == kCtrl)
            close();
        return;
    case VK_ESCAPE:
        Minimizar();
        return;
    case VK_RETURN:
        EditarLapsor();
        return;
    case VK_INSERT:
        AgregarLapsor();
        return;
    case VK_DELETE:
        BorrarLapsor();
        return;
    case VK_SPACE:
        if (!cmdInicioParada->hasFocus())
            IniciarParar(-1);
        return;
    case VK_ADD:
        SumarTiempo();
        return;
    case VK_SUBTRACT:
        RestarTiempo();
        return;
    case VK_APPS:
        MostrarMenuContexto();
        return;
    case VK_F10:
        if (Shift == kShift)
            MostrarMenuContexto();
        else if (Shift == 0)
            Barra.KeyboardEnter(-1); // the bar's first menu, as a menu bar's
        return;
    // Ctrl with Up or Down moves the selected timer one place, as a drag by
    // one row does; Ctrl with 1, 2 or 3 sorts by that column, as a
    // double-click on its header does. So the keyboard alone does both.
    case VK_UP:
        if (Shift == kCtrl) {
            if (s > 0)
                IntercambiarFilas(s - 1);
        } else if (s > 0) {
            SeleccionarFila(s - 1);
        }
        return;
    case VK_DOWN:
        if (Shift == kCtrl) {
            if (s >= 0 && s < n - 1)
                IntercambiarFilas(s);
        } else if (s < n - 1) {
            SeleccionarFila(s + 1);
        }
        return;
    case VK_1:
    case VK_2:
    case VK_3:
        if (Shift == kCtrl && !Ordenar(int16_t(KeyCode - VK_1 + 1), false))
            Ordenar(int16_t(KeyCode - VK_1 + 1), true);
        return;
    case VK_HOME:
        SeleccionarFila(0);
        return;
    case VK_END:
        SeleccionarFila(n - 1);
        return;
    case VK_PRIOR: {
        const int32_t v = list.GetVisibleItems();
        SeleccionarFila(s - v < 0 ? 0 : s - v);
        return;
    }
    case VK_NEXT: {
        const int32_t v = list.GetVisibleItems();
        SeleccionarFila(s + v > n - 1 ? n - 1 : s + v);
        return;
    }
    default:
        return;
    }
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
        const int code = CodigoTecla(key);
        if (code == 0)
            break;
        const int shift = EstadoMayusculas(key->modifiers());
        const bool botonConFoco = code == VK_SPACE && cmdInicioParada->hasFocus();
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
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0)
                scrScroll->setValueBar(scrScroll->Value() - 3 * steps);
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
    if (Button == 1)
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
    if (Button != 1 || m_filaArrastre == -1)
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
    if (Button == 1) {
        m_filaArrastre = -1;
    } else if (Button == 2) {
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
    Comando(QStringLiteral("Minimizar"), QString());
}

void frmMain::cmdInicioParada_Click()
{
    IniciarParar(-1);
}
