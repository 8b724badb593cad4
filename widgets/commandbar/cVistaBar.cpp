// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/commandbar/cVistaBar.h"

#include "platform/PictureBox.h"
#include "widgets/commandbar/cMouseTrack.h"
#include "widgets/commandbar/frmRes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDeadZone = 4;        // rows at the top and bottom that hit nothing
constexpr double kMenuAboveBottom = 4; // drop-down menus open this far above the bottom
// 1440 twips to the inch over 15 gives 96 pixels to the inch.
constexpr double kTwipsPerPixel = 15;

// MouseDown and MouseUp compare these for equality, while MouseMove tests the left one as a bit,
// because several buttons can be held during a move.
enum Button { kLeftButton = 1, kMiddleButton = 4 };
constexpr int32_t kButtonPanel = kButton;
// Status also indexes the four button picture sets: 0 normal, 1 lit, 2 pressed, 3 open.
constexpr int32_t kOpenStatus = 3;

} // namespace

cVistaBar::cVistaBar(QObject* parent) : QObject(parent) {}

// Defined here because the header only forward-declares cMouseTrack, and destroying the unique_ptr
// needs the complete type.
cVistaBar::~cVistaBar() = default;

void cVistaBar::Create(PictureBox* pOut, int32_t ImgBase, OleColor TextColor)
{
    // The surface comes first because InitImages sizes it. The colour must also be set before
    // InitImages, whose call to Init copies it into the panels.
    setOut(pOut);
    if (TextColor != kNoColor)
        m_textColor = TextColor;
    if (ImgBase != -1)
        InitImages(ImgBase);
}

void cVistaBar::setOut(PictureBox* pOut)
{
    // The old surface must lose the filter before the pointer changes, or its key and focus events
    // would still reach this bar.
    if (m_out)
        m_out->removeEventFilter(this);
    m_out = pOut;
    if (pOut) {
        pOut->setBorderStyle(0);
        pOut->installEventFilter(this);
    }
    // The tracker is made once and then attached to whichever surface is current, so MouseLeave is
    // connected a single time and one leave gives one call.
    if (!m_mt) {
        m_mt = std::make_unique<cMouseTrack>();
        connect(m_mt.get(), &cMouseTrack::MouseLeave, this, &cVistaBar::MT_MouseLeave);
    }
    m_mt->AttachMouseTracking(pOut, -1);
    Paint();
}

void cVistaBar::InitImages(int32_t ImgBase)
{
    // The numbers are stored before the loop over the panels, since Init reads them back through
    // ImgBar, ImgButton and ImgArrow.
    m_imgBar = ImgBase;
    for (int i = 0; i < 4; ++i)
        m_imgButton[i] = ImgBase + frmRes::kButtonOffset + frmRes::kPiecesPerStrip * i;
    m_imgArrow = ImgBase + frmRes::kArrowOffset;
    if (m_out) {
        // The surface takes the height of the left end picture plus both borders: a picture 30
        // high with a border of 1 gives 32. A missing picture, with no height, leaves the size
        // alone.
        const double height = PictureBox::PictureHeight(Picture(ImgBase));
        if (height > 0)
            m_out->resize(m_out->width(), int(height) + 2 * m_out->BorderWidth());
    }
    for (const auto& panel : m_panels)
        panel->Init(this);
    Paint();
}

cVistaBarPanel* cVistaBar::AddPanel(const QString& Caption, int32_t Icon,
                                    const QString& ToolTipText, bool Arrow, const QString& Creator)
{
    // Init precedes CalculateWidth because the caption is measured on the surface that Init hands
    // over. Nothing is drawn here: the next Paint gives the panel its place. The bar owns the
    // panel, and the returned pointer survives later additions because the vector moves the owning
    // pointers, not the panels.
    auto panel = std::make_unique<cVistaBarPanel>();
    panel->Init(this);
    panel->Caption = Caption;
    panel->Icon = Icon;
    panel->ToolTipText = ToolTipText;
    panel->Arrow = Arrow;
    panel->Creator = Creator;
    panel->CalculateWidth();
    m_panels.push_back(std::move(panel));
    return m_panels.back().get();
}

