#pragma once

#include <QLocale>

namespace lumivox {

// Loads Qt's own texts (standard buttons, file dialogs) in the language of
// the programs, German unless another is asked for, from the translations
// the system installs with Qt (Debian: qt6-translations-l10n). A later
// call, and a language switch of the authoring program, replaces the
// language. False when no translation is installed for the language; Qt
// then speaks English.
bool InstallQtTranslations(const QLocale &locale = QLocale(QLocale::German, QLocale::Germany));

} // namespace lumivox
