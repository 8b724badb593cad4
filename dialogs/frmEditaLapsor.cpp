// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frmEditaLapsor.h"

#include "core/DocumentoTexto.h"
#include "core/Tiempos.h"
#include "dialogs/Dialogos.h"
#include "dialogs/Diseno.h"
#include "dialogs/cBotonFlecha.h"
#include "dialogs/mHojas.h"
#include "dialogs/mMsgBoxPlus.h"
#include "platform/Accessibility.h"
#include "platform/Fonts.h"
#include "platform/TranslateColor.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

// Runs the modal dialog that edits a timer's name and time. Mostrar copies its arguments into
// members, Form_Load fills the controls from them, and exec blocks until the dialog closes. Only
// cmdAceptar_Click, once its checks pass, stores a result and clears m_Cancelar. Instance reuses
// one window for call after call, so Form_Load has to reset whatever an earlier call may have
// left. The event filter turns focus, key and mouse events of the controls into the handlers
// below.
constexpr int kLargoTiempo = 9;

// Goes null when an owner deletes the dialog as its child; Instance then builds a new one.
QPointer<frmEditaLapsor> g_instancia;

// A menu item shows the timer's name as it is: "&" is no access key and TAB
// no shortcut column.
QString TextoDeMenu(const QString& nombre)
{
    QString texto = nombre;
    // "A&B" becomes "A&&B", which Qt shows as "A&B".
    texto.replace(u'&', QStringLiteral("&&"));
    texto.replace(u'\t', u' ');
    return texto;
}

