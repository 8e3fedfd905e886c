#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <vector>

// Windows locale identifiers (LCIDs), as stored in the settings, mapped to
// the three-letter language abbreviations (DEU, ENU, ...) that name the
// language files and to QLocale.
namespace lumivox::platform {

using LocaleId = std::uint32_t;

// The primary-language part (the low 10 bits).
constexpr LocaleId PrimaryLanguage(LocaleId id) { return id & 0x3ff; }
// A neutral identifier names a language only (7 German, 9 English).
constexpr bool IsNeutralLocale(LocaleId id) { return id != 0 && id == PrimaryLanguage(id); }
// Two identifiers name the same language: equal, or one is neutral and is
// the other's primary language.
bool SameLanguage(LocaleId a, LocaleId b);

// The abbreviated language name of the locale: three letters, cut to the
// first two for a neutral locale; empty for an unknown one.
QString LocaleAbbreviation(LocaleId id);
// The identifier of a three-letter abbreviation (any letter case), or of a
// two-letter one as a neutral locale; 0 when unknown.
LocaleId LocaleFromAbbreviation(const QString &abbreviation);

// The language of the identifier (a neutral one gives its default country).
QLocale QLocaleOf(LocaleId id);
// The native name of the language ("Deutsch") and its English name ("German").
QString NativeLanguageName(LocaleId id);
QString EnglishLanguageName(LocaleId id);

// Every identifier of the table, for tests and pickers.
std::vector<LocaleId> KnownLocales();

} // namespace lumivox::platform
