// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frmNotify.h"

#include "dialogs/Diseno.h"
#include "dialogs/mHojas.h"
#include "platform/Accessibility.h"
#include "platform/Fonts.h"
#include "platform/TranslateColor.h"
#include "platform/WindowEffects.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kIntervaloFlash = 500;
constexpr QRect kMsgDiseno = TwipsRect(120, 120, 3255, 495);

QPointer<frmNotify> g_instancia;

} // namespace

frmNotify& frmNotify::Instance()
{
    if (!g_instancia) {
        g_instancia = new frmNotify();
        DestruirAlSalir(g_instancia);
    }
    return *g_instancia;
}

frmNotify::frmNotify()
    // No owner in the object sense: an owner's state (disabled, hidden) would
    // pass to the window that is to take the answer. It is tied to its owner
    // on screen only.
    : QDialog(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setFont(FontTahoma(8.25));
    setFixedSize(Twips(3495), Twips(1095));
    PintarRelleno(this, TranslateColor(SysColor::Window));

    m_imgIcon = new QLabel(this);
    m_imgIcon->setGeometry(TwipsRect(120, 120, 255, 255));
    m_imgIcon->setScaledContents(true);

    m_lblMsg = new QLabel(this);
    m_lblMsg->setFont(FontTahoma(6.75));
    m_lblMsg->setTextFormat(Qt::PlainText);
    m_lblMsg->setWordWrap(true);
    m_lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette texto = m_lblMsg->palette();
    texto.setColor(QPalette::WindowText, TranslateColor(SysColor::WindowText));
    m_lblMsg->setPalette(texto);

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setGeometry(TwipsRect(2160, 660, 1215, 315));
    m_cmdAceptar->setDefault(true);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmNotify::cmdAceptar_Click);

    m_tmrFlash = new QTimer(this);
    m_tmrFlash->setInterval(kIntervaloFlash);
    connect(m_tmrFlash, &QTimer::timeout, this, &frmNotify::tmrFlash_Timer);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &frmNotify::ActualizarAtencion);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmNotify::RecuperarTeclado);
    setObjectName(QStringLiteral("frmNotify"));
    // A screen reader names the window (it has no caption) and reads the
    // message from its text, once.
    setAccessibleName(QString::fromUtf8(kNombreAccesible));
}

frmNotify::~frmNotify()
{
    Form_Unload();
}

bool frmNotify::IsOpen() const
{
    return isVisible() || m_enEspera;
}

bool frmNotify::EnEspera() const
{
    return m_enEspera;
}

void frmNotify::Cerrar()
{
    if (m_enEspera) {
        m_enEspera = false;
        Form_Unload();
    } else if (IsOpen()) {
        close();
    }
}

void frmNotify::Mostrar(const QString& Msg, const QString& Caption, QWidget* Parent,
                        const QIcon& Icon, QWidget* Principal)
{
    if (IsOpen()) {
        // A further finish joins the first: the caller says it in the text,
        // and a screen reader is told it now (a label's new text it keeps
        // to itself).
        m_Msg = Msg;
        m_lblMsg->setText(m_Msg);
        SayNow(QAccessible::queryAccessibleInterface(this), m_Msg);
        if (m_enEspera)
            return;
        raise();
        if (!testAttribute(Qt::WA_ShowWithoutActivating))
            activateWindow();
        ActualizarAtencion();
        return;
    }
    m_Msg = Msg;
    m_Caption = Caption;
    m_Parent = Parent ? Parent->window() : nullptr;
    m_principal = m_Parent ? m_Parent.data() : Principal ? Principal->window() : nullptr;
    m_Icon = Icon;
    // A menu open at the finish holds the mouse and the keyboard; it closes,
    // so the answer reaches the notice and nothing is left half open.
    while (QWidget* menu = QApplication::activePopupWidget()) {
        if (!menu->close())
            break;
    }
    if (!WindowSystemCan(WindowAbility::ShowWithoutActivating) && !IsApplicationActive()) {
        // Any window mapped now would take the keyboard from the program the
        // user is typing in: the notice waits, unmapped, until they come back
        // (MostrarAlVolver). The alarm and the desktop's notification tell
        // them meanwhile.
        m_enEspera = true;
        m_lblMsg->setText(m_Msg);
        return;
    }
    m_anterior = QApplication::activeWindow();
    Mapear();
}