QLabel* CrearEtiqueta(QWidget* parent, const QString& texto, const QRect& geometry)
{
    auto* label = new QLabel(texto, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

QPushButton* CrearBoton(QWidget* parent, const QString& texto, const QRect& geometry)
{
    auto* boton = new QPushButton(texto, parent);
    boton->setGeometry(geometry);
    return boton;
}

} // namespace

frmEditaLapsor& frmEditaLapsor::Instance()
{
    if (!g_instancia) {
        g_instancia = new frmEditaLapsor();
        DestruirAlSalir(g_instancia);
    }
    return *g_instancia;
}

frmEditaLapsor::frmEditaLapsor(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setFont(FontTahoma(8.25));
    setFixedSize(Twips(4455), Twips(1575));
    PintarRelleno(this, TranslateColor(SysColor::Window));
    // Whoever makes the dialog, its fields never reach Qt's own text items
    // (the program installs it first thing; a test may not).
    InstallLineEditAccessibility();

    m_Shape1 = CrearRelleno(this, TwipsRect(0, 960, 4470, 630), TranslateColor(SysColor::BtnFace));
    m_linePanel = CrearRelleno(this, QRect(0, Twips(960), Twips(4455), 1),
                               TranslateColor(SysColor::BtnShadow));
    // Both lie under the controls, but the line over the strip it borders.
    m_Shape1->stackUnder(m_linePanel);

    m_Labels[0] = CrearEtiqueta(this, QStringLiteral("&Nombre:"), TwipsRect(120, 120, 1215, 255));
    m_txtNombre = new QLineEdit(this);
    m_txtNombre->setGeometry(TwipsRect(1440, 120, 2895, 285));
    m_Labels[0]->setBuddy(m_txtNombre);

    m_Labels[1] = CrearEtiqueta(this, QStringLiteral("&Tiempo:"), TwipsRect(120, 480, 1215, 255));
    m_txtTiempo = new QLineEdit(this);
    m_txtTiempo->setGeometry(TwipsRect(1440, 480, 975, 285));
    m_txtTiempo->setMaxLength(kLargoTiempo);
    m_Labels[1]->setBuddy(m_txtTiempo);
    // A time longer than the box allows is shown whole when it is loaded; the
    // limit tightens again as soon as the user edits it.
    connect(m_txtTiempo, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_txtTiempo->setMaxLength(std::max(kLargoTiempo, int(texto.size())));
    });

    m_cmdLista = new cBotonFlecha(this);
    m_cmdMasMenos = new QPushButton(QString::fromUtf8("±"), this);
    m_cmdMasMenos->setFont(FontArial(11.25));
    // Neither shows a word: a screen reader says what they are and do.
    m_cmdLista->setAccessibleName(QStringLiteral("Tiempos de los lapsores"));
    m_cmdLista->setAccessibleDescription(QStringLiteral(
        "Pone el tiempo de otro lapsor, o cero. También Flecha abajo en el tiempo."));
    m_cmdMasMenos->setAccessibleName(QStringLiteral("Cambiar signo"));
    m_cmdMasMenos->setAccessibleDescription(
        QStringLiteral("Pone o quita el signo menos: un tiempo negativo cuenta atrás."));

    m_cmdCancelar = CrearBoton(this, QStringLiteral("&Cancelar"), TwipsRect(1800, 1080, 1215, 375));
    m_cmdAceptar = CrearBoton(this, QStringLiteral("&Aceptar"), TwipsRect(3120, 1080, 1215, 375));
    m_cmdAceptar->setDefault(true);

    m_mnuLapsors = new QMenu(this);
    m_cmdBorrar = m_mnuLapsors->addAction(QStringLiteral("&Cero"));
    m_cmdBorrar->setShortcut(QKeySequence(Qt::Key_Delete));
    m_mnuLapsors->addSeparator();

    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmEditaLapsor::cmdAceptar_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmEditaLapsor::cmdCancelar_Click);
    connect(m_cmdMasMenos, &QPushButton::clicked, this, &frmEditaLapsor::cmdMasMenos_Click);
    // From the keyboard (Space on it): the mouse's press opens it on its own.
    connect(m_cmdLista, &QPushButton::clicked, this, &frmEditaLapsor::AbrirLista);
    connect(m_cmdBorrar, &QAction::triggered, this, &frmEditaLapsor::cmdBorrar_Click);
    m_txtNombre->installEventFilter(this);
    m_txtTiempo->installEventFilter(this);
    m_cmdLista->installEventFilter(this);
    m_mnuLapsors->installEventFilter(this);

    setObjectName(QStringLiteral("frmEditaLapsor"));
    m_txtNombre->setObjectName(QStringLiteral("txtNombre"));
    m_txtTiempo->setObjectName(QStringLiteral("txtTiempo"));
    m_cmdLista->setObjectName(QStringLiteral("cmdLista"));
    m_cmdMasMenos->setObjectName(QStringLiteral("cmdMasMenos"));
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_mnuLapsors->setObjectName(QStringLiteral("mnuLapsors"));
}

frmEditaLapsor::~frmEditaLapsor() = default;

QLabel* frmEditaLapsor::Labels(int Index) const
{
    return Index == 0 || Index == 1 ? m_Labels[Index] : nullptr;
}

QPushButton* frmEditaLapsor::cmdLista() const
{
    // Defined here because the conversion to QPushButton needs the full cBotonFlecha type, which
    // the header only forward-declares.
    return m_cmdLista;
}

QAction* frmEditaLapsor::cmdLapsors(int Index) const
{
    return Index >= 0 && Index < cmdLapsorsCount() ? m_cmdLapsors[size_t(Index)] : nullptr;
}

