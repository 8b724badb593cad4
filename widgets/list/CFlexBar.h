// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TranslateColor.h"

#include <QString>
#include <array>
#include <cstdint>

class PictureBox;

// One header panel: a caption, a width, a gap after it, a bevel and an alignment.
struct CFlexBarPanel {
    QString Caption;
    double Width = 0;
    double OriginalWidth = 0; // the width given when added; the weight of a stretching panel
    int16_t Border = 0;       // 0 flat, 1 sunken, 2 raised
    int16_t Align = 0;        // 0 left, 1 right, 2 centred
    double Gap = 0;
    bool Autosize = false;
};

// A row of header panels drawn on a surface; stretching panels share the room
// left by the fixed ones. Panels are numbered 1..Panels(); at most 100.
class CFlexBar {
public:
    static constexpr int kMaxPanels = 100;

    CFlexBar();

    OleColor Bright1 = SysColor::BtnHighlight;
    OleColor Bright2 = SysColor::Light3D;
    OleColor Shadow1 = SysColor::DkShadow3D;
    OleColor Shadow2 = SysColor::BtnShadow;

    void AddPanel(const QString& Caption, double Width, int16_t Border, int16_t Align, double Gap,
                  bool Autosize);
    void Init(PictureBox* Window);
    // Any number 1..100 gives a panel; beyond the count it is blank (all zero).
    CFlexBarPanel& Panel(int32_t Index);
    const CFlexBarPanel& Panel(int32_t Index) const;
    int16_t Panels() const { return m_count; }
    void Paint();
    void RemovePanel(int32_t Index);
    void Resize(double Width = 0);
    void SetBevelWidth(int16_t Width);
    int32_t Where(double x) const;
    QString CutCaption(const QString& text, double max) const;
    PictureBox* Window() const { return m_window; }

private:
    void PaintBevel(double L, double T, double R, double B, OleColor c1, OleColor c2,
                    OleColor c3, OleColor c4);

    std::array<CFlexBarPanel, kMaxPanels + 1> m_panels{};
    int16_t m_count = 0;
    CFlexBarPanel m_outside; // what a number outside 0..100 reads and writes
    PictureBox* m_window = nullptr;
    double m_px = 1;
    double m_py = 1;
};
