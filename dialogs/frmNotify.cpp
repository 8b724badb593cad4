#include "frmNotify.h"

#include "Diseno.h"
#include "Fonts.h"
#include "TranslateColor.h"
#include "WindowEffects.h"
#include "mHojas.h"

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
    // No owner in the object sense: disabling the main window would disable
    // the window that is to take the answer. It is tied to its owner on screen.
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
}

frmNotify::~frmNotify()
{
    Form_Unload();
}

bool frmNotify::IsOpen() const
{
    return isVisible();
}

void frmNotify::Cerrar()
{
    if (IsOpen())
        close();
}

void frmNotify::Mostrar(const QString& Msg, const QString& Caption, QWidget* Parent,
                        const QIcon& Icon)
{
    if (IsOpen()) {
        raise();
        activateWindow();
        return;
    }
    m_Msg = Msg;
    m_Caption = Caption;
    m_Parent = Parent ? Parent->window() : nullptr;
    m_Icon = Icon;
    Form_Load();
    show();
    raise();
    activateWindow();
}

void frmNotify::Form_Load()
{
    m_ContadorParpadeo = 0;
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
    setAccessibleDescription(m_Msg); // what a screen reader says as the notice opens
    m_tmrFlash->start();
}

void frmNotify::ColocarBajoPadre()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // On screen the window belongs to its owner: it stays above it and out of
    // the task bar.
    create();
    if (QWindow* ventana = windowHandle())
        ventana->setTransientParent(m_Parent->windowHandle());
    ColocarComoHoja(this, m_Parent);
    m_Parent->setEnabled(false);
}

void frmNotify::ColocarEnEsquina()
{
    if (QWindow* ventana = windowHandle())
        ventana->setTransientParent(nullptr);
    const QRect area = WorkArea(VentanaPrincipal());
    const QSize exterior = OuterSize(this, VentanaPrincipal());
    move(area.right() + 1 - exterior.width(), area.bottom() + 1 - exterior.height());
    SetTopmost(this);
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
    Form_Unload();
    QDialog::done(result);
}

void frmNotify::Form_Unload()
{
    m_tmrFlash->stop();
    if (m_Parent) {
        m_Parent->setEnabled(true);
        // An odd count left the owner flashed.
        if (m_ContadorParpadeo % 2 != 0)
            FlashWindow(m_Parent);
    }
    m_Parent = nullptr;
}