void cVistaBar::RemovePanel(int32_t Index)
{
    // Erasing destroys the panel, so pointers to it must not be kept, and later panels move down
    // one index. The surface is not redrawn here.
    if (Index >= 0 && Index < PanelCount())
        m_panels.erase(m_panels.begin() + Index);
}

cVistaBarPanel* cVistaBar::Panels(int32_t Index) const
{
    return Index >= 0 && Index < PanelCount() ? m_panels[size_t(Index)].get() : nullptr;
}

QImage cVistaBar::Picture(int32_t n) const
{
    return frmRes::Instance().picRes(n, m_out ? m_out->Image().devicePixelRatio() : 1.0);
}

void cVistaBar::Paint()
{
    // Image number 0 means that no image set has been chosen, so there is nothing to draw with.
    if (!m_out || m_imgBar == 0)
        return;
    const double w = m_out->ScaleWidth();
    const QImage leftEnd = Picture(m_imgBar);
    const QImage rightEnd = Picture(m_imgBar + 2);
    m_out->PaintPicture(leftEnd, 0, 0);
    m_out->PaintPicture(rightEnd, w - PictureBox::PictureWidth(rightEnd), 0);
    // The free span runs from l to r and shrinks from both sides. With a surface 200 wide and ends
    // of 5 it starts as 5 to 195; an ordinary panel of 60 goes to 5 and a Help panel of 30 to 165,
    // which leaves 65 to 165 for the filler.
    double l = PictureBox::PictureWidth(leftEnd);
    double r = w - PictureBox::PictureWidth(rightEnd);

    bool full = false; // once a panel does not fit, no later one is placed
    for (const auto& panel : m_panels) {
        if (!panel->Visible || full) {
            panel->OnScreen = false;
        } else {
            // Measured again on each layout, so a changed caption, icon or hosted control gets its
            // new width here.
            panel->CalculateWidth();
            if (r - l < panel->Width) {
                full = true;
                panel->OnScreen = false;
            } else {
                panel->OnScreen = true;
                if (panel->Help) {
                    panel->Left = r - panel->Width;
                    r -= panel->Width;
                } else {
                    panel->Left = l;
                    l += panel->Width;
                }
                panel->Paint();
            }
        }
        // Runs for panels left off the bar too, because that is what hides their hosted controls.
        panel->Update();
    }
    if (r > l)
        m_out->PaintPicture(Picture(m_imgBar + 1), l, 0, r - l);
}

void cVistaBar::Resize()
{
    if (!m_out)
        return;
    const double w = m_out->ScaleWidth();
    // Repaints only when the surface became narrower than at the previous call. The stored width
    // starts at -1, so the first call just records it.
    if (w < m_lastWidth)
        Paint();
    m_lastWidth = w;
}

int32_t cVistaBar::Where(double x, double y) const
{
    // On a surface 30 high, rows 4 to 25 can hit a panel. Disabled panels and those left off the
    // bar are passed over, so callers get -1 for them as for empty space.
    if (!m_out || y < kDeadZone || y >= m_out->ScaleHeight() - kDeadZone)
        return -1;
    for (int32_t i = 0; i < PanelCount(); ++i) {
        const cVistaBarPanel& p = *m_panels[size_t(i)];
        if (p.Enabled && p.OnScreen && p.Left <= x && x < p.Left + p.Width)
            return i;
    }
    return -1;
}

void cVistaBar::UpdateStatus()
{
    for (int32_t i = 0; i < PanelCount(); ++i) {
        cVistaBarPanel& p = *m_panels[size_t(i)];
        if (p.PanelType != kButtonPanel)
            continue;
        // The default status is the weakest, an open menu overrides it, and a nonzero hot status
        // overrides both. That is why Action clears m_hotStatus before it opens a menu: otherwise
        // the button would look lit instead of open.
        int32_t wanted = i == m_popupIndex ? kOpenStatus : p.DefaultStatus();
        if (i == m_hotIndex && m_hotStatus != 0)
            wanted = m_hotStatus;
        // Painting only on a change lets the mouse methods call this on every move without
        // redrawing the bar.
        if (wanted != p.Status) {
            p.Status = wanted;
            p.Paint();
        }
    }
}