void frmEditaLapsor::Mostrar(QString& Nombre, int32_t& Tiempo, bool& Cancelar,
                             const QString& Caption, bool BloquearNombre, bool EditarTiempo,
                             bool SumarRestar, QWidget* Duena, IListaLapsors* Lista)
{
    m_Caption = Caption.isEmpty() ? QStringLiteral("Editar lapsor") : Caption;
    m_Nombre = Nombre;
    m_Tiempo = Tiempo;
    m_BloquearNombre = BloquearNombre;
    m_EditarTiempo = EditarTiempo;
    m_SumarRestar = SumarRestar;
    // The dialog counts as cancelled from the start, so the close box and Escape need no handling
    // of their own.
    m_Cancelar = true;

    // Passing the flags keeps the dialog a window of its own; setParent with the parent alone
    // would turn it into an embedded child. An unchanged owner is skipped because reparenting
    // hides the widget.
    if (parentWidget() != Duena)
        setParent(Duena, windowFlags());
    m_lista = Lista;
    Form_Load();
    QPointer<frmEditaLapsor> self(this);
    exec();
    if (!self) { // the owner went away while the dialog was open
        Cancelar = true;
        return;
    }
    // The list is borrowed for this call only, so the pointer is dropped as soon as the dialog
    // closes.
    m_lista = nullptr;

    Cancelar = m_Cancelar;
    if (!m_Cancelar) {
        // With a locked name m_Nombre still holds the caller's own text, so this writes back the
        // same value.
        Nombre = m_Nombre;
        Tiempo = m_Tiempo;
    }
}

void frmEditaLapsor::Form_Load()
{
    ColocarComoHoja(this);

    const QRect tiempo = m_txtTiempo->geometry();
    const int lado = tiempo.height();
    m_cmdLista->setGeometry(tiempo.x() + tiempo.width() + 1, tiempo.y(), lado, lado);
    m_cmdMasMenos->setGeometry(m_cmdLista->x() + m_cmdLista->width() + Twips(60), tiempo.y(), lado,
                               lado);

    setWindowTitle(m_Caption);
    m_txtNombre->setText(m_Nombre);
    PonerTiempo(TiempoATexto(m_Tiempo));

    QPalette nombre = QPalette();
    if (m_BloquearNombre)
        nombre.setColor(QPalette::Base, TranslateColor(SysColor::BtnFace));
    m_txtNombre->setPalette(nombre);
    m_txtNombre->setReadOnly(m_BloquearNombre);

    const bool nombrePrimero = !m_BloquearNombre && !m_EditarTiempo;
    std::vector<QWidget*> orden = {m_txtTiempo, m_cmdLista, m_cmdMasMenos, m_cmdCancelar,
                                   m_cmdAceptar};
    if (nombrePrimero)
        orden.insert(orden.begin(), m_txtNombre);
    else
        orden.push_back(m_txtNombre);
    for (size_t i = 0; i + 1 < orden.size(); ++i)
        setTabOrder(orden[i], orden[i + 1]);

    m_cmdMasMenos->setVisible(m_SumarRestar);
    auto* primera = static_cast<QLineEdit*>(orden.front());
    primera->setFocus(Qt::OtherFocusReason);
    // The focus-in that selects arrives only once the window is active.
    primera->selectAll();
    m_enfoqueInicial = true;
}

void frmEditaLapsor::PonerTiempo(const QString& texto)
{
    // The limit has to rise before the text is set, since setText cuts to the current limit.
    // Twelve characters give a limit of 12, and five give the usual nine.
    m_txtTiempo->setMaxLength(std::max(kLargoTiempo, int(texto.size())));
    m_txtTiempo->setText(texto);
}

void frmEditaLapsor::EnfocarTiempo()
{
    m_txtTiempo->setFocus(Qt::OtherFocusReason);
    m_txtTiempo->selectAll();
}

// Shows the message over this dialog and waits for it, then returns to the box at fault with its
// text selected, so that typing replaces it.
void frmEditaLapsor::Avisar(const QString& mensaje, QLineEdit* caja)
{
    MostrarMensaje(this, mensaje, QString(), Botones::Aceptar | Icono::Informacion, m_Caption,
                   QString());
    caja->setFocus(Qt::OtherFocusReason);
    caja->selectAll();
}

