// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// Trims blanks (U+0020) only, at both ends: a TAB is part of the text in the
// command line, the document and the command queue alike.
inline QStringView RecortarBlancos(QStringView s)
{
    qsizetype inicio = 0, fin = s.size();
    while (inicio < fin && s.at(inicio) == u' ')
        ++inicio;
    while (fin > inicio && s.at(fin - 1) == u' ')
        --fin;
    return s.sliced(inicio, fin - inicio);
}
