/*
 * Checks the application's descriptive values, the way composed values are built from their parts,
 * and the lookups that go through the interface factory. The fixture tests use the registered
 * object or swap registrations to see how it reacts. One test runs without the fixture, because it
 * needs the factory to be absent. Exception texts are compared literally, so a changed message or
 * interface id fails here.
 */
#include "core/services/ApplicationInfoImp.h"
#include "core/base/FileTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/TempDirInt.h"

#include "support/TestSupport.h"

using namespace lumivox;

namespace {

class ApplicationInfo : public test::CoreFixture {};

// Stands in for the temporary-folder provider: it returns a fixed path and records the folder and
// force flag of the last request in one string.
class TFakeTempDir : public Implements<TInterfaceImp, ITempDir> {
    LV_CLASS(TFakeTempDir, TInterfaceImp)
public:
    QString GetTempDir(const QString &subDir, bool force) override
    {
        asked = subDir + (force ? QStringLiteral("|force") : QStringLiteral("|no force"));
        return QStringLiteral("/tmp/lumivox-root/");
    }
    QString GetUniqueTempDir(const QString &, bool) override { return {}; }
    QString asked;
};

// Replaces two basic parts only, so that a composed value which ignored the virtual getters would
// show up.
class TOtherMajor : public TLumivoxApplicationInfo {
public:
    QString GetCompanyName() override { return QStringLiteral("Acme"); }
    QString GetMajorVersion() override { return QStringLiteral("3"); }
};

} // namespace

TEST_F(ApplicationInfo, ValuesOfTheRegisteredObject)
{
    Ref<IApplicationInfo> info = GetApplicationInfo();
    ASSERT_TRUE(info);
    // The build carries its own dot, so the full version is a plain joining: \"2.1\" and \".03\"
    // give \"2.1.03\".
    const std::pair<QString, QString> values[] = {
        {info->GetCompanyName(), "Velmorin"},
        {info->GetProductName(), "Lumivox"},
        {info->GetHomepageHost(), "www.velmorin.de"},
        {info->GetHomepageURL(), "http://www.velmorin.de"},
        {info->GetMajorVersion(), "2"},
        {info->GetVersion(), "2.1"},
        {info->GetBuild(), ".03"},
        {info->GetFullVersion(), "2.1.03"},
        {info->GetProductFileName(), "Lumivox"},
        {info->GetRegistryKey(), "\\Software\\Velmorin\\Lumivox\\2.x\\"},
        {info->GetDataFolderName(), "Velmorin/Lumivox/"},
        {info->GetHelpFileName(), "Lumivox_de.html"},
        {info->GetLogoFileName(), "Lumivox.jpg"},
        {info->GetContactEMail(), "support@velmorin.de"},
        {info->GetReserved(), ""},
    };
    for (const auto &[got, want] : values) EXPECT_EQ(got, want);
    EXPECT_TRUE(info->GetCopyright().contains(QStringLiteral("Velmorin")));

    // The language and product id interfaces are reached by querying the same object, not by
    // separate lookups.
    Ref<ILanguageInfo> lang = query<ILanguageInfo>(info);
    ASSERT_TRUE(lang);
    EXPECT_EQ(lang->GetPresetLanguage(), 0);
    EXPECT_TRUE(lang->CanChangeLanguage());
    EXPECT_TRUE(lang->ShowMoreLanguages());
    EXPECT_EQ(lang->GetLanguageDownloadURL(), QString());
    EXPECT_EQ(lang->GetLanguageDLLFolder(), QStringLiteral("Velmorin/Lumivox/LangDLL/"));
    EXPECT_EQ(lang->GetLanguagePrompt(),
              QStringLiteral("Bitte wählen Sie die Sprache aus, in der Sie das Programm benutzen möchten."));
    Ref<IProductIdInfo> product = query<IProductIdInfo>(info);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->GetProductId(), 901);
}

