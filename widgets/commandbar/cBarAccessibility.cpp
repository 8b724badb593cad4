// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/commandbar/cBarAccessibility.h"

#include "platform/Accessibility.h"
#include "widgets/commandbar/cVistaBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMenu>
#include <QMetaObject>

#include <algorithm>

namespace {

// Presents a command bar to Qt's accessibility layer as a tree that is built on demand and holds
// no copy of the bar's state. A cBarAccessibility enters itself in a map keyed by the bar's
// surface. When Qt needs an interface for that surface, Factory looks it up there and returns a
// BarToolBar, which makes one BarButton for each panel asked about. The buttons read the bar
// afresh on every call, through guarded pointers, because a reader may keep an interface longer
// than the bar lives. Actions travel back to the bar through the event loop, and the bar's
// keyboard moves go out as focus events.
constexpr int32_t kButtonPanel = kButton;

QHash<const QObject*, cBarAccessibility*>& Bindings()
{
    static QHash<const QObject*, cBarAccessibility*> bindings;
    return bindings;
}

class BarButton final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    BarButton(cBarAccessibility* binding, int32_t panel) : m_binding(binding), m_panel(panel) {}

    const cVistaBarPanel* Panel() const
    {
        // The guarded pointer is tested first and Alive() second, because Bar() returns a plain
        // reference that must not be used once the bar is gone. Callers take null to mean that the
        // button no longer exists.
        return m_binding && m_binding->Alive() ? m_binding->Bar().Panels(m_panel) : nullptr;
    }
    bool isValid() const override { return Panel() && m_binding->Surface(); }
    // With no QObject behind it, Qt can't find this interface by object; BarToolBar::Button
    // registers it and keeps the id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QWidget* s = m_binding ? m_binding->Surface() : nullptr;
        return s && s->window() ? s->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_binding ? QAccessible::queryAccessibleInterface(m_binding->Surface()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        const cVistaBarPanel* p = Panel();
        if (!p)
            return {};
        QString caption = p->Caption;
        // Mnemonic marks are not read aloud: "&Abrir" becomes "Abrir".
        caption.remove(u'&');
        switch (t) {
        case QAccessible::Name:
            return caption.isEmpty() ? p->ToolTipText : caption;
        case QAccessible::Description:
            // Without a caption the tooltip already serves as the name, so it is not given again
            // as the description.
            return caption.isEmpty() ? QString() : p->ToolTipText;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const cVistaBarPanel* p = Panel();
        QWidget* s = m_binding ? m_binding->Surface() : nullptr;
        if (!p || !s || !p->OnScreen)
            return {};
        return QRect(s->mapToGlobal(QPoint(int(p->Left), 0)), QSize(int(p->Width), s->height()));
    }
    QAccessible::Role role() const override
    {
        const cVistaBarPanel* p = Panel();
        return p && p->Action == kOpenMenu ? QAccessible::ButtonMenu : QAccessible::PushButton;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const cVistaBarPanel* p = Panel();
        if (!p) {
            s.invalid = true;
            return s;
        }
        const cVistaBar& bar = m_binding->Bar();
        s.disabled = !p->Enabled;
        s.focusable = true;
        s.focused = bar.KeyboardIndex() == m_panel;
        // A hot button that is held down has Status 2, so it reports pressed and not hotTracked.
        s.hotTracked = bar.HotIndex() == m_panel && p->Status == 1;
        s.pressed = p->Status == 2;
        s.hasPopup = p->Action == kOpenMenu;
        s.expanded = bar.PopupIndex() == m_panel;
        s.invisible = !p->OnScreen;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override
    {
        const cVistaBarPanel* p = Panel();
        if (!p || !p->Enabled)
            return {};
        // Both names lead to the same call in doAction, since the bar's own Action decides what
        // the panel does.
        if (p->Action == kOpenMenu)
            return {showMenuAction(), pressAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override
    {
        // The list is empty when the panel is gone or disabled, so this test also guarantees that
        // m_binding and its bar exist below.
        if (!actionNames().contains(name))
            return;
        // From the event loop: a menu or a dialog may run its own loop, and
        // the reader's call must have its answer first.
        cVistaBar* bar = &m_binding->Bar();
        const int32_t panel = m_panel;
        // The bar is the context object, so Qt drops the call if the bar is destroyed first. The
        // lambda captures the panel number rather than this, because the interface may be deleted
        // before it runs.
        QMetaObject::invokeMethod(
            bar, [bar, panel] { bar->Action(panel); }, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<cBarAccessibility> m_binding;
    int32_t m_panel;
};

class BarToolBar final : public QAccessibleWidget {
public:
    BarToolBar(QWidget* surface, cBarAccessibility* binding)
        : QAccessibleWidget(surface, QAccessible::ToolBar), m_binding(binding)
    {}
    ~BarToolBar() override
    {
        // Qt's registry owns the buttons and would keep them after their tool bar, so they are
        // removed here by id.
        for (QAccessible::Id id : std::as_const(m_buttons))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override
    {
        return QAccessibleWidget::isValid() && m_binding && m_binding->Alive();
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && isValid())
            return m_binding->Name();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return isValid() ? int(m_binding->Buttons().size()) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (!isValid())
            return nullptr;
        // The index is a position in screen order, not a panel number; the list translates one
        // into the other.
        const std::vector<int32_t> buttons = m_binding->Buttons();
        if (index < 0 || size_t(index) >= buttons.size())
            return nullptr;
        return Button(buttons[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!isValid() || !child)
            return -1;
        const std::vector<int32_t> buttons = m_binding->Buttons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Comparing pointers works because Button returns the same interface for a panel as
            // long as that interface stays registered.
            if (Button(buttons[i]) == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override { return ChildAtPoint(*this, x, y); }
    QAccessibleInterface* focusChild() const override
    {
        return isValid() && m_binding->Bar().KeyboardActive()
                   ? Button(m_binding->Bar().KeyboardIndex())
                   : nullptr;
    }

    QAccessibleInterface* Button(int32_t panel) const
    {
        if (const auto it = m_buttons.constFind(panel); it != m_buttons.cend()) {
            // Qt may have deleted the interface behind a stored id. The lookup then gives null,
            // and a new button takes over the entry.
            if (QAccessibleInterface* b = QAccessible::accessibleInterface(*it))
                return b;
        }
        auto* button = new BarButton(m_binding, panel);
        m_buttons.insert(panel, QAccessible::registerAccessibleInterface(button));
        return button;
    }

private:
    QPointer<cBarAccessibility> m_binding;
    mutable QHash<int32_t, QAccessible::Id> m_buttons;
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    cBarAccessibility* binding = cBarAccessibility::For(object);
    // Null tells Qt that this factory doesn't handle the object, so other widgets keep their usual
    // interfaces.
    return widget && binding ? new BarToolBar(widget, binding) : nullptr;
}

} // namespace

cBarAccessibility::cBarAccessibility(cVistaBar& bar, const QString& name, QObject* parent)
    : QObject(parent), m_bar(bar), m_barAlive(&bar), m_surface(bar.Out()), m_key(bar.Out()),
      m_name(name)
{
    // The factory serves every bar, so it is installed once per process.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
    AccessibilityListening(); // from now on a reader switching on is noticed
    // This must come before the query below, which may call Factory and needs to find the binding.
    Bindings().insert(m_key, this);
    // An interface made before this binding existed would stay in Qt's cache and hide the buttons.
    // Deleting it makes the next query go through Factory.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(m_surface);
        old && !dynamic_cast<BarToolBar*>(old))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    connect(&bar, &cVistaBar::KeyboardFocus, this, &cBarAccessibility::OnKeyboardFocus);
}

cBarAccessibility::~cBarAccessibility()
{
    // m_key still holds the address after the widget has gone, when m_surface is already null. It
    // serves only as a key and is never dereferenced.
    Bindings().remove(m_key);
    if (m_surface) {
        if (auto* bar = dynamic_cast<BarToolBar*>(QAccessible::queryAccessibleInterface(m_surface)))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(bar));
    }
}

cBarAccessibility* cBarAccessibility::For(const QObject* surface)
{
    return Bindings().value(surface, nullptr);
}

std::vector<int32_t> cBarAccessibility::Buttons() const
{
    std::vector<int32_t> buttons;
    if (!Alive())
        return buttons;
    for (int32_t i = 0; i < m_bar.PanelCount(); ++i) {
        const cVistaBarPanel* p = m_bar.Panels(i);
        // Visible panels that don't fit on screen stay in the list; BarButton::state marks them
        // invisible.
        if (p->PanelType == kButtonPanel && p->Visible)
            buttons.push_back(i);
    }
    // Screen order: the right-hand (help) buttons last, whenever they were added.
    std::stable_sort(buttons.begin(), buttons.end(), [this](int32_t a, int32_t b) {
        // The stable sort keeps panel order within each group: if only panel 0 of three has Help
        // set, the result is 1, 2, 0.
        return m_bar.Panels(a)->Help < m_bar.Panels(b)->Help;
    });
    return buttons;
}

void cBarAccessibility::OnKeyboardFocus(int32_t Panel)
{
    // Leaving early when nobody listens avoids building interfaces for nothing; -1 means that no
    // panel has the keyboard.
    if (!AccessibilityListening() || Panel == -1 || !m_surface)
        return;
    auto* bar = dynamic_cast<BarToolBar*>(QAccessible::queryAccessibleInterface(m_surface));
    if (!bar)
        return;
    // The event names the button's interface, not the surface, so the reader announces the button.
    QAccessibleEvent focus(bar->Button(Panel), QAccessible::Focus);
    TellAccessibility(focus);
}
