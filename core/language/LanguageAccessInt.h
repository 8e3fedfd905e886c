#pragma once

#include "core/object/Interface.h"

#include <QString>
#include <cstdint>

namespace lumivox {

// A locale identifier: the Windows LCID the settings store (7, 1031, ...).
using LocaleIdent = std::uint32_t;

// What the program knows about its user-interface language.
struct ILanguageAccess : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-0000000001D4}"_guid;
    virtual LocaleIdent GetCurrentLocale() = 0;
    // Always true; a failure of the translation is swallowed.
    virtual bool TranslateModule(std::uintptr_t module) = 0;
    // FileName localized with the current language's abbreviation L:
    // "N.ext.L", or "N.L.ext" with langBeforeExt; with inLangFolder the
    // folder part is replaced by the language folder. No file access.
    virtual void GetLocalizedFileName(const QString &fileName, bool inLangFolder, bool langBeforeExt,
                                      QString &result) = 0;
    // As GetLocalizedFileName when that file exists (not a folder), else empty.
    virtual void FindLocalizedFileName(const QString &fileName, bool inLangFolder, bool langBeforeExt,
                                       QString &result) = 0;
    // More than one language installed.
    virtual bool HasLanguageChoice() = 0;
    // Switches the program to locale, with the busy window and a message.
    virtual void SwitchLanguage(LocaleIdent locale) = 0;
    virtual void GetModuleLanguageFolder(QString &folder) = 0;
};

} // namespace lumivox
