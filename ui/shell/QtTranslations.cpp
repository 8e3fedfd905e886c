#include "ui/shell/QtTranslations.h"

#include "platform/Localizer.h"

namespace lumivox {

bool InstallQtTranslations(const QLocale &locale)
{
    // One set of Qt's texts for the whole program: the language kit holds
    // it, so that a language switch replaces these as well.
    return platform::Localizer::instance().InstallQtTranslations(locale);
}

} // namespace lumivox
