// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Qt's own texts (a text box's context menu, key names, standard buttons) in
// Spanish, like every other text of the program, whatever locale the system
// runs in. Installed once on the application; false when Qt's Spanish
// catalogue is not there (the texts then stay Qt's English ones).
bool InstallSpanishQtTranslations(QCoreApplication& app);
