// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <QStringList>

#if LAPSOR_CON_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

QFont MakeFont(const QStringList& families, qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    // Guides Qt's choice of a substitute when none of the listed families is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

QFont FontTahoma(qreal pointSize, bool bold)
{
    return MakeFont({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                     QStringLiteral("sans-serif")},
                    pointSize, bold);
}

QFont FontArial(qreal pointSize, bool bold)
{
    // Liberation Sans is metric-compatible with Arial, so text laid out for one keeps its width in
    // the other.
    return MakeFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                     QStringLiteral("sans-serif")},
                    pointSize, bold);
}

FontConfigurationWarmUp::FontConfigurationWarmUp()
{
#if LAPSOR_CON_FONTCONFIG
    // The library keeps one default configuration, set atomically: a toolkit
    // asking for it meanwhile reads its own or takes this one, never half.
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}
