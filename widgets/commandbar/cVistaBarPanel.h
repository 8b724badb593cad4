// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PictureBox.h"
#include "platform/TranslateColor.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <cstdint>

class QMenu;
class QWidget;
class cVistaBar;

// What a panel is, and what a press on a button panel does.
enum PanelKind : int32_t { kGap = 0, kButton = 1, kLabel = 2, kHosted = 3 };
enum PanelAction : int32_t { kRaiseCommand = 1, kOpenMenu = 2, kRaisePopup = 3 };

// One thing on the command bar: a button (icon, caption, drop-down arrow), a
// gap, a text label or a slot hosting another control. It measures and paints
// itself at the position the bar gives it. Pixels throughout.
class cVistaBarPanel {
public:
    cVistaBar* Bar = nullptr;
    int32_t PanelType = kButton; // a PanelKind
    QString Caption;
    OleColor TextColor = 0;
    OleColor TextShadow = 0;
    int32_t Icon = 0; // a 16 x 16 icon of the image holder (ResIcons::BarIcon); 0 none
    bool Arrow = false;
    QString ToolTipText;
    int32_t Action = kRaiseCommand; // a PanelAction
    QString Command;
    QMenu* Menu = nullptr;
    QString PopupID;
    QWidget* Control = nullptr;
    bool Help = false;
    bool Visible = true;
    bool OnScreen = false;
    bool Enabled = true;
    QString Creator;
    QString Tag;
    double Left = 0;
    double Width = 0;
    int32_t Status = 0; // 0 normal, 1 hot, 2 pressed, 3 open

    void Init(cVistaBar* pBar);
    void CalculateWidth();
    void Paint();
    void Update();
    int32_t DefaultStatus() const { return m_defaultStatus; }
    // Values outside 0..3 are ignored.
    void setDefaultStatus(int32_t NewValue);

private:
    QImage Picture(int32_t n) const;
    QImage IconPicture() const;
    double CaptionWidth() const;
    void PaintButton();
    double PrintCaption(double x, int offset);

    int32_t m_defaultStatus = 0;
    QPointer<PictureBox> m_out;
    int32_t m_imgBar = 0;
    int32_t m_imgButton[4] = {0, 0, 0, 0};
    int32_t m_imgArrow = 0;
};