TEST_F(ApplicationInfo, ComposedValuesFollowTheOverriddenParts)
{
    // Made directly and not registered. Major version \"3\" turns \"2.1\" into \"3.1\" and the
    // key's \"2.x\" into \"3.x\"; the replaced company name appears in both the key and the
    // language folder.
    Ref<TOtherMajor> info = make<TOtherMajor>();
    EXPECT_EQ(info->GetVersion(), QStringLiteral("3.1"));
    EXPECT_EQ(info->GetFullVersion(), QStringLiteral("3.1.03"));
    EXPECT_EQ(info->GetRegistryKey(), QStringLiteral("\\Software\\Acme\\Lumivox\\3.x\\"));
    EXPECT_EQ(info->GetLanguageDLLFolder(), QStringLiteral("Acme/Lumivox/LangDLL/"));
}

TEST_F(ApplicationInfo, LanguagePromptPlacesOnlyTheProductName)
{
    struct Case {
        const char *text, *expected;
    };
    // Each %s is replaced, even when it occurs twice. Other percent signs, %d, %1 and %% must come
    // through unchanged, which a printf-style call or QString::arg would not ensure.
    const Case cases[] = {
        {"Sprache für %s wählen", "Sprache für Lumivox wählen"},
        {"%s: 100% sicher, %d %1 %%", "Lumivox: 100% sicher, %d %1 %%"},
        {"ohne Platzhalter", "ohne Platzhalter"},
        {"%s und %s", "Lumivox und Lumivox"},
    };
    // The texts hold umlauts in UTF-8, so they are converted explicitly.
    for (const Case &c : cases)
        EXPECT_EQ(FormatLanguagePrompt(QString::fromUtf8(c.text), QStringLiteral("Lumivox")),
                  QString::fromUtf8(c.expected));
}

TEST_F(ApplicationInfo, TempDirComesFromTheRegisteredProvider)
{
    Ref<IApplicationInfo> info = GetApplicationInfo();
    // The temporary-folder settings register themselves at start-up.
    EXPECT_EQ(info->GetTempDir(), GetUserTempPath());
    // The same info object is used throughout, which shows that it looks up the provider at each
    // call and does not keep an earlier one.
    GetInterfaceFactory()->Unregister(ITempDir::iid);
    try {
        info->GetTempDir();
        // Reached only if nothing was thrown; FAIL returns from the test, so the handler below
        // does not swallow it.
        FAIL() << "no provider, yet no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface konnte nicht erstellt werden. ({0189428A-29F6-4955-A30D-E004E3551D5B})"));
    }
    Ref<TFakeTempDir> temp = make<TFakeTempDir>();
    ASSERT_TRUE(GetInterfaceFactory()->RegisterSingleton(ITempDir::iid, temp, thisModuleHandle()));
    EXPECT_EQ(info->GetTempDir(), QStringLiteral("/tmp/lumivox-root/"));
    // The recorded suffix shows that the request came without the force flag.
    EXPECT_EQ(temp->asked, QStringLiteral("|no force"));
}

TEST_F(ApplicationInfo, LookupsWithoutRegistrationOrFactory)
{
    GetInterfaceFactory()->Unregister(IApplicationInfo::iid);
    // The Try form reports a missing registration as an empty reference, while the plain form
    // throws.
    EXPECT_FALSE(TryGetApplicationInfo());
    try {
        GetApplicationInfo();
        FAIL() << "no registration, yet no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface konnte nicht erstellt werden. ({D7E87652-F30D-4826-895D-1FF884551839})"));
    }
}

TEST(ApplicationInfoWithoutFactory, TryAnswersNil)
{
    // A precondition: if a factory were left over from elsewhere, the checks below would prove
    // nothing.
    ASSERT_FALSE(InterfaceFactoryAssigned());
    EXPECT_FALSE(TryGetApplicationInfo());
    EXPECT_THROW(GetApplicationInfo(), Exception);
}

TEST_F(ApplicationInfo, LanguageInfoHolder)
{
    EXPECT_FALSE(LanguageInfoAssigned());
    // The holder starts empty and is filled by hand; looking up the application info does not set
    // it.
    SetLanguageInfo(query<ILanguageInfo>(GetApplicationInfo()));
    EXPECT_TRUE(LanguageInfoAssigned());
    EXPECT_EQ(GetLanguageInfo()->GetLanguageDLLFolder(), QStringLiteral("Velmorin/Lumivox/LangDLL/"));
    // Finalising the units clears the holder.
    units_.finalize();
    EXPECT_FALSE(LanguageInfoAssigned());
    EXPECT_FALSE(GetLanguageInfo());
}
