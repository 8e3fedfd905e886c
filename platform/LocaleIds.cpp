/*
 * Answers questions about locale identifiers from one constant table. Lookups by identifier go
 * through find, which matches a full identifier exactly and a neutral one by its low 10 bits;
 * lookups by abbreviation scan the same rows. The first match wins, so the order of the rows
 * decides which country a neutral identifier gets. Unknown input yields an empty string, 0 or the
 * C locale rather than an error.
 */
#include "platform/LocaleIds.h"

namespace lumivox::platform {

namespace {
struct LocaleEntry {
    LocaleId id;
    const char *abbreviation;
    QLocale::Language language;
    QLocale::Territory territory;
};

// The default sublanguage of each language comes first: a neutral
// identifier takes the first entry of its primary language.
constexpr LocaleEntry localeTable[] = {
    {1031, "DEU", QLocale::German, QLocale::Germany},
    {2055, "DES", QLocale::German, QLocale::Switzerland},
    {3079, "DEA", QLocale::German, QLocale::Austria},
    {1033, "ENU", QLocale::English, QLocale::UnitedStates},
    {2057, "ENG", QLocale::English, QLocale::UnitedKingdom},
    {1034, "ESP", QLocale::Spanish, QLocale::Spain},
    {3082, "ESN", QLocale::Spanish, QLocale::Spain},
    {1036, "FRA", QLocale::French, QLocale::France},
    {1040, "ITA", QLocale::Italian, QLocale::Italy},
    {1038, "HUN", QLocale::Hungarian, QLocale::Hungary},
    {2070, "PTG", QLocale::Portuguese, QLocale::Portugal},
    {1046, "PTB", QLocale::Portuguese, QLocale::Brazil},
    {1043, "NLD", QLocale::Dutch, QLocale::Netherlands},
    {1045, "PLK", QLocale::Polish, QLocale::Poland},
    {1029, "CSY", QLocale::Czech, QLocale::CzechRepublic},
    {1030, "DAN", QLocale::Danish, QLocale::Denmark},
    {1053, "SVE", QLocale::Swedish, QLocale::Sweden},
    {1035, "FIN", QLocale::Finnish, QLocale::Finland},
    {1044, "NOR", QLocale::NorwegianBokmal, QLocale::Norway},
    {1049, "RUS", QLocale::Russian, QLocale::Russia},
    {1055, "TRK", QLocale::Turkish, QLocale::Turkey},
    {1032, "ELL", QLocale::Greek, QLocale::Greece},
    {1041, "JPN", QLocale::Japanese, QLocale::Japan},
    {2052, "CHS", QLocale::Chinese, QLocale::China},
    {1028, "CHT", QLocale::Chinese, QLocale::Taiwan},
};

// Answers a pointer into the static table, or null. Neutral 7 stops at 1031, because 1031 & 0x3ff
// is 7, and so gets Germany. A full identifier without a row, such as 4103, gets null although its
// low bits are 7 too; 0 does not count as neutral and gets null as well.
const LocaleEntry *find(LocaleId id)
{
    const bool neutral = IsNeutralLocale(id);
    for (const LocaleEntry &e : localeTable) {
        if (e.id == id) return &e;
        if (neutral && PrimaryLanguage(e.id) == id) return &e;
    }
    return nullptr;
}
} // namespace

// Two different full identifiers never match, even within one language: 1031 and 2055 give false,
// while 7 matches both of them. The relation is therefore not transitive.
bool SameLanguage(LocaleId a, LocaleId b)
{
    if (a == b) return true;
    if (IsNeutralLocale(a)) return PrimaryLanguage(b) == a;
    if (IsNeutralLocale(b)) return PrimaryLanguage(a) == b;
    return false;
}

QString LocaleAbbreviation(LocaleId id)
{
    const LocaleEntry *e = find(id);
    if (!e) return {};
    const QString abbreviation = QString::fromLatin1(e->abbreviation);
    return IsNeutralLocale(id) ? abbreviation.left(2) : abbreviation;
}

LocaleId LocaleFromAbbreviation(const QString &abbreviation)
{
    const QString wanted = abbreviation.trimmed().toUpper();
    if (wanted.size() == 3) {
        for (const LocaleEntry &e : localeTable)
            if (wanted == QLatin1String(e.abbreviation)) return e.id;
    } else if (wanted.size() == 2) {
        // Any row of the language will do, as they share the low 10 bits: "DE" meets 1031 first
        // and gives 7. This relies on no two languages of the table sharing their first two
        // letters.
        for (const LocaleEntry &e : localeTable)
            if (QLatin1String(e.abbreviation).startsWith(wanted)) return PrimaryLanguage(e.id);
    }
    return 0;
}

QLocale QLocaleOf(LocaleId id)
{
    const LocaleEntry *e = find(id);
    if (!e) return QLocale::c();
    return QLocale(e->language, e->territory);
}

QString NativeLanguageName(LocaleId id)
{
    const LocaleEntry *e = find(id);
    if (!e) return {};
    // Qt names English by its country ("American English"); the language is meant.
    if (e->language == QLocale::English) return QStringLiteral("English");
    QString name = QLocaleOf(id).nativeLanguageName();
    // Qt gives some names in lower case, such as "français". An empty name has no first character
    // to change.
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

QString EnglishLanguageName(LocaleId id)
{
    const LocaleEntry *e = find(id);
    if (!e) return {};
    return QLocale::languageToString(e->language);
}

std::vector<LocaleId> KnownLocales()
{
    std::vector<LocaleId> ids;
    for (const LocaleEntry &e : localeTable) ids.push_back(e.id);
    return ids;
}

} // namespace lumivox::platform
