#pragma once
// The language settings where a program's start reads them: stored by a
// test before the program starts, read back after it ended.

#include "core/language/LanguageProperties.h"
#include "core/object/Object.h"
#include "platform/Registry.h"

#include <QString>
#include <cstdint>

namespace lumivox::test {

// Stores the language under key of the current hive, with the first-start
// dialog asked for or not; false when they cannot be written.
inline bool storeLanguageSettings(const QString &key, std::int32_t language, bool showDialog)
{
    TRegistry registry;
    if (!registry.OpenKey(key, true)) return false;
    OwnedPtr<TLanguageProperties> props(create<TLanguageProperties>());
    props->Language = language;
    props->ShowLanguageDialog = showDialog;
    return props->SaveToRegistry(registry, QStringLiteral("TLanguageProperties"), 0, 0);
}

// The language stored under key; 0 when none.
inline std::int32_t storedLanguageSetting(const QString &key)
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(key)) return 0;
    OwnedPtr<TLanguageProperties> props(create<TLanguageProperties>());
    return props->LoadFromRegistry(registry, QStringLiteral("TLanguageProperties"), 0, 0) ? props->Language : 0;
}

} // namespace lumivox::test
