/*
 * Builds the page on which a menu project's title, icon, start and info pages and startable file
 * types are edited, and keeps its controls in step with the project's TMenuConfig. Data runs both
 * ways: UpdatePage copies the configuration into the controls, while each change handler writes
 * one field back and then calls AnnounceMenuChange. The icon preview and the start page warning
 * are worked out from the configuration, not from the edits, so a handler has to store its value
 * before it refreshes them. While MenuProject is null, the handlers store and announce nothing.
 */
#include "wizard/LumivoxWizardProjectFrame.h"

#include "core/object/InterfaceFactoryInt.h"
#include "core/services/DirManagerInt.h"
#include "graphics/ScaledPicture.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "ui/controls/AlphaImage.h"
#include "ui/shell/ApplicationHelpInt.h"
#include "ui/controls/FileNameEdit.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/HeadlineLabel.h"
#include "ui/dialogs/MessageBox.h"
#include "wizard/WizardFormStrings.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace lumivox {

namespace S = WizardFormStrings;

namespace {

// Binds the lookup to this page's context; a text found only under another context would come back
// in its German source form.
QString text(const char *source) { return S::Tr(S::ProjectContext, source); }

// Hands the widget back with its own type, so that creating, naming and assigning it fit into one
// expression.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TLumivoxWizardProjectFrame::TLumivoxWizardProjectFrame(QWidget *owner) : TLumivoxWizardFrame(owner)
{
    setObjectName(QStringLiteral("LumivoxWizardProjectFrame"));
    MarkAsOwner(this);
    hllTitle = named(new THeadlineLabel(this), "hllTitle");
    hllPages = named(new THeadlineLabel(this), "hllPages");
    hllExecutables = named(new THeadlineLabel(this), "hllExecutables");
    lbTitle = named(new QLabel(this), "lbTitle");
    lbIcon = named(new QLabel(this), "lbIcon");
    lbStartPage = named(new QLabel(this), "lbStartPage");
    lbInfoPage = named(new QLabel(this), "lbInfoPage");
    lbExtensions = named(new QLabel(this), "lbExtensions");
    lbExtensionsNote = named(new QLabel(this), "lbExtensionsNote");
    lbExtensionsNote->setWordWrap(true);
    edTitle = named(new QLineEdit(this), "edTitle");
    jvfIcon = named(new TFileNameEdit(this), "jvfIcon");
    imgIcon = named(new QLabel(this), "imgIcon");
    // This size is also the one UpdateIconPreview passes on when it reads the picture, so a change
    // here changes both the frame and the scaling.
    imgIcon->setFixedSize(32, 32);
    imgIcon->setAlignment(Qt::AlignCenter);
    edStartPage = named(new QLineEdit(this), "edStartPage");
    aimgWarningStartPage = named(new TAlphaImage(this), "aimgWarningStartPage");
    aimgWarningStartPage->SetBitmapResourceName(QStringLiteral("WarningSign"));
    aimgWarningStartPage->setFixedSize(20, 20);
    edInfoPage = named(new QLineEdit(this), "edInfoPage");
    edStartableTypes = named(new QLineEdit(this), "edStartableTypes");
    cbStartNorvikas = named(new QCheckBox(this), "cbStartNorvikas");
    HTMLabel1 = named(new QLabel(this), "HTMLabel1");
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    HTMLabel1->setWordWrap(true);

    // An icon dialog without folder of its own opens in the icon folder.
    if (jvfIcon->InitialDir.trimmed().isEmpty())
        if (const Ref<IDirManager> dirs = TryGetDirManager()) jvfIcon->InitialDir = dirs->Dir(QStringLiteral("IconDir"));

    auto *grid1 = new QGridLayout;
    grid1->addWidget(lbTitle, 0, 0);
    grid1->addWidget(edTitle, 0, 1, 1, 2);
    grid1->addWidget(lbIcon, 1, 0);
    grid1->addWidget(jvfIcon, 1, 1);
    grid1->addWidget(imgIcon, 1, 2);
    auto *grid2 = new QGridLayout;
    grid2->addWidget(lbStartPage, 0, 0);
    grid2->addWidget(edStartPage, 0, 1);
    grid2->addWidget(aimgWarningStartPage, 0, 2);
    grid2->addWidget(lbInfoPage, 1, 0);
    grid2->addWidget(edInfoPage, 1, 1);
    grid2->addWidget(HTMLabel1, 2, 0, 1, 3);
    auto *grid3 = new QGridLayout;
    grid3->addWidget(lbExtensions, 0, 0);
    grid3->addWidget(edStartableTypes, 0, 1);
    grid3->addWidget(lbExtensionsNote, 1, 1);
    grid3->addWidget(cbStartNorvikas, 2, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 8);
    root->addWidget(hllTitle);
    root->addLayout(grid1);
    root->addWidget(hllPages);
    root->addLayout(grid2);
    root->addWidget(hllExecutables);
    root->addLayout(grid3);
    root->addStretch(1);

    // The constructor sets no captions of its own, so they come from here. The widgets that
    // RetranslateUi touches have to exist by now; called from a constructor, the virtual method
    // runs in this class's version.
    RetranslateUi();

    connect(edTitle, &QLineEdit::textChanged, this, &TLumivoxWizardProjectFrame::edTitleChange);
    connect(jvfIcon, &QLineEdit::textChanged, this, &TLumivoxWizardProjectFrame::jvfIconChange);
    connect(edStartPage, &QLineEdit::textChanged, this, &TLumivoxWizardProjectFrame::edStartPageChange);
    connect(edInfoPage, &QLineEdit::textChanged, this, &TLumivoxWizardProjectFrame::edInfoPageChange);
    connect(edStartableTypes, &QLineEdit::textChanged, this, &TLumivoxWizardProjectFrame::edStartableTypesChange);
    connect(cbStartNorvikas, &QCheckBox::toggled, this, &TLumivoxWizardProjectFrame::cbStartNorvikasClick);
    connect(HTMLabel1, &QLabel::linkActivated, this, &TLumivoxWizardProjectFrame::HTMLabel1LinkClick);
}

QString TLumivoxWizardProjectFrame::GetPageCaption() { return text(S::ProjectPage); }

// Replaces captions and the icon filter only. The contents of the edits belong to the project and
// stay as they are when the language changes.
void TLumivoxWizardProjectFrame::RetranslateUi()
{
    hllTitle->setText(text(S::TitleHeadline));
    hllPages->setText(text(S::PagesHeadline));
    hllExecutables->setText(text(S::ExecutablesHeadline));
    lbTitle->setText(text(S::TitleLabel));
    lbIcon->setText(text(S::IconLabel));
    lbStartPage->setText(text(S::StartPageLabel));
    lbInfoPage->setText(text(S::InfoPageLabel));
    lbExtensions->setText(text(S::ExtensionsLabel));
    lbExtensionsNote->setText(text(S::ExtensionsNote));
    cbStartNorvikas->setText(text(S::StartNorvikas));
    HTMLabel1->setText(text(S::PagesHelpLink));
    jvfIcon->Filter = text(S::IconFilter);
}

// Without a project the controls keep what they show. The two calls at the end are needed because
// the preview and the warning follow the configuration and have to be worked out anew for each
// project.
void TLumivoxWizardProjectFrame::UpdatePage()
{
    if (!MenuProject) return;
    const TMenuConfig *c = MenuProject->MenuConfig();
    SetEditTextSilently(edTitle, c->Title);
    SetEditTextSilently(jvfIcon, c->Icon);
    SetEditTextSilently(edStartPage, c->StartPage);
    SetEditTextSilently(edInfoPage, c->InfoPage);
    SetEditTextSilently(edStartableTypes, c->StartableTypes);
    SetCheckedSilently(cbStartNorvikas, c->StartNorvikas);
    UpdateIconPreview();
    UpdateStartPageWarning();
}

// Shows the icon named in the configuration, or nothing. UpdatePage leaves chosenNow false, so
// displaying a project with a refused picture raises no message; only jvfIconChange asks for one.
void TLumivoxWizardProjectFrame::UpdateIconPreview(bool chosenNow)
{
    // Cleared first, so that each early return below and a failed read leave an empty preview
    // instead of the previous icon.
    imgIcon->clear();
    if (!MenuProject) return;
    const QFileInfo icon(MenuProject->MenuConfig()->Icon);
    // The check for an existing file also covers a path that is still being typed: it ends here
    // without a message, because no read has been tried yet.
    if (MenuProject->MenuConfig()->Icon.isEmpty() || !icon.isFile()) return;
    // Read at the preview's size: a picture of large dimensions is never
    // held whole, and one beyond the picture budget is refused.
    TPictureRefusal refusal;
    const QImage image = ReadPictureScaled(icon.absoluteFilePath(), imgIcon->size(), &refusal);
    if (!image.isNull()) imgIcon->setPixmap(QPixmap::fromImage(image));
    // The user who just chose the picture learns why it shows nothing.
    if (chosenNow && refusal.Refused())
        ShowMessageBox(icon.absoluteFilePath() + QStringLiteral("\r\n\r\n") + refusal.Message(), {}, MB_ICONWARNING);
}

void TLumivoxWizardProjectFrame::UpdateStartPageWarning()
{
    // Blanks count as no start page: "  " shows the warning, "index.htm" hides it. Without a
    // project the warning shows as well.
    aimgWarningStartPage->setVisible(!MenuProject || MenuProject->MenuConfig()->StartPage.trimmed().isEmpty());
}

void TLumivoxWizardProjectFrame::edTitleChange()
{
    if (!MenuProject) return;
    MenuProject->MenuConfig()->Title = edTitle->text();
    AnnounceMenuChange();
}

// Runs on each change of the text, typed or chosen. The configuration is written before the
// preview is updated, because UpdateIconPreview reads the path from there.
void TLumivoxWizardProjectFrame::jvfIconChange()
{
    if (!MenuProject) return;
    // An emptied edit means no icon, not the current folder.
    const QString name = jvfIcon->text();
    // A relative name is resolved against the current folder: "menu.ico" typed while that is
    // C:/Menus is stored as "C:/Menus/menu.ico". The edit itself keeps the text as entered.
    MenuProject->MenuConfig()->Icon = name.isEmpty() ? QString() : QFileInfo(name).absoluteFilePath();
    AnnounceMenuChange();
    UpdateIconPreview(true);
}

// The text is stored untrimmed; only the warning's test ignores surrounding blanks.
void TLumivoxWizardProjectFrame::edStartPageChange()
{
    if (!MenuProject) return;
    MenuProject->MenuConfig()->StartPage = edStartPage->text();
    AnnounceMenuChange();
    UpdateStartPageWarning();
}

void TLumivoxWizardProjectFrame::edInfoPageChange()
{
    if (!MenuProject) return;
    MenuProject->MenuConfig()->InfoPage = edInfoPage->text();
    AnnounceMenuChange();
}

// The list is stored as one string, exactly as typed; separators and blanks are neither checked
// nor tidied here.
void TLumivoxWizardProjectFrame::edStartableTypesChange()
{
    if (!MenuProject) return;
    MenuProject->MenuConfig()->StartableTypes = edStartableTypes->text();
    AnnounceMenuChange();
}

void TLumivoxWizardProjectFrame::cbStartNorvikasClick()
{
    if (!MenuProject) return;
    MenuProject->MenuConfig()->StartNorvikas = cbStartNorvikas->isChecked();
    AnnounceMenuChange();
}

// The slot takes no argument, so the link's own target plays no part: any link in the label opens
// the topic PagesHelpTopic. If no IHelpFile is to be had, the click does nothing.
void TLumivoxWizardProjectFrame::HTMLabel1LinkClick()
{
    if (const Ref<IHelpFile> help = tryGetInterface<IHelpFile>())
        help->ShowHelpTopic(this, QString::fromLatin1(S::PagesHelpTopic), QString());
}

} // namespace lumivox