void cVistaBar::MouseDown(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift);
    // Kept for every button, since DblClick replays the press with it.
    m_lastButton = int16_t(Button);
    const int32_t i = Where(x, y);
    if (Button != kLeftButton)
        return;
    // The mouse takes over from the keyboard: the lit button goes out and
    // the keyboard goes back where it was.
    KeyboardLeave();
    // Set after KeyboardLeave, which clears the hot index and status when it ends keyboard use.
    m_pressedIndex = i;
    m_hotIndex = i;
    m_hotStatus = 2;
    UpdateStatus();
    if (i == -1)
        return;
    m_lastClicked = i;
    const cVistaBarPanel& p = *m_panels[size_t(i)];
    // Must stay the last step, because the menu runs a nested loop in which the bar may be
    // destroyed. Other buttons wait for the release in MouseUp.
    if (p.PanelType == kButtonPanel && p.Action == kOpenMenu)
        Action(i); // drop-down menus open on the press
}

void cVistaBar::MouseMove(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift);
    const int32_t i = Where(x, y);
    if (Button == 0) {
        // A press whose release went elsewhere (the window was minimised
        // under it, say): nothing is held now, so nothing may look pressed.
        if (m_hotStatus == 2) {
            m_pressedIndex = -1;
            m_hotIndex = m_enableHover ? i : -1;
            m_hotStatus = m_enableHover && i != -1 ? 1 : 0;
            UpdateStatus();
        }
        // The tooltip and the lit button change only when the pointer crosses to another panel, or
        // to or from empty space.
        if (i != m_hoverIndex) {
            if (m_out)
                m_out->setToolTipText(i == -1 ? QString() : m_panels[size_t(i)]->ToolTipText);
            if (m_enableHover) {
                m_hotIndex = i;
                m_hotStatus = 1;
                UpdateStatus();
            }
            m_hoverIndex = i;
        }
        // Tracking that has ended is started again by the next move without a button, so a later
        // departure is reported too.
        if (m_mt && !m_mt->Tracking())
            m_mt->StartMouseTracking();
    } else if (Button & kLeftButton) {
        // The pressed button looks pressed only while the pointer is on it.
        m_hotStatus = i == m_pressedIndex ? 2 : 0;
        // m_hotIndex still names the pressed button, so dragging off it shows its default look and
        // dragging back shows it pressed again.
        UpdateStatus();
    }
    m_lastX = x;
    m_lastY = y;
}

void cVistaBar::MouseUp(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift);
    const int32_t i = Where(x, y);
    if (Button == kLeftButton) {
        int32_t used = -1;
        // A click counts only when press and release hit the same panel. Otherwise the panel under
        // the pointer is merely lit. A drop-down button ends up here after its menu closed,
        // because Action has reset m_pressedIndex to -1.
        if (m_pressedIndex != i) {
            m_hotIndex = i;
            m_hotStatus = 1;
            UpdateStatus();
        } else if (const cVistaBarPanel* p = Panels(m_pressedIndex);
                   p && p->PanelType == kButtonPanel) {
            m_hotIndex = -1;
            m_hotStatus = 0;
            UpdateStatus();
            // Forgetting the hovered panel makes the next move count as an entry, so the button
            // lights again even if the pointer never left it.
            m_hoverIndex = -1;
            used = m_pressedIndex;
        }
        // Cleared before the panel is used: the owner's handler may run a
        // nested loop or take the bar away.
        m_pressedIndex = -1;
        if (used != -1)
            Action(used);
    } else if (Button == kMiddleButton && m_debugMode && i != -1) {
        ShowCommandText(i);
    }
}

