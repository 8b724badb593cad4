// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A grid set up on its four surfaces the way the main window sets up its timer
// list, in pixels, with the surfaces' events wired to the grid as the window
// wires them. Used by the grid's tests, its benchmark and its demo.

#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QFont>
#include <QWidget>
#include <memory>

class ListGrid {
public:
    // The window's design geometry, in pixels.
    static constexpr QRect kFrame{9, 49, 303, 135};
    static constexpr QRect kFlexBar{8, 8, 289, 17};
    static constexpr QRect kList{8, 32, 265, 97};
    static constexpr QRect kScroll{280, 32, 17, 97};

    explicit ListGrid(const QFont& font)
    {
        window = std::make_unique<QWidget>();
        window->setFont(font);
        window->resize(321, 257);
        frame = new PictureBox(window.get());
        frame->setGeometry(kFrame);
        frame->setBackColor(SysColor::Window);
        frame->setForeColor(SysColor::WindowText);
        flexBar = new PictureBox(frame);
        flexBar->setGeometry(kFlexBar);
        list = new PictureBox(frame);
        list->setGeometry(kList);
        list->setBackColor(SysColor::Window);
        list->setForeColor(SysColor::WindowText);
        scroll = new VScrollBar(frame);
        scroll->setGeometry(kScroll);

        QObject::connect(frame, &PictureBox::Resize, &grid, &cOwnerDrawnGrid::ResizeFrame);
        QObject::connect(flexBar, &PictureBox::Paint, &grid, &cOwnerDrawnGrid::PaintFlexBar);
        QObject::connect(list, &PictureBox::Paint, &grid, &cOwnerDrawnGrid::PaintList);
        QObject::connect(scroll, &VScrollBar::Change, &grid, &cOwnerDrawnGrid::ScrollChange);
        QObject::connect(scroll, &VScrollBar::Scroll, &grid, &cOwnerDrawnGrid::ScrollChange);
        QObject::connect(list, &PictureBox::MouseDown, &grid,
                         [this](int, int, double x, double y) { grid.MouseDownList(x, y); });

        grid.Init(frame, flexBar, list, scroll);
        grid.AddColum(QString(), 2, flexBar->height(), 2, false);
        grid.AddColum(QStringLiteral("Lapsor"), 0, 1, 1, true);
        grid.AddColum(QStringLiteral("Tiempo"), 1, list->TextWidth(QStringLiteral("  000:00:00  ")),
                      1, false);
        grid.AddLastColum();
        grid.AlternateColor = SysColor::Light3D;
        grid.FB.SetBevelWidth(1);
        grid.FixHeight();
    }

    std::unique_ptr<QWidget> window;
    PictureBox* frame = nullptr;
    PictureBox* flexBar = nullptr;
    PictureBox* list = nullptr;
    VScrollBar* scroll = nullptr;
    cOwnerDrawnGrid grid;
};
