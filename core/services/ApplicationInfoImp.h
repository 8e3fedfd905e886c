#pragma once

#include "core/services/ApplicationInfoInt.h"
#include "core/object/InterfaceImp.h"

#include <mutex>

namespace lumivox {

// Lumivox's identity. Every composed value is built from the overridable
// parts, so a subclass that changes a part changes every value built
// from it; the operations marked final are fixed.
class TLumivoxApplicationInfo : public Implements<TInterfaceImp, IApplicationInfo, ILanguageInfo, IProductIdInfo, IUpdateServiceInfo> {
    LV_CLASS(TLumivoxApplicationInfo, TInterfaceImp)
public:
    QString GetCompanyName() override;
    QString GetProductName() override;
    QString GetCopyright() override;
    QString GetHomepageURL() override;
    QString GetHomepageHost() override;
    QString GetMajorVersion() override;
    QString GetVersion() override;
    QString GetBuild() override;
    QString GetFullVersion() override;
    QString GetRegistryKey() override;
    QString GetDataFolderName() override;
    QString GetHelpFileName() override;
    bool CanChangeLanguage() override;
    std::int32_t GetPresetLanguage() override;
    bool ShowMoreLanguages() override;

    QString GetProductFileName() final;
    QString GetLogoFileName() final;
    QString GetContactEMail() final;
    // The temporary root of the registered ITempDir.
    QString GetTempDir() final;
    QString GetReserved() final;
    // The prompt with "%s" replaced by the product name; any other "%"
    // stays as it is.
    QString GetLanguagePrompt() final;
    QString GetLanguageDownloadURL() final;
    QString GetLanguageDLLFolder() final;
    std::uint16_t GetProductId() final;

    // GetHomepageURL followed by "/WebServices/UpdateService.aspx" unless set.
    QString GetUpdateServiceURL() override;
    void SetUpdateServiceURL(const QString &url) override;
    QString GetPluginsPageURL() override;

private:
    std::mutex serviceLock_;
    QString updateServiceURL_;
};

// The language prompt: "%s" becomes the product name, any other "%"
// stays as it is (a translation is outside input).
QString FormatLanguagePrompt(const QString &text, const QString &productName);

// Registers a TLumivoxApplicationInfo as the IApplicationInfo singleton
// of the calling module.
void RegisterApplicationInfo();
// Unit finalisation: clears the language-info holder.
void FinalizeApplicationInfo();

} // namespace lumivox