void cVistaBar::ShowCommandText(int32_t Panel) const
{
    if (m_messageRunner)
        m_messageRunner(m_panels[size_t(Panel)]->Command);
}

void cVistaBar::MouseLeave()
{
    // SetKeyboardIndex clears m_hoverIndex, so a leave that follows it with no hover in between
    // stops here and does not put out the button lit by the keyboard.
    if (m_hoverIndex == -1)
        return;
    if (m_out)
        m_out->setToolTipText(QString());
    m_hotIndex = -1;
    UpdateStatus();
    m_hoverIndex = -1;
}

void cVistaBar::MT_MouseLeave()
{
    MouseLeave();
}

void cVistaBar::DblClick()
{
    // A double-click stands in for the second press of two quick clicks. Replaying it as a press
    // gives the next release a pressed panel to match. The button comes from the last MouseDown,
    // the position from the last MouseMove.
    MouseDown(m_lastButton, 0, m_lastX, m_lastY);
}

QPointF cVistaBar::ScreenPoint(double x, double y) const
{
    if (!m_out)
        return QPointF(x, y);
    // Panel coordinates start inside the border, widget coordinates at its outer edge, so the
    // border is added before mapping.
    const double b = m_out->BorderWidth();
    return m_out->mapToGlobal(QPointF(x + b, y + b));
}

void cVistaBar::Action(int32_t Panel)
{
    cVistaBarPanel* p = Panels(Panel);
    if (!p || !p->Enabled)
        return;
    m_lastClicked = Panel;
    const double bottom = (m_out ? m_out->ScaleHeight() : 0) - kMenuAboveBottom;
    switch (p->Action) {
    case kRaiseCommand:
        // The handler may do anything, including destroying the bar, so no member is used after
        // the signal.
        emit Command(p->Command);
        break;
    case kOpenMenu: {
        // Left or Right in an open menu closes it and lights the neighbour,
        // whose own menu opens at once, as along a menu bar.
        for (;;) {
            m_popupIndex = Panel;
            m_hotStatus = 0;
            if (KeyboardActive())
                SetKeyboardIndex(Panel);
            UpdateStatus();
            // A Help panel's menu is aligned by its right edge: the point starts there and later
            // moves left by the menu's width. For Left 165, Width 30 and a menu 120 wide, x goes
            // from 195 to 75 before the surface's own screen offset.
            QPoint at = ScreenPoint(p->Help ? p->Left + p->Width : p->Left, bottom).toPoint();
            QMenu* menu = p->Menu;
            if (m_beforePopupMenu)
                menu = m_beforePopupMenu(menu);
            QAction* chosen = nullptr;
            m_menuMove = 0;
            if (menu) {
                if (p->Help)
                    at.rx() -= menu->sizeHint().width();
                // The menu's nested loop can destroy the bar, so this guard is tested before any
                // member is touched again.
                const QPointer<cVistaBar> alive(this);
                m_openMenu = menu;
                m_menuByKeyboard = KeyboardActive();
                menu->installEventFilter(this);
                chosen = m_menuRunner ? m_menuRunner(menu, at) : menu->exec(at);
                if (!alive)
                    return;
                // m_openMenu turns null if the menu was destroyed while it ran, so equality shows
                // that the menu still exists.
                if (menu == m_openMenu)
                    menu->removeEventFilter(this);
                m_openMenu = nullptr;
            }
            // The menu took the press that opened it: a release arriving after
            // it closed must not use the button again.
            m_pressedIndex = -1;
            m_popupIndex = -1;
            if (KeyboardActive()) { // the button stays lit for the keyboard
                m_hotIndex = m_keyIndex;
                m_hotStatus = 1;
            }
            UpdateStatus();
            // Zero means that the menu closed without Left or Right. A chosen item then ends
            // keyboard use, while a menu closed without a choice leaves the button lit.
            if (m_menuMove == 0) {
                if (chosen && KeyboardActive())
                    KeyboardLeave();
                break;
            }
            // MenuKey only stores the direction and closes the menu; the step to the neighbour is
            // made here. This also turns a menu opened with the mouse into keyboard use.
            const int32_t next = KeyboardNeighbour(Panel, m_menuMove);
            m_menuMove = 0;
            if (m_out && !m_out->hasFocus())
                m_out->setFocus(Qt::ShortcutFocusReason);
            SetKeyboardIndex(next);
            // A neighbour without a menu is just lit and waits for a key.
            p = Panels(next);
            if (!p || p->Action != kOpenMenu)
                break;
            Panel = next;
            m_lastClicked = Panel;
        }
        break;
    }
    case kRaisePopup: {
        UpdateStatus();
        const QPointF at = ScreenPoint(p->Help ? p->Left + p->Width - 1 : p->Left, bottom);
        // Set before the signal, so an owner that resets the status inside its handler has the
        // last word.
        p->setDefaultStatus(kOpenStatus); // stays open until the owner resets it
        emit Popup(p->PopupID, at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel, p->Help);
        break;
    }
    default:
        break;
    }
}