void frmNotify::Mapear()
{
    Form_Load();
    show();
    raise();
    if (!testAttribute(Qt::WA_ShowWithoutActivating))
        activateWindow();
    ActualizarAtencion();
    if (!m_Parent) {
        // Placed before its first showing, the corner notice could only
        // borrow the main window's frame, which is thicker than a tool
        // window's: once the window system has framed it, its own frame
        // puts its bottom edge on the work area's.
        WhenPlaced(this, this, [this] {
            if (IsOpen() && !m_Parent)
                ColocarEnEsquina();
        });
    }
}

void frmNotify::MostrarAlVolver()
{
    if (!m_enEspera || !IsApplicationActive())
        return;
    m_enEspera = false;
    // The window it speaks for may be back on screen: the notice then hangs
    // from it, modal, from its one showing.
    if (!m_Parent && m_principal && m_principal->isVisible() && !IsWindowMinimized(m_principal))
        m_Parent = m_principal;
    m_anterior = QApplication::activeWindow();
    Mapear();
}

void frmNotify::Preparar(QWidget* Parent, const QIcon& Icon)
{
    if (IsOpen())
        return;
    PonerBanderas(Parent != nullptr);
    ensurePolished();
    // Whether it may take the keyboard is decided at the showing: Qt reads
    // that from the native window's property then, which AtarADuena sets.
    create();
    if (!Icon.isNull())
        (void)Icon.pixmap(m_imgIcon->size(), devicePixelRatioF()); // the icon keeps it
    // A font is looked up and loaded on its first measure.
    (void)m_lblMsg->fontMetrics().horizontalAdvance(u'0');
    (void)m_cmdAceptar->fontMetrics().horizontalAdvance(u'0');
}

void frmNotify::PonerBanderas(bool conDuena)
{
    // Flags first: changing one makes a new native window.
    if (conDuena)
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
    else
        SetTopmost(this);
}

void frmNotify::Form_Load()
{
    m_ContadorParpadeo = 0;
    PonerBanderas(!m_Parent.isNull());
    AtarADuena();
    if (!m_Parent) {
        ColocarEnEsquina();
        HacerTranslucida();
    } else {
        ColocarBajoPadre();
    }

    if (!m_Icon.isNull()) {
        m_imgIcon->setPixmap(m_Icon.pixmap(m_imgIcon->size(), devicePixelRatioF()));
        const int izquierda = m_imgIcon->x() + m_imgIcon->width() + Twips(120);
        m_lblMsg->setGeometry(izquierda, kMsgDiseno.y(), kMsgDiseno.right() + 1 - izquierda,
                              kMsgDiseno.height());
    } else {
        m_imgIcon->clear();
        m_lblMsg->setGeometry(kMsgDiseno);
    }
    setWindowTitle(m_Caption);
    m_lblMsg->setText(m_Msg);
    m_tmrFlash->start();
}

void frmNotify::AtarADuena()
{
    // An application-modal dialog (the edit dialog, a message box) blocks
    // every window that is not its own child, and disabling the main window
    // would disable the dialog with it. So the notice becomes a child on
    // screen of the dialog the user is in, modal to it: the notice takes the
    // answer, the dialog and the main window under it wait, and the dialog
    // keeps everything typed in it.
    QWidget* modal = QApplication::activeModalWidget();
    m_duena = modal && modal != this ? modal : m_Parent.data();
    // It takes the keyboard only from the program itself: a user typing in
    // another program, or with the main window minimised, would dismiss it
    // unseen with Enter or Space. Qt reads this when the native window is
    // made, and from the window's property on every later showing.
    const bool sinActivar = !m_Parent || !IsApplicationActive();
    setAttribute(Qt::WA_ShowWithoutActivating, sinActivar);
    create();
    if (QWindow* ventana = windowHandle()) {
        ventana->setProperty("_q_showWithoutActivating", sinActivar);
        ventana->setTransientParent(m_duena ? m_duena->windowHandle() : nullptr);
    }
    // Modal only to its own windows, and only while the main window is on
    // screen to wait under it. No loop of its own runs: the caller returns.
    // Qt activates a modal window as it shows it, so while the user is in
    // another program the notice waits without modality until they come back
    // (HacerModal).
    setWindowModality(m_Parent && !sinActivar ? Qt::WindowModal : Qt::NonModal);
}