void frmEditaLapsor::cmdAceptar_Click()
{
    // A locked name is not checked, because the user could not correct it. The checks run from
    // name to time, and the first that fails leaves the dialog open.
    if (!m_BloquearNombre && m_txtNombre->text().isEmpty()) {
        Avisar(QStringLiteral("Debe introducir el nombre del lapsor."), m_txtNombre);
        return;
    }
    const QString tiempo = m_txtTiempo->text();
    if (tiempo.isEmpty()) {
        Avisar(QStringLiteral("Debe introducir el tiempo."), m_txtTiempo);
        return;
    }
    if (!EsTiempoValido(tiempo)) {
        Avisar(QStringLiteral("El tiempo introducido no es correcto."), m_txtTiempo);
        return;
    }
    if (!m_BloquearNombre)
        m_Nombre = LimpiarNombre(m_txtNombre->text());
    // The result goes into the members; Mostrar copies it to the caller's references after exec
    // returns.
    m_Tiempo = TextoATiempo(tiempo);
    m_Cancelar = false;
    accept();
}

void frmEditaLapsor::cmdCancelar_Click()
{
    // m_Cancelar keeps the true that Mostrar gave it, so the caller's name and time stay as they
    // were.
    reject();
}

void frmEditaLapsor::cmdBorrar_Click()
{
    // Reached through Del as well, while the menu is still open.
    m_mnuLapsors->hide();
    PonerTiempo(QStringLiteral("0:00:00"));
    EnfocarTiempo();
}

void frmEditaLapsor::cmdLapsors_Click(int Index)
{
    // An index outside the current list gives null and the click is ignored.
    const QAction* item = cmdLapsors(Index);
    if (!item)
        return;
    // Takes the time stored when the menu opened, not the timer's present one.
    PonerTiempo(TiempoATexto(item->data().toInt()));
    EnfocarTiempo();
}

// Toggles a leading minus: "0:05:00" becomes "-0:05:00" and back. PonerTiempo widens the limit
// where needed, so a nine-character time does not lose its last digit to the sign.
void frmEditaLapsor::cmdMasMenos_Click()
{
    const QString texto = m_txtTiempo->text();
    if (texto.startsWith(u'-')) {
        PonerTiempo(texto.mid(1));
        EnfocarTiempo();
        return;
    }
    PonerTiempo(u'-' + texto);
    // The focus arrives first and selects everything; then all but the sign.
    m_txtTiempo->setFocus(Qt::OtherFocusReason);
    // For "-0:05:00" this selects the seven characters from position 1, so typing replaces the
    // time and keeps the sign.
    m_txtTiempo->setSelection(1, int(m_txtTiempo->text().size()) - 1);
}

void frmEditaLapsor::AbrirLista()
{
    // Only the timer entries of the previous opening are removed; "&Cero" and the separator are
    // not in this vector and stay. The entries are left in place when the menu closes, since a
    // chosen one is still read by cmdLapsors_Click.
    for (QAction* item : m_cmdLapsors) {
        m_mnuLapsors->removeAction(item);
        delete item;
    }
    m_cmdLapsors.clear();
    if (m_lista) {
        const int32_t n = m_lista->ListCount();
        for (int32_t i = 0; i < n; ++i) {
            QAction* item = m_mnuLapsors->addAction(TextoDeMenu(m_lista->List(i)));
            // The time of the moment the menu opens: the timers keep running.
            item->setData(m_lista->Tiempos(i));
            // The captured i equals the entry's position in m_cmdLapsors, because the vector was
            // cleared above and grows by one per turn.
            connect(item, &QAction::triggered, this, [this, i] { cmdLapsors_Click(i); });
            m_cmdLapsors.push_back(item);
        }
    }
    // Opens at the lower left corner of the time box and blocks until the menu closes.
    m_mnuLapsors->exec(m_txtTiempo->mapToGlobal(QPoint(0, m_txtTiempo->height())));
}

void frmEditaLapsor::cmdLista_MouseDown(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton)
        return;
    // The event filter keeps the press from the button, so its pressed look is set by hand while
    // the menu is open.
    m_cmdLista->setDown(true);
    // The menu runs its own event loop, in which the dialog can be destroyed; no member may be
    // touched afterwards without this check.
    QPointer<frmEditaLapsor> self(this);
    AbrirLista();
    if (!self)
        return;
    m_cmdLista->setDown(false);
    // The open menu swallows the release, so the mouse-up's work is done here.
    cmdLista_MouseUp();
}

