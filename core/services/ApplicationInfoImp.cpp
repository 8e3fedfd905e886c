/*
 * Supplies the product's names, versions, addresses and folders, and keeps the module's current
 * language-info object. Composed values call the virtual getters for their parts, so an override
 * of one part shows up in each value built on it. RegisterApplicationInfo puts one instance into
 * the interface factory, where GetApplicationInfo and TryGetApplicationInfo look it up. The
 * language-info holder is separate from that: it is filled through SetLanguageInfo and emptied by
 * FinalizeApplicationInfo. Two mutexes guard the only changeable state, the holder and the update
 * address.
 */
#include "core/services/ApplicationInfoImp.h"

#include "core/base/CoreStrings.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/TempDirInt.h"

#include <mutex>

namespace lumivox {

namespace {

// Guards languageInfo; the three holder functions below take it for each access.
std::mutex languageInfoLock;
Ref<ILanguageInfo> languageInfo;

} // namespace

QString TLumivoxApplicationInfo::GetCompanyName()
{
    return QStringLiteral("Velmorin");
}

QString TLumivoxApplicationInfo::GetProductName()
{
    return QStringLiteral("Lumivox");
}

QString TLumivoxApplicationInfo::GetCopyright()
{
    return QStringLiteral("Copyright © 2004-2012 Velmorin");
}

QString TLumivoxApplicationInfo::GetHomepageURL()
{
    return QStringLiteral("http://") + GetHomepageHost();
}

QString TLumivoxApplicationInfo::GetUpdateServiceURL()
{
    {
        // The lock covers only the stored address. The default is built after its release, so an
        // overridden GetHomepageURL may use the update address itself without locking this
        // non-recursive mutex twice.
        std::lock_guard guard(serviceLock_);
        if (!updateServiceURL_.isEmpty()) return updateServiceURL_;
    }
    return GetHomepageURL() + CoreStrings::UpdateServicePath.text();
}

void TLumivoxApplicationInfo::SetUpdateServiceURL(const QString &url)
{
    std::lock_guard guard(serviceLock_);
    // Stored as given; an empty address makes the getter build the default again.
    updateServiceURL_ = url;
}

QString TLumivoxApplicationInfo::GetPluginsPageURL()
{
    return GetHomepageURL() + CoreStrings::PluginsPagePath.text();
}

QString TLumivoxApplicationInfo::GetHomepageHost()
{
    return CoreStrings::HomepageHost;
}

QString TLumivoxApplicationInfo::GetMajorVersion()
{
    return QStringLiteral("2");
}

QString TLumivoxApplicationInfo::GetVersion()
{
    return GetMajorVersion() + QStringLiteral(".1");
}

QString TLumivoxApplicationInfo::GetBuild()
{
    return QStringLiteral(".03");
}

QString TLumivoxApplicationInfo::GetFullVersion()
{
    // GetBuild brings its own leading dot, so the parts join directly: "2" and ".1" give "2.1",
    // and ".03" makes it "2.1.03".
    return GetVersion() + GetBuild();
}

QString TLumivoxApplicationInfo::GetRegistryKey()
{
    // Only the major version enters the key, as "2.x", so versions 2.1 and 2.2 would share their
    // settings.
    return QStringLiteral("\\Software\\") + GetCompanyName() + QLatin1Char('\\') + GetProductFileName()
           + QLatin1Char('\\') + GetMajorVersion() + QStringLiteral(".x\\");
}

QString TLumivoxApplicationInfo::GetDataFolderName()
{
    return GetCompanyName() + QLatin1Char('/') + GetProductFileName() + QLatin1Char('/');
}

QString TLumivoxApplicationInfo::GetHelpFileName()
{
    return CoreStrings::HelpFileName;
}

bool TLumivoxApplicationInfo::CanChangeLanguage()
{
    return true;
}

std::int32_t TLumivoxApplicationInfo::GetPresetLanguage()
{
    return 0;
}

bool TLumivoxApplicationInfo::ShowMoreLanguages()
{
    return true;
}

QString TLumivoxApplicationInfo::GetProductFileName()
{
    return QStringLiteral("Lumivox");
}

QString TLumivoxApplicationInfo::GetLogoFileName()
{
    return QStringLiteral("Lumivox.jpg");
}

QString TLumivoxApplicationInfo::GetContactEMail()
{
    return QStringLiteral("support@velmorin.de");
}

QString TLumivoxApplicationInfo::GetTempDir()
{
    Ref<IInterfaceFactory> factory = GetInterfaceFactory();
    // The factory is used directly below, so its absence is turned into the interface exception
    // first.
    if (!factory) raiseInterfaceNotCreated(ITempDir::iid);
    return as<ITempDir>(factory->Get(ITempDir::iid))->GetTempDir(QString(), false);
}

QString TLumivoxApplicationInfo::GetReserved()
{
    return {};
}

QString TLumivoxApplicationInfo::GetLanguagePrompt()
{
    return FormatLanguagePrompt(CoreStrings::LanguagePrompt, GetProductName());
}

QString TLumivoxApplicationInfo::GetLanguageDownloadURL()
{
    return {};
}

QString TLumivoxApplicationInfo::GetLanguageDLLFolder()
{
    return GetDataFolderName() + QStringLiteral("LangDLL/");
}

std::uint16_t TLumivoxApplicationInfo::GetProductId()
{
    return 901;
}

QString FormatLanguagePrompt(const QString &text, const QString &productName)
{
    // QString::replace works in place, hence the copy. Every "%s" is replaced: "%s is 100% ready"
    // with the name "Demo" becomes "Demo is 100% ready".
    QString prompt = text;
    return prompt.replace(QLatin1String("%s"), productName);
}

void RegisterApplicationInfo()
{
    Ref<IInterfaceFactory> factory = GetInterfaceFactory();
    // Without a factory nothing is registered and no error is raised, so the factory has to exist
    // before this call.
    if (!factory) return;
    Ref<TLumivoxApplicationInfo> info = make<TLumivoxApplicationInfo>();
    factory->RegisterSingleton(IApplicationInfo::iid, Ref<IInterface>(info), thisModuleHandle());
}

void FinalizeApplicationInfo()
{
    SetLanguageInfo(nullptr);
}

Ref<IApplicationInfo> GetApplicationInfo()
{
    return getInterface<IApplicationInfo>();
}

Ref<IApplicationInfo> TryGetApplicationInfo()
{
    // Checked first so that a missing factory gives null instead of being asked for the interface.
    if (!InterfaceFactoryAssigned()) return {};
    return tryGetInterface<IApplicationInfo>();
}

bool LanguageInfoAssigned()
{
    std::lock_guard<std::mutex> guard(languageInfoLock);
    return bool(languageInfo);
}

void SetLanguageInfo(const Ref<ILanguageInfo> &info)
{
    // Declared outside the locked block so that the previous object is released after the mutex is
    // free. Its destructor may run here, and if it called one of the holder functions under the
    // lock, the thread would block itself.
    Ref<ILanguageInfo> old;
    {
        std::lock_guard<std::mutex> guard(languageInfoLock);
        old = std::exchange(languageInfo, info);
    }
}

Ref<ILanguageInfo> GetLanguageInfo()
{
    std::lock_guard<std::mutex> guard(languageInfoLock);
    // The returned reference is copied under the lock, so the caller's object stays alive even if
    // another thread replaces the holder's.
    return languageInfo;
}

} // namespace lumivox
