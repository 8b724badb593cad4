// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cVistaBar.h"

#include <QMenu>

// The main window's three buttons, as it adds them: about at the right end,
// then "Organizar" with its menu and "Sumar tiempo" from the left.
inline void AddMainPanels(cVistaBar& bar, QMenu* mnuOrganizar)
{
    cVistaBarPanel* p = bar.AddPanel(QString(), 3, QStringLiteral("Acerca de"), false, QString());
    p->Help = true;
    p->Action = 1;
    p->Command = QStringLiteral("Info");
    p = bar.AddPanel(QStringLiteral("Organizar"), 1, QString(), true, QString());
    p->Action = 2;
    p->Menu = mnuOrganizar;
    p = bar.AddPanel(QStringLiteral("Sumar tiempo"), 2, QString(), false, QString());
    p->Action = 1;
    p->Command = QStringLiteral("Sumar");
}