void frmEditaLapsor::cmdLista_MouseUp()
{
    m_txtTiempo->setFocus(Qt::OtherFocusReason);
}

bool frmEditaLapsor::SeleccionaAlEntrar(Qt::FocusReason reason)
{
    // The first focus of a showing, whatever brings it, finds the box ready
    // to be typed over: the focus the dialog gives itself as it shows, then
    // the one of its window becoming active.
    if (m_enfoqueInicial) {
        if (reason == Qt::ActiveWindowFocusReason)
            m_enfoqueInicial = false;
        return true;
    }
    // The user moved into the box (Tab, Shift+Tab, Alt+N, Alt+T) and will
    // type over it. The window coming back (after a notice, Alt+Tab), a click
    // or a closed menu leave the caret and what was typed as they were; the
    // dialog's own moves select where they mean to.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

void frmEditaLapsor::txtNombre_GotFocus()
{
    m_txtNombre->selectAll();
}

void frmEditaLapsor::txtTiempo_GotFocus()
{
    m_txtTiempo->selectAll();
}

// Returns true when the key was used: Down opens the timer list, and any other key is left to the
// text box.
bool frmEditaLapsor::txtTiempo_KeyDown(int KeyCode)
{
    if (KeyCode != Qt::Key_Down)
        return false;
    AbrirLista();
    return true;
}

namespace {

// The keys that open the menu of what has the keyboard: the Menu key, and
// Shift+F10 (which Qt leaves alone).
bool EsTeclaDeMenu(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// A text box's own edit menu (undo, cut, copy, paste, select all) at its
// caret, as the keyboard opens it.
void AbrirMenuDeTexto(QLineEdit* caja)
{
    const QPoint donde = caja->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, donde, caja->mapToGlobal(donde));
    QCoreApplication::sendEvent(caja, &menu);
}

} // namespace

bool frmEditaLapsor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Once the user has typed or clicked in a box, the showing's first focus is over.
    if ((watched == m_txtNombre || watched == m_txtTiempo) &&
        (type == QEvent::KeyPress || type == QEvent::MouseButtonPress))
        m_enfoqueInicial = false;
    // The Menu key reaches a text box as a menu request of its own; Shift+F10
    // does not.
    if ((watched == m_txtNombre || watched == m_txtTiempo) && EsTeclaDeMenu(event) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10) {
        AbrirMenuDeTexto(static_cast<QLineEdit*>(watched));
        return true;
    }
    if (watched == m_cmdLista && EsTeclaDeMenu(event)) {
        AbrirLista();
        return true;
    }
    if (watched == m_txtNombre && type == QEvent::FocusIn) {
        if (SeleccionaAlEntrar(static_cast<QFocusEvent*>(event)->reason()))
            txtNombre_GotFocus();
    } else if (watched == m_txtTiempo) {
        if (type == QEvent::FocusIn &&
            SeleccionaAlEntrar(static_cast<QFocusEvent*>(event)->reason()))
            txtTiempo_GotFocus();
        else if (type == QEvent::KeyPress &&
                 txtTiempo_KeyDown(static_cast<QKeyEvent*>(event)->key()))
            return true;
    } else if (watched == m_mnuLapsors) {
        // A shortcut of a menu that only pops up is not seen while the menu is
        // open; Del chooses "&Cero" there, and elsewhere keeps deleting text.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            m_cmdBorrar->trigger();
            return true;
        }
    } else if (watched == m_cmdLista) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton) {
                cmdLista_MouseDown(button);
                return true;
            }
        } else if (type == QEvent::MouseButtonRelease) {
            cmdLista_MouseUp();
        }
    }
    return QDialog::eventFilter(watched, event);
}
