// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <QtCore/qnamespace.h>

// Windows virtual-key codes, the keys as Form_KeyDown is given them.
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;
inline constexpr int VK_NEXT = 34;
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_UP = 38;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_1 = 49;
inline constexpr int VK_2 = 50;
inline constexpr int VK_3 = 51;
inline constexpr int VK_N = 78;
inline constexpr int VK_W = 87;
inline constexpr int VK_APPS = 93;
inline constexpr int VK_ADD = 107;
inline constexpr int VK_SUBTRACT = 109;
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F10 = 121;

// The shift state as Form_KeyDown is given it, a set of bits.
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
// A binding that takes the key whatever the shift state.
inline constexpr int kCualquiera = -1;

// One key binding: the code and shift state that set it off, and the keys of
// the keyboard that send the code. Codigo 0: no binding.
struct Atajo {
    int Codigo = 0;
    int Mayusculas = kCualquiera;      // the exact shift state it needs, or kCualquiera
    Qt::Key TeclaQt = Qt::Key_unknown; // the key that sends the code
    Qt::Key OtraTeclaQt = Qt::Key_unknown;
    // A character that sends the code too, whichever key and shift type it.
    QStringView Caracter = {};
    // Shown after a tab in the menu items that do the same, in the names
    // Spanish keyboards print on their keys.
    QStringView EnMenu = {};

    constexpr bool Acepta(int codigo, int mayusculas) const
    {
        return Codigo == codigo && (Mayusculas == kCualquiera || Mayusculas == mayusculas);
    }
};
