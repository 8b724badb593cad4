// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/commandbar/ResIcons.h"
#include "widgets/commandbar/cVistaBar.h"

#include <QMenu>

// The main window's three buttons, as it adds them: about at the right end,
// then "Organizar" with its menu and "Sumar tiempo" from the left.
inline void AddMainPanels(cVistaBar& bar, QMenu* mnuOrganizar)
{
    cVistaBarPanel* p = bar.AddPanel(QString(), ResIcons::kAboutIcon, QStringLiteral("Acerca de"),
                                     false, QString());
    p->Help = true;
    p->Action = kRaiseCommand;
    p->Command = QStringLiteral("Info");
    p = bar.AddPanel(QStringLiteral("Organizar"), ResIcons::kOrganiseIcon, QString(), true,
                     QString());
    p->Action = kOpenMenu;
    p->Menu = mnuOrganizar;
    p = bar.AddPanel(QStringLiteral("Sumar tiempo"), ResIcons::kAddTimeIcon, QString(), false,
                     QString());
    p->Action = kRaiseCommand;
    p->Command = QStringLiteral("Sumar");
}