void cVistaBar::Destroy()
{
    // Only the tracking stops; panels, surface and event filter stay as they are.
    if (m_mt)
        m_mt->DetachMouseTracking();
}

void cVistaBar::setEnableHover(bool on)
{
    m_enableHover = on;
    Paint();
}

void cVistaBar::setImgArrow(int32_t n)
{
    m_imgArrow = n;
    Paint();
}

void cVistaBar::setImgBar(int32_t n)
{
    m_imgBar = n;
    Paint();
}

int32_t cVistaBar::ImgButton(int Index) const
{
    return Index >= 0 && Index < 4 ? m_imgButton[Index] : 0;
}

void cVistaBar::setImgButton(int Index, int32_t n)
{
    if (Index < 0 || Index >= 4)
        return;
    m_imgButton[Index] = n;
    Paint();
}

void cVistaBar::setTextColor(OleColor color)
{
    m_textColor = color;
    Paint();
}

// Keyboard use.

std::vector<int32_t> cVistaBar::KeyboardOrder() const
{
    std::vector<int32_t> order;
    for (int32_t i = 0; i < PanelCount(); ++i) {
        const cVistaBarPanel& p = *m_panels[size_t(i)];
        if (p.PanelType == kButtonPanel && p.Enabled && p.Visible && p.OnScreen)
            order.push_back(i);
    }
    // Help panels are placed from the right end inwards, so index order is not screen order: of
    // two Help panels added one after the other, the second stands to the left.
    std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
        return m_panels[size_t(a)]->Left < m_panels[size_t(b)]->Left;
    });
    return order;
}

int32_t cVistaBar::KeyboardNeighbour(int32_t Panel, int step) const
{
    const std::vector<int32_t> order = KeyboardOrder();
    if (order.empty())
        return -1;
    const auto it = std::find(order.begin(), order.end(), Panel);
    // A panel that keyboard use cannot reach, say one disabled meanwhile, leads to the first
    // button.
    if (it == order.end())
        return order.front();
    const auto n = qsizetype(order.size());
    // Adding n keeps the value from going negative: with three buttons, a step of -1 from position
    // 0 gives (0 - 1 + 3) % 3 = 2, and +1 from position 2 gives 0.
    const qsizetype at = ((it - order.begin()) + step % n + n) % n; // round the ends
    return order[size_t(at)];
}

int32_t cVistaBar::FirstMenuPanel() const
{
    const std::vector<int32_t> order = KeyboardOrder();
    for (int32_t i : order) {
        if (m_panels[size_t(i)]->Action == kOpenMenu)
            return i;
    }
    return order.empty() ? -1 : order.front();
}

bool cVistaBar::IsKeyboardKey(int QtKey)
{
    // These are the keys that KeyboardKey handles; the two lists have to change together.
    switch (QtKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_F10:
        return true;
    default:
        return false;
    }
}

