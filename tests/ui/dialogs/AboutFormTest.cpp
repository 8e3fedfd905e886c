/*
 * Tests the about dialog: the texts and logo it takes from an application information object, and
 * the fade when it closes. The fixture points the home directory at a temporary folder, so a test
 * decides which logo file exists there and names it through a forwarding information object.
 * Information and clock are handed to the form before it is shown, activated or closed. Fades are
 * timed by a clock that advances on each reading, which makes the alpha steps exact and
 * independent of the machine's speed.
 */
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/ApplicationInfoImp.h"
#include "core/services/DirManagerImp.h"
#include "ui/dialogs/AboutForm.h"

#include "support/SettingsFixture.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The program's information with a logo file of the test's choice.
class TLogoInfo : public Implements<TInterfaceImp, IApplicationInfo> {
public:
    QString GetCompanyName() override { return real_->GetCompanyName(); }
    QString GetProductName() override { return real_->GetProductName(); }
    QString GetCopyright() override { return real_->GetCopyright(); }
    QString GetHomepageURL() override { return real_->GetHomepageURL(); }
    QString GetHomepageHost() override { return real_->GetHomepageHost(); }
    QString GetMajorVersion() override { return real_->GetMajorVersion(); }
    QString GetVersion() override { return real_->GetVersion(); }
    QString GetBuild() override { return real_->GetBuild(); }
    QString GetFullVersion() override { return real_->GetFullVersion(); }
    QString GetRegistryKey() override { return real_->GetRegistryKey(); }
    QString GetDataFolderName() override { return real_->GetDataFolderName(); }
    QString GetTempDir() override { return real_->GetTempDir(); }
    QString GetHelpFileName() override { return real_->GetHelpFileName(); }
    QString GetProductFileName() override { return real_->GetProductFileName(); }
    QString GetContactEMail() override { return real_->GetContactEMail(); }
    QString GetReserved() override { return real_->GetReserved(); }
    // The one answer that is not forwarded; a test sets LogoName before the form reads it.
    QString GetLogoFileName() override { return LogoName; }
    QString LogoName;

private:
    Ref<TLumivoxApplicationInfo> real_ = make<TLumivoxApplicationInfo>();
};

// A clock that moves 100 ms every time it is read.
class SteppingClock : public TickSource {
public:
    // The first reading gives 100, the second 200. Now is const in the interface, so the counter
    // has to be mutable.
    std::uint64_t Now() const override { return now_ += 100; }

private:
    mutable std::uint64_t now_ = 0;
};

class TRecordingAboutForm : public TAboutForm {
public:
    using TAboutForm::TAboutForm;
    QList<int> Alphas;

protected:
    // Notes the value and still passes it on, so the form fades as it would without the recording.
    void SetFadeAlpha(int alpha) override
    {
        Alphas << alpha;
        TAboutForm::SetFadeAlpha(alpha);
    }
};

class AboutForm : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        dirs_ = make<TDirManager>();
        // Logo names in these tests carry no path; they are found because HomeDir is the folder
        // the tests write to.
        dirs_->SetDir(QStringLiteral("HomeDir"), tmp_.path(), 0);
        GetInterfaceFactory()->RegisterSingleton(IDirManager::iid,
                                                 Ref<IInterface>(static_cast<IDirManager *>(dirs_.get())),
                                                 thisModuleHandle());
        info_ = make<TLogoInfo>();
    }
    void TearDown() override
    {
        // Unregistered before the fixture drops its own reference, so the factory no longer hands
        // out this directory manager to later tests.
        GetInterfaceFactory()->Unregister(IDirManager::iid);
        dirs_.reset();
        info_.reset();
        SettingsFixture::TearDown();
    }
    Ref<TDirManager> dirs_;
    Ref<TLogoInfo> info_;
};

} // namespace

TEST_F(AboutForm, ShowsTheApplicationInformationAndTheResampledLogo)
{
    // Twice the size expected in the form: 600 x 450 becomes 300 x 225, with the proportions kept.
    QImage logo(600, 450, QImage::Format_ARGB32);
    logo.fill(QColor(200, 30, 30));
    ASSERT_TRUE(logo.save(tmp_.path() + QStringLiteral("/logo.png")));
    info_->LogoName = QStringLiteral("logo.png");

    TAboutForm form;
    // Set before show, since showing the form fills the labels and the logo.
    form.AppInfo = Ref<IApplicationInfo>(static_cast<IApplicationInfo *>(info_.get()));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Info über ..."));
    EXPECT_EQ(form.VersionLabel->text(), QStringLiteral("Version ") + info_->GetFullVersion());
    // Guards the comparison above, which would also hold for a bare "Version " with nothing behind
    // it.
    EXPECT_FALSE(info_->GetFullVersion().isEmpty());
    EXPECT_EQ(form.ApplicationTitleLabel->text(), info_->GetCompanyName() + QLatin1Char(' ') + info_->GetProductName());
    EXPECT_EQ(form.CopyrightLabel->text(), info_->GetCopyright());
    EXPECT_EQ(form.URL->text(), info_->GetHomepageHost());
    EXPECT_EQ(form.URLTarget, info_->GetHomepageURL());
    const QPixmap shown = form.LogoImage->pixmap();
    ASSERT_EQ(shown.size(), QSize(300, 225));
    // The middle of the picture. Resampling an area of one colour must give back that same colour.
    EXPECT_EQ(shown.toImage().pixelColor(150, 112), QColor(200, 30, 30));
    form.setWindowOpacity(1.0);
    // Replaced before closing, so that a fade is timed by clock readings and not by real time.
    form.Clock = std::make_shared<SteppingClock>();
    form.reject();
}

TEST_F(AboutForm, AMissingOrDamagedLogoLeavesTheImageEmpty)
{
    QFile damaged(tmp_.path() + QStringLiteral("/broken.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture");
    // Closing writes the buffered bytes to disk before the form tries to read the file.
    damaged.close();
    // A file that does not exist, one that exists without holding a picture, and one with an
    // extension that names no picture format.
    for (const char *name : {"missing.png", "broken.png", "logo.unknown"}) {
        SCOPED_TRACE(name);
        info_->LogoName = QString::fromLatin1(name);
        TAboutForm form;
        form.AppInfo = Ref<IApplicationInfo>(static_cast<IApplicationInfo *>(info_.get()));
        // Fills the form directly, without opening a window.
        form.FormActivate();
        EXPECT_TRUE(form.LogoImage->pixmap().isNull());
        // A logo that cannot be loaded must not keep the texts from being filled in.
        EXPECT_EQ(form.VersionLabel->text(), QStringLiteral("Version ") + info_->GetFullVersion());
    }
}

TEST_F(AboutForm, UsesTheRegisteredInformationWithoutOne)
{
    // AppInfo stays unset here, so the form has to fall back on what GetApplicationInfo returns.
    TAboutForm form;
    form.FormActivate();
    const Ref<IApplicationInfo> info = GetApplicationInfo();
    EXPECT_EQ(form.VersionLabel->text(), QStringLiteral("Version ") + info->GetFullVersion());
}

TEST_F(AboutForm, ClosingFadesOutOver500Milliseconds)
{
    TRecordingAboutForm form;
    form.Clock = std::make_shared<SteppingClock>();
    form.show();
    form.OKButton->click();
    // The first reading starts the fade and each further one adds 100 ms, so after 100 ms alpha is
    // 255 * 400 / 500 = 204, and it reaches 0 at the fifth step. The list is complete as soon as
    // click returns, because the fade runs inside the click.
    EXPECT_EQ(form.Alphas, (QList<int>{204, 153, 102, 51, 0}));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}
