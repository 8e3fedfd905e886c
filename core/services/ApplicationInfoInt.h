#pragma once

#include "core/object/Interface.h"

#include <QString>
#include <cstdint>

namespace lumivox {

// The product's identity: names, versions, the registry key of its
// settings and its folders.
struct IApplicationInfo : IInterface {
    static constexpr Guid iid = "{D7E87652-F30D-4826-895D-1FF884551839}"_guid;
    virtual QString GetCompanyName() = 0;
    virtual QString GetProductName() = 0;
    virtual QString GetCopyright() = 0;
    virtual QString GetHomepageURL() = 0;
    virtual QString GetHomepageHost() = 0;
    virtual QString GetMajorVersion() = 0;
    virtual QString GetVersion() = 0;
    virtual QString GetBuild() = 0;
    virtual QString GetFullVersion() = 0;
    // Relative to a hive; begins and ends with a backslash.
    virtual QString GetRegistryKey() = 0;
    // Relative to the per-user application-data folder; ends with "/".
    virtual QString GetDataFolderName() = 0;
    virtual QString GetTempDir() = 0;
    virtual QString GetHelpFileName() = 0;
    virtual QString GetLogoFileName() = 0;
    virtual QString GetProductFileName() = 0;
    virtual QString GetContactEMail() = 0;
    virtual QString GetReserved() = 0;
};

// The language start-up policy.
struct ILanguageInfo : IInterface {
    static constexpr Guid iid = "{DC6A5D48-6D8E-4C5B-A8D5-E2A6C851A7F6}"_guid;
    // A locale identifier; 0 = none, -1 = ask with the first-start dialog.
    virtual std::int32_t GetPresetLanguage() = 0;
    virtual bool CanChangeLanguage() = 0;
    virtual QString GetLanguagePrompt() = 0;
    virtual QString GetLanguageDownloadURL() = 0;
    virtual QString GetLanguageDLLFolder() = 0;
    virtual bool ShowMoreLanguages() = 0;
};

// The product number that the update check sends.
struct IProductIdInfo : IInterface {
    static constexpr Guid iid = "{10DA4A8E-828C-48C1-BED8-C3BA8BF5BF88}"_guid;
    virtual std::uint16_t GetProductId() = 0;
};

// Where the program asks for updates and offers plug-ins. The service
// address is a setting: the maker's web host unless set otherwise.
struct IUpdateServiceInfo : IInterface {
    static constexpr Guid iid = "{6F0C2E51-8A4B-4D7E-9C31-5B2A17E0D4C8}"_guid;
    // The full address of the update service page (scheme, host, path).
    virtual QString GetUpdateServiceURL() = 0;
    // An empty address restores the default.
    virtual void SetUpdateServiceURL(const QString &url) = 0;
    // The maker's page of plug-ins for the program (no query).
    virtual QString GetPluginsPageURL() = 0;
};

// The application information registered for the calling module; raises
// the factory exception when there is none.
Ref<IApplicationInfo> GetApplicationInfo();
// Null when the factory does not exist (yet) or nothing is registered.
Ref<IApplicationInfo> TryGetApplicationInfo();

// The module's language-info holder (start-up sets it).
bool LanguageInfoAssigned();
void SetLanguageInfo(const Ref<ILanguageInfo> &info);
Ref<ILanguageInfo> GetLanguageInfo();

} // namespace lumivox
