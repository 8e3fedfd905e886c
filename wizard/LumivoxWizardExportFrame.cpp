/*
 * Builds the export page and keeps its controls in step with the project's main configuration.
 * UpdatePage carries values from the configuration to the controls; the change handlers carry them
 * back, announce the change and refresh the warning sign concerned. The start button runs an
 * export on the same project and then shows what its error counter gathered. The handlers return
 * or skip their write while the page has no project.
 */
#include "wizard/LumivoxWizardExportFrame.h"

#include "project/MainConfig.h"
#include "project/MenuProject.h"
#include "ui/controls/AlphaImage.h"
#include "ui/dialogs/ErrorSummaryDialog.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/HeadlineLabel.h"
#include "ui/dialogs/VETDirectoryEdit.h"
#include "wizard/LumivoxExportWizard.h"
#include "wizard/WizardFormStrings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumivox {

namespace S = WizardFormStrings;

namespace {

QString text(const char *source) { return S::Tr(S::ExportContext, source); }

// Names a widget and hands the same pointer back with its own type, so that creating, naming and
// storing a control fit in one statement.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

TAlphaImage *warningSign(QWidget *parent, const char *name)
{
    auto *image = named(new TAlphaImage(parent), name);
    image->SetBitmapResourceName(QStringLiteral("WarningSign"));
    image->setFixedSize(20, 20);
    return image;
}

// Ends a folder with exactly one added slash where it has none: "/a/out" becomes "/a/out/", while
// "/a/out/" stays as it is. An empty folder stays empty, because a lone "/" would name the root
// instead of "no folder chosen".
QString withSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

} // namespace

TLumivoxWizardExportFrame::TLumivoxWizardExportFrame(QWidget *owner)
    : TLumivoxWizardFrame(owner), ErrorsExport(make<TErrorCounterImp>())
{
    setObjectName(QStringLiteral("LumivoxWizardExportFrame"));
    MarkAsOwner(this);
    hllDestination = named(new THeadlineLabel(this), "hllDestination");
    hllOptions = named(new THeadlineLabel(this), "hllOptions");
    hllExport = named(new THeadlineLabel(this), "hllExport");
    vetDestinationFolder = named(new TVETDirectoryEdit(this), "vetDestinationFolder");
    // The chooser may make the folder the user names.
    vetDestinationFolder->Options = TVETDirectoryDialogOption::doPerformCreate | TVETDirectoryDialogOption::doPromt;
    aImgWarningDestinationFolder = warningSign(this, "aImgWarningDestinationFolder");
    cbCopyNorvikaPlayer = named(new QCheckBox(this), "cbCopyNorvikaPlayer");
    aImgWarningCopyNorvikaPlayer = warningSign(this, "aImgWarningCopyNorvikaPlayer");
    cbStartAfterExport = named(new QCheckBox(this), "cbStartAfterExport");
    btnStartExport = named(new QPushButton(this), "btnStartExport");

    auto *destination = new QGridLayout;
    destination->addWidget(vetDestinationFolder, 0, 0);
    destination->addWidget(aImgWarningDestinationFolder, 0, 1);
    auto *options = new QGridLayout;
    options->addWidget(cbCopyNorvikaPlayer, 0, 0);
    options->addWidget(aImgWarningCopyNorvikaPlayer, 0, 1);
    options->addWidget(cbStartAfterExport, 1, 0);
    options->setColumnStretch(2, 1);
    auto *exportRow = new QHBoxLayout;
    exportRow->addWidget(btnStartExport);
    exportRow->addStretch(1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 8);
    root->addWidget(hllDestination);
    root->addLayout(destination);
    root->addWidget(hllOptions);
    root->addLayout(options);
    root->addWidget(hllExport);
    root->addLayout(exportRow);
    root->addStretch(1);

    RetranslateUi();

    // Connected only after the controls are built and have their texts, so nothing in the
    // construction can reach a handler.
    connect(vetDestinationFolder, &QLineEdit::textChanged, this,
            &TLumivoxWizardExportFrame::vetDestinationFolderChange);
    connect(cbCopyNorvikaPlayer, &QCheckBox::toggled, this, &TLumivoxWizardExportFrame::cbCopyNorvikaPlayerClick);
    connect(cbStartAfterExport, &QCheckBox::toggled, this, &TLumivoxWizardExportFrame::cbStartAfterExportClick);
    connect(btnStartExport, &QPushButton::clicked, this, &TLumivoxWizardExportFrame::btnStartExportClick);
}