void cVistaBar::SetKeyboardIndex(int32_t Panel)
{
    if (Panel == m_keyIndex)
        return;
    // The one place where m_keyIndex changes, so the lit button and the KeyboardFocus signal stay
    // in step with it. The signal comes last, when the state is complete.
    m_keyIndex = Panel;
    m_hotIndex = Panel;
    m_hotStatus = Panel == -1 ? 0 : 1;
    m_hoverIndex = -1;
    UpdateStatus();
    emit KeyboardFocus(Panel);
}

void cVistaBar::KeyboardEnter(int32_t Panel)
{
    if (!m_out)
        return;
    if (Panel == -1)
        Panel = FirstMenuPanel();
    const cVistaBarPanel* p = Panels(Panel);
    if (!p)
        return;
    m_out->setFocus(Qt::ShortcutFocusReason);
    SetKeyboardIndex(Panel);
    // A menu that is already running is not joined by a second one; the button is then only lit.
    if (p->Action == kOpenMenu && !m_openMenu)
        Action(Panel);
}

void cVistaBar::KeyboardLeave()
{
    if (!KeyboardActive())
        return;
    // The index is cleared before the signal, so when the owner moves the focus in reply,
    // eventFilter no longer sees keyboard use and ignores the FocusOut.
    SetKeyboardIndex(-1);
    emit KeyboardLeft();
}

bool cVistaBar::KeyboardKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        SetKeyboardIndex(KeyboardNeighbour(m_keyIndex, key == Qt::Key_Left ? -1 : 1));
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const std::vector<int32_t> order = KeyboardOrder();
        if (!order.empty())
            SetKeyboardIndex(key == Qt::Key_Home ? order.front() : order.back());
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // Copied because KeyboardLeave resets m_keyIndex to -1 before Action needs the number.
        const int32_t panel = m_keyIndex;
        const cVistaBarPanel* p = Panels(panel);
        if (!p)
            return true;
        // A command gives the keyboard back first: its handler may run a
        // dialog, after which the user expects to be back in the list.
        if (p->Action != kOpenMenu)
            KeyboardLeave();
        Action(panel);
        return true;
    }
    case Qt::Key_Escape:
    case Qt::Key_F10:
        KeyboardLeave();
        return true;
    default:
        return false;
    }
}

bool cVistaBar::MenuKey(QMenu* menu, int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    // Right on an item with a submenu opens it, as the menu does by itself.
    if (const QAction* a = menu->activeAction(); key == Qt::Key_Right && a && a->menu())
        return false;
    // The direction must be stored before closing, since Action reads it as soon as the menu's
    // loop returns. Answering true keeps the menu from handling the key as well.
    m_menuMove = key == Qt::Key_Left ? -1 : 1;
    menu->close();
    return true;
}

bool cVistaBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_openMenu) {
        if (event->type() == QEvent::KeyPress)
            return MenuKey(m_openMenu, static_cast<QKeyEvent*>(event)->key());
        // A menu opened from the keyboard starts on its first item.
        if (event->type() == QEvent::Show && m_menuByKeyboard) {
            QMenu* menu = m_openMenu;
            for (QAction* a : menu->actions()) {
                if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                    menu->setActiveAction(a);
                    break;
                }
            }
        }
        return false;
    }
    if (watched == m_out && KeyboardActive()) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Combinations with Ctrl or Alt pass through, so they keep their usual meaning during
            // keyboard use.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            return KeyboardKey(key->key());
        }
        // Focus moved on (a click elsewhere, Tab): keyboard use ends quietly.
        // The window losing the keyboard (a notice, another program) ends it
        // too, but the focus would come back here with keys that act on the
        // list: it is given back, so it comes back where the keys go.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !m_openMenu) {
            SetKeyboardIndex(-1);
            // KeyboardLeft is queued so that the owner moves the focus after this focus change has
            // finished, not in the middle of it.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
                QMetaObject::invokeMethod(this, &cVistaBar::KeyboardLeft, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
