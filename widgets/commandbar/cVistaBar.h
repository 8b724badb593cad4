// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PictureBox.h"
#include "platform/TranslateColor.h"
#include "widgets/commandbar/cVistaBarPanel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class cMouseTrack;

// A drawing surface turned into a one-row command bar of picture-drawn panels:
// ordinary panels from the left end, Help panels from the right. Two looks:
// image set 1 (newer) and 18 (classic), pictures from the image holder frmRes.
class cVistaBar : public QObject {
    Q_OBJECT
public:
    explicit cVistaBar(QObject* parent = nullptr);
    ~cVistaBar() override;

    // ImgBase -1: no image set yet; TextColor kNoColor: keep the current one.
    void Create(PictureBox* pOut, int32_t ImgBase, OleColor TextColor);
    PictureBox* Out() const { return m_out; }
    void setOut(PictureBox* pOut);
    void InitImages(int32_t ImgBase);
    cVistaBarPanel* AddPanel(const QString& Caption, int32_t Icon, const QString& ToolTipText,
                             bool Arrow, const QString& Creator);
    void RemovePanel(int32_t Index);
    cVistaBarPanel* Panels(int32_t Index) const;
    int32_t PanelCount() const { return int32_t(m_panels.size()); }
    void Paint();
    void Refresh() { Paint(); }
    void Resize();
    int32_t Where(double x, double y) const;
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseMove(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);
    void MouseLeave();
    void DblClick();
    void Action(int32_t Panel);
    void Destroy();

    bool EnableHover() const { return m_enableHover; }
    void setEnableHover(bool on);
    int32_t ImgArrow() const { return m_imgArrow; }
    void setImgArrow(int32_t n);
    int32_t ImgBar() const { return m_imgBar; }
    void setImgBar(int32_t n);
    int32_t ImgButton(int Index) const;
    void setImgButton(int Index, int32_t n);
    OleColor TextColor() const { return m_textColor; }
    void setTextColor(OleColor color);
    int32_t LastClicked() const { return m_lastClicked; }

    // State the tests read.
    int32_t HotIndex() const { return m_hotIndex; }
    int32_t HotStatus() const { return m_hotStatus; }
    int32_t PopupIndex() const { return m_popupIndex; }
    int32_t PressedIndex() const { return m_pressedIndex; }
    int32_t HoverIndex() const { return m_hoverIndex; }
    cMouseTrack* MouseTracker() const { return m_mt.get(); }

    // Runs a drop-down menu at a screen point and returns the chosen item;
    // without one the menu runs by itself. An owner that passes every popup
    // through one door (to hold back its queued work, or to answer it in a
    // test) sets it.
    using MenuRunner = std::function<QAction*(QMenu*, const QPoint&)>;
    void setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    // Just before a drop-down menu opens the owner may hand back another menu
    // or nullptr, which shows none. A callback, not a signal, because it
    // answers: the bar uses what it returns.
    using MenuChooser = std::function<QMenu*(QMenu* Menu)>;
    void setBeforePopupMenu(MenuChooser chooser) { m_beforePopupMenu = std::move(chooser); }

    // With DebugMode on, releasing the middle button over a button shows its
    // command text. The bar shows no dialog of its own: the owner's message
    // runner does (the owner passes every modal dialog through one door);
    // without one nothing is shown.
    bool DebugMode() const { return m_debugMode; }
    void setDebugMode(bool on) { m_debugMode = on; }
    using MessageRunner = std::function<void(const QString& Text)>;
    void setMessageRunner(MessageRunner runner) { m_messageRunner = std::move(runner); }

    // Keyboard use, as in a menu bar: the surface takes the focus with one
    // button lit; Left/Right move along the buttons in screen order (also
    // from an open menu), Enter, Space, Up or Down use the lit one, Escape
    // and F10 leave. A drop-down button opens its menu as soon as it is lit
    // from an open menu or entered.
    void KeyboardEnter(int32_t Panel);
    void KeyboardLeave();
    bool KeyboardActive() const { return m_keyIndex != -1; }
    int32_t KeyboardIndex() const { return m_keyIndex; }
    // The first drop-down button in screen order, else the first button; -1 none.
    int32_t FirstMenuPanel() const;
    // The keys the bar answers while it has the keyboard.
    static bool IsKeyboardKey(int QtKey);

signals:
    void Command(const QString& Cmd);
    // Screen position in twips (1/1440 inch).
    void Popup(const QString& ID, double x, double y, bool AlignRight);
    // The bar gave the keyboard back (Escape, F10, a button used): the owner
    // puts the focus where it was.
    void KeyboardLeft();
    // The lit button of keyboard use changed (-1: keyboard use ended).
    void KeyboardFocus(int32_t Panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateStatus();
    void MT_MouseLeave();
    void ShowCommandText(int32_t Panel) const;
    QImage Picture(int32_t n) const;
    QPointF ScreenPoint(double x, double y) const;
    // The buttons that keyboard use can light, in screen order.
    std::vector<int32_t> KeyboardOrder() const;
    int32_t KeyboardNeighbour(int32_t Panel, int step) const;
    void SetKeyboardIndex(int32_t Panel);
    bool KeyboardKey(int key);
    bool MenuKey(QMenu* menu, int key);

    QPointer<PictureBox> m_out;
    int32_t m_imgBar = 0;
    int32_t m_imgButton[4] = {0, 0, 0, 0};
    int32_t m_imgArrow = 0;
    OleColor m_textColor = SysColor::WindowText;
    bool m_enableHover = true;
    std::vector<std::unique_ptr<cVistaBarPanel>> m_panels;
    int32_t m_popupIndex = -1;
    int32_t m_hotIndex = -1;
    int32_t m_hotStatus = 0;
    int32_t m_lastClicked = -1;
    int32_t m_hoverIndex = -1;
    int32_t m_pressedIndex = -1;
    int16_t m_lastButton = 0;
    double m_lastX = 0;
    double m_lastY = 0;
    double m_lastWidth = -1;
    std::unique_ptr<cMouseTrack> m_mt;
    MenuRunner m_menuRunner;
    MenuChooser m_beforePopupMenu;
    bool m_debugMode = false;
    MessageRunner m_messageRunner;
    int32_t m_keyIndex = -1;
    QPointer<QMenu> m_openMenu; // while a drop-down menu runs
    bool m_menuByKeyboard = false;
    int m_menuMove = 0; // Left (-1) or Right (+1) pressed in the open menu
};