TLumivoxWizardExportFrame::~TLumivoxWizardExportFrame() = default;

QString TLumivoxWizardExportFrame::GetPageCaption() { return text(S::ExportPage); }

void TLumivoxWizardExportFrame::RetranslateUi()
{
    hllDestination->setText(text(S::DestinationHeadline));
    hllOptions->setText(text(S::OptionsHeadline));
    hllExport->setText(text(S::ExportHeadline));
    cbCopyNorvikaPlayer->setText(text(S::CopyPlayer));
    cbStartAfterExport->setText(text(S::StartAfterExport));
    btnStartExport->setText(text(S::StartExport));
}

// Fills the page from the configuration. The setters are the silent ones, since a normal one would
// run the change handlers and mark the project as modified merely by showing it. Without a project
// the controls keep what they show.
void TLumivoxWizardExportFrame::UpdatePage()
{
    TLumivoxWizardFrame::UpdatePage();
    if (!MenuProject) return;
    const TMainConfig *c = MenuProject->MainConfig();
    SetCheckedSilently(cbCopyNorvikaPlayer, c->CopyPlayer);
    UpdatePlayerWarning();
    SetCheckedSilently(cbStartAfterExport, c->StartAfterExport);
    // A relative folder is shown resolved against the working directory: with "/home/w" current,
    // "out" appears as "/home/w/out/". An empty one must skip this step, because QDir would turn
    // it into the working directory itself. Only the display changes; the configuration keeps its
    // value.
    const QString shown = c->DestinationFolder.isEmpty() ? QString() : withSlash(QDir(c->DestinationFolder).absolutePath());
    if (vetDestinationFolder->text() != shown) vetDestinationFolder->SetDirectorySilently(shown);
    UpdateFolderWarning();
}

// Judges the text in the edit, not the configuration, so it also works without a project. The sign
// shows for an empty text, a missing path and a path that names a file.
void TLumivoxWizardExportFrame::UpdateFolderWarning()
{
    const QString folder = vetDestinationFolder->text();
    aImgWarningDestinationFolder->setVisible(folder.isEmpty() || !QFileInfo(folder).isDir());
}

void TLumivoxWizardExportFrame::UpdatePlayerWarning()
{
    // The order of the tests matters: the project pointer is checked before it is used, and the
    // player is looked for only when it is to be copied.
    aImgWarningCopyNorvikaPlayer->setVisible(MenuProject && MenuProject->MainConfig()->CopyPlayer
                                             && FindPlayerFolder().isEmpty());
}

void TLumivoxWizardExportFrame::vetDestinationFolderChange()
{
    if (MenuProject) {
        // The slash is added to the stored value only; the edit's text is left alone, so the user
        // can go on typing.
        MenuProject->MainConfig()->DestinationFolder = withSlash(vetDestinationFolder->Directory());
        AnnounceMainChange();
    }
    UpdateFolderWarning();
}

void TLumivoxWizardExportFrame::cbCopyNorvikaPlayerClick()
{
    if (!MenuProject) return;
    MenuProject->MainConfig()->CopyPlayer = cbCopyNorvikaPlayer->isChecked();
    AnnounceMainChange();
    // Has to follow the write above, because the warning is decided from the configuration and not
    // from the check box.
    UpdatePlayerWarning();
}

void TLumivoxWizardExportFrame::cbStartAfterExportClick()
{
    if (!MenuProject) return;
    MenuProject->MainConfig()->StartAfterExport = cbStartAfterExport->isChecked();
    AnnounceMainChange();
}

void TLumivoxWizardExportFrame::btnStartExportClick()
{
    if (!MenuProject) return;
    {
        // The inner block ends the exporter's life before the summary opens. The counter is passed
        // as a plain pointer, and the page's own reference keeps it alive for both steps.
        TLumivoxExportWizard exporter;
        exporter.Execute(MenuProject, ErrorsExport.get());
    }
    TErrorSummaryForm::ShowErrorSummary(Ref<IErrorCounter>(static_cast<IErrorCounter *>(ErrorsExport.get())), {}, {},
                                        {}, {}, {}, window());
}

} // namespace lumivox
