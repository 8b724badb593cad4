// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallSpanishQtTranslations(QCoreApplication& app)
{
    // Owned by the application: a translator must outlive every text it gives.
    auto* translator = new QTranslator(&app);
    // Debian keeps the catalogues where Qt's build says (qt6-translations-l10n).
    if (!translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