void frmNotify::HacerModal()
{
    if (!IsOpen() || !m_Parent || windowModality() != Qt::NonModal || !IsApplicationActive())
        return;
    // Modality is only taken on at a showing.
    hide();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (QWindow* ventana = windowHandle())
        ventana->setProperty("_q_showWithoutActivating", false);
    setWindowModality(Qt::WindowModal);
    show();
    raise();
    activateWindow();
}

void frmNotify::RecuperarTeclado(QWindow* activa)
{
    // A click on a window under the notice makes it the active window, yet
    // the notice blocks it: Enter, Escape and Space would reach nobody. As
    // under a modal dialog the keyboard goes back to the notice; so too when
    // the user comes back to the main window while the notice waits in the
    // corner. Not when a later box stands above it, nor when a menu or a
    // tooltip is what took the focus.
    if (!activa || !isVisible() || activa == windowHandle() || !TomaElTeclado())
        return;
    if (activa->type() == Qt::Popup || activa->type() == Qt::ToolTip)
        return;
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && TomaElTeclado() && QGuiApplication::focusWindow() &&
            QGuiApplication::focusWindow() != windowHandle()) {
            raise();
            activateWindow();
        }
    });
}

bool frmNotify::TomaElTeclado() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == this || (!modal && !m_Parent);
}

void frmNotify::ColocarBajoPadre()
{
    ColocarComoHoja(this, m_Parent);
}

void frmNotify::ColocarEnEsquina()
{
    const QRect area = WorkArea(m_principal.data());
    const QSize exterior = OuterSize(this, m_principal.data());
    MoveFrameTo(this,
                QPoint(area.right() + 1 - exterior.width(), area.bottom() + 1 - exterior.height()),
                m_principal.data());
}

void frmNotify::ActualizarAtencion()
{
    // Until the notice is answered, the main window stands out on the task
    // bar whenever the user is in another program.
    QWidget* principal = m_principal.data();
    const bool quiere = IsOpen() && principal && !IsApplicationActive();
    if (m_atencion && (m_atencion != principal || !quiere)) {
        SetDemandsAttention(m_atencion, false);
        m_atencion = nullptr;
    }
    if (quiere) {
        SetDemandsAttention(principal, true);
        m_atencion = principal;
    }
    // Back in the program, the main window waits under the notice again; a
    // notice that waited unmapped shows now. Both after the activation has
    // reached the windows, so the main window is known to be back.
    if (m_enEspera && IsApplicationActive())
        QTimer::singleShot(0, this, &frmNotify::MostrarAlVolver);
    else if (isVisible() && IsApplicationActive() && m_Parent && windowModality() == Qt::NonModal)
        QTimer::singleShot(0, this, &frmNotify::HacerModal);
}

void frmNotify::HacerTranslucida()
{
    SetWindowAlpha(this, kHojaAlfa);
}

void frmNotify::tmrFlash_Timer()
{
    if (m_Parent)
        FlashWindow(m_Parent);
    const int16_t c = m_ContadorParpadeo;
    m_ContadorParpadeo = int16_t(c + 1);
    if (c > 4)
        m_tmrFlash->stop();
}

void frmNotify::cmdAceptar_Click()
{
    accept();
}

void frmNotify::done(int result)
{
    const QPointer<QWidget> anterior = m_anterior;
    const bool conDuena = m_Parent;
    Form_Unload();
    QDialog::done(result);
    // The keyboard goes back to where the user was: the dialog under the
    // notice, with what was typed in it, or the main window.
    if (conDuena && anterior && anterior->isVisible() && !IsWindowMinimized(anterior))
        anterior->activateWindow();
}

void frmNotify::Form_Unload()
{
    m_tmrFlash->stop();
    // An odd count left the owner flashed.
    if (m_Parent && m_ContadorParpadeo % 2 != 0)
        FlashWindow(m_Parent);
    if (m_atencion)
        SetDemandsAttention(m_atencion, false);
    m_atencion = nullptr;
    m_Parent = nullptr;
    m_principal = nullptr;
    m_duena = nullptr;
    m_anterior = nullptr;
}
