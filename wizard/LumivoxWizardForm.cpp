/*
 * Runs the main window around a single menu project: it builds the actions, menu, hint line and
 * pages, and creates, loads, saves and frees the project. Menu actions lead to the document
 * methods, which use ExecuteProjectDialog when they need a file name. InitFrame passes the current
 * project to a page, and FreeDocument takes it away again before the project is destroyed. The
 * project's change callback leads back to UpdateCaption. Replacing a project therefore needs a
 * fixed order: free the old one, create the new one, then refresh caption and page.
 */
#include "wizard/LumivoxWizardForm.h"
#include "wizard/WizardLog.h"

#include "core/base/FileTools.h"
#include "core/base/Guarded.h"
#include "core/object/ModuleResources.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/services/DirManagerInt.h"
#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32List.h"
#include "project/MenuProject.h"
#include "ui/controls/InvisiblePanel.h"
#include "ui/controls/PaintBox32.h"
#include "ui/controls/PaintBox32Button.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/shell/RegistrationUpdateInt.h"
#include "ui/images/SubImageList.h"
#include "ui/dialogs/ByteNameFileDialog.h"
#include "ui/dialogs/WrappedFileDialog.h"
#include "ui/dialogs/NameOnlyIconProvider.h"
#include "ui/web/HTMLDialogs.h"
#include "wizard/LumivoxWizardExportFrame.h"
#include "wizard/LumivoxWizardProjectFrame.h"
#include "wizard/LumivoxWizardVisualizationFrame.h"
#include "wizard/WizardFormStrings.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace lumivox {

namespace S = WizardFormStrings;

namespace {

QString text(const char *source) { return S::Tr(S::FormContext, source); }

// The pictures of the page buttons and of the Info button, from the glass
// icon set: the pages in their order, then the Info button.
constexpr const char *MenuImageNames[] = {"project", "screen", "cdexport", "infoblue"};
// The position of the last entry in MenuImageNames; the three pages take 0 to 2. A page picture
// inserted before it moves this number too.
constexpr int InfoButtonImage = 3;
constexpr int MenuImageSize = 48;
// The actions' pictures, in the order their indexes below count.
constexpr const char *ActionImageNames[] = {"PAGE", "FOLDER", "DISC", "ABORT", "INFOBLUE", "QUESTIONMARK"};

// The array's length is deduced from the argument, so a list can grow without a count to maintain.
template <std::size_t N>
QStringList latin1Names(const char *const (&names)[N])
{
    QStringList list;
    for (const char *name : names) list << QString::fromLatin1(name);
    return list;
}
// The pages' own pictures (the warning sign), while a window exists.
constexpr const char *WizardIconsRoot = ":/lumivox/icons/wizard";

} // namespace

TLumivoxWizardForm *CreateLumivoxWizardForm() { return new TLumivoxWizardForm; }

TLumivoxWizardForm::TLumivoxWizardForm(QWidget *parent) : TBaseOutlookAppMainForm(parent)
{
    setObjectName(QStringLiteral("LumivoxWizardForm"));
    // Comes before the pages are made, as the export page already asks for its warning sign in its
    // constructor. The destructor takes back the same handle and root.
    RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(WizardIconsRoot));

    SubImageList1 = new TSubImageList(16, 16, this);
    SubImageList1->setObjectName(QStringLiteral("SubImageList1"));
    SubImageList1->SetImageNames(latin1Names(ActionImageNames));

    // The actions, with the shortcuts the window answers wherever the focus is.
    const auto action = [this](const char *name, int image, const QKeySequence &shortcut, void (TLumivoxWizardForm::*execute)()) {
        auto *a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        // The index counts in ActionImageNames, so a reordering there must be matched in the calls
        // below. Save and Save As share picture 2.
        if (image >= 0) a->setIcon(SubImageList1->Icon(image));
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, execute);
        // Attaching the action to the window itself makes its shortcut independent of the menu
        // that also lists it.
        addAction(a);
        return a;
    };
    NewAction = action("NewAction", 0, QKeySequence(Qt::CTRL | Qt::Key_N), &TLumivoxWizardForm::NewActionExecute);
    OpenAction = action("OpenAction", 1, QKeySequence(Qt::CTRL | Qt::Key_O), &TLumivoxWizardForm::OpenActionExecute);
    SaveAction = action("SaveAction", 2, QKeySequence(Qt::CTRL | Qt::Key_S), &TLumivoxWizardForm::SaveActionExecute);
    SaveAsAction = action("SaveAsAction", 2, QKeySequence(), &TLumivoxWizardForm::SaveAsActionExecute);
    ExitAction = action("ExitAction", 3, QKeySequence(Qt::ALT | Qt::Key_F4), &TLumivoxWizardForm::ExitActionExecute);
    AboutAction = action("AboutAction", 4, QKeySequence(), &TLumivoxWizardForm::AboutActionExecute);
    HelpAction = action("HelpAction", 5, QKeySequence(Qt::Key_F1), &TLumivoxWizardForm::HelpActionExecute);

    // The main menu, docked in the headline row.
    dxBarDockControl1 = new QWidget(HeadlinePanel);
    dxBarDockControl1->setObjectName(QStringLiteral("dxBarDockControl1"));
    MainMenu = new QMenuBar(dxBarDockControl1);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // Keeps the menu inside the headline row on platforms such as macOS, where Qt would otherwise
    // move it to the system's menu bar.
    MainMenu->setNativeMenuBar(false);
    auto *dock = new QHBoxLayout(dxBarDockControl1);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->addWidget(MainMenu);
    // Both menus start without a title; RetranslateUi sets the titles and the action texts, here
    // at the end of the construction and again on a language change.
    dxBarFile = MainMenu->addMenu(QString());
    dxBarFile->setObjectName(QStringLiteral("dxBarFile"));
    dxBarFile->addActions({NewAction, OpenAction});
    dxBarFile->addSeparator();
    dxBarFile->addActions({SaveAction, SaveAsAction});
    dxBarFile->addSeparator();
    dxBarFile->addAction(ExitAction);
    dxBarSubItem1 = MainMenu->addMenu(QString());
    dxBarSubItem1->setObjectName(QStringLiteral("dxBarSubItem1"));
    dxBarSubItem1->addAction(HelpAction);
    dxBarSubItem1->addSeparator();
    dxBarSubItem1->addAction(AboutAction);
    dxBarFile->setToolTipsVisible(true);
    dxBarSubItem1->setToolTipsVisible(true);

    // The hint line at the bottom.
    HintPanel = new QWidget(this);
    HintPanel->setObjectName(QStringLiteral("HintPanel"));
    HintLabel = new QLabel(HintPanel);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    // Hints are read as HTML, so a literal "<" or "&" in one has to be written as an entity.
    HintLabel->setTextFormat(Qt::RichText);
    auto *hint = new QHBoxLayout(HintPanel);
    hint->setContentsMargins(8, 2, 8, 2);
    hint->addWidget(HintLabel);
    if (auto *root = qobject_cast<QVBoxLayout *>(layout())) root->addWidget(HintPanel);

    // The pictures go in first, so that the indexes 0 to 3 used below have entries to refer to.
    FillMenuImages();
    AddPage(PageClassOf<TLumivoxWizardProjectFrame>(), 0);
    AddPage(PageClassOf<TLumivoxWizardVisualizationFrame>(), 1);
    AddPage(PageClassOf<TLumivoxWizardExportFrame>(), 2);
    InfoButton->SetImageIndex(InfoButtonImage);

    // Without a directory manager the folder stays empty, and ExecuteProjectDialog then sets no
    // start folder of its own.
    if (const Ref<IDirManager> dirs = TryGetDirManager()) DialogInitialDir = dirs->Dir(QStringLiteral("ProjectDir"));
    // The page about newer versions when the window closes.
    SetWebPageDialogFunction(&lumivox::ShowWebPageDialog);

    // Needs all actions, both menus and the headline controls to exist, because it writes to every
    // one of them and lays out the headline.
    RetranslateUi();
    // The window's client area is fixed; its height follows the screen.
    setFixedSize(793, height());
    AfterConstruction();
}

TLumivoxWizardForm::~TLumivoxWizardForm()
{
    BeforeDestruction();
    UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(WizardIconsRoot));
}

// Joins the six action names and the four button names from the same arrays the window draws from,
// so a picture added there is included here without further work.
QStringList TLumivoxWizardForm::StartImageNames()
{
    return latin1Names(ActionImageNames) + latin1Names(MenuImageNames);
}

// Appends one bitmap per name in the order of MenuImageNames, which is what makes the button
// indexes fit. Each bitmap gets its size before its image is fetched for painting.
void TLumivoxWizardForm::FillMenuImages()
{
    TSubImageList names(MenuImageSize, MenuImageSize);
    for (const char *name : MenuImageNames) {
        const QImage picture = names.RenderName(QString::fromLatin1(name), MenuImageSize, MenuImageSize);
        TBitmap32 *bitmap = MenuImages->Add();
        bitmap->SetSize(MenuImageSize, MenuImageSize);
        QImage target = bitmap->image();
        target.fill(Qt::transparent);
        QPainter painter(&target);
        // Source mode copies the pixels together with their alpha instead of blending them with
        // the background.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture);
    }
}

void TLumivoxWizardForm::RetranslateUi()
{
    dxBarFile->setTitle(text(S::FileMenu));
    dxBarSubItem1->setTitle(text(S::HelpMenu));
    const struct {
        QAction *action;
        const char *caption;
        const char *hint;
    } texts[] = {
        {NewAction, S::NewCaption, S::NewHint},       {OpenAction, S::OpenCaption, S::OpenHint},
        {SaveAction, S::SaveCaption, S::SaveHint},    {SaveAsAction, S::SaveAsCaption, S::SaveAsHint},
        {ExitAction, S::ExitCaption, S::ExitHint},    {AboutAction, S::AboutCaption, S::AboutHint},
        {HelpAction, S::HelpCaption, S::HelpHint},
    };
    for (const auto &t : texts) {
        t.action->setText(text(t.caption));
        t.action->setToolTip(text(t.hint));
        t.action->setStatusTip(text(t.hint));
    }
    // New menu titles change the width of the menu bar, so the headline has to be laid out again
    // after the texts are set.
    LayoutHeadline();
    UpdateCaption();
}

void TLumivoxWizardForm::changeEvent(QEvent *event)
{
    // Before the menu exists there is nothing to translate, and the pointers RetranslateUi uses
    // are still null; the constructor makes the first call itself.
    if (event->type() == QEvent::LanguageChange && dxBarFile) RetranslateUi();
    TBaseOutlookAppMainForm::changeEvent(event);
}

bool TLumivoxWizardForm::event(QEvent *event)
{
    // The application's current hint: what the mouse is over.
    if (event->type() == QEvent::StatusTip && HintLabel) {
        // An empty tip, which Qt sends when the mouse leaves a widget with a hint, clears the
        // line. Answering true ends the event here.
        HintLabel->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return TBaseOutlookAppMainForm::event(event);
}

// Places the menu at the left, centred in height, and gives the caption the space up to the first
// button. In a row 40 high, a menu of 120 by 24 sits at x 6, y 8. Its right edge is 125, as QRect
// counts inclusively, so the caption starts at 137; with the button at 600 it is 600 - 6 - 137 =
// 457 wide. The limits at 0 prevent negative positions and widths in a narrow row.
void TLumivoxWizardForm::LayoutHeadline()
{
    TBaseOutlookAppMainForm::LayoutHeadline();
    if (!dxBarDockControl1) return;
    const QRect r = HeadlinePanel->rect();
    const QSize menu = MainMenu->sizeHint();
    dxBarDockControl1->setGeometry(6, std::max(0, (r.height() - menu.height()) / 2), menu.width(), menu.height());
    const int left = dxBarDockControl1->geometry().right() + 12;
    // The update button bounds the caption only while it is visible; otherwise the caption may
    // reach as far as the options button.
    const int right = btnUpdate->isVisible() ? btnUpdate->x() : OptionsBtn->x();
    PageCaptionLabel->setGeometry(left, 0, std::max(0, right - 6 - left), r.height());
}

// --- the document protocol ---------------------------------------------------

QString TLumivoxWizardForm::UntitledFileName() { return text(S::UntitledFileName); }

// The whole string is compared, not just its last part, so a real file of that name in some
// folder, stored with its path, does not count as untitled.
bool TLumivoxWizardForm::IsUntitled(const QString &fileName) const
{
    // Exact comparison; the German name counts too, should the language
    // have changed since the project was made.
    return fileName == UntitledFileName() || fileName == QString::fromUtf8(S::UntitledFileName);
}

// Answers whether the project may be given up. Yes passes on the result of the save, so a failed
// save or a cancelled file dialog keeps the project open. No gives up the changes, and any other
// answer counts as cancel.
bool TLumivoxWizardForm::CanCloseDocument()
{
    if (!Project || !Project->GetModified()) return true;
    switch (ShowMessageBox(text(S::AskSaveChanges), QString(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return SaveDocument();
    case IDNO: return true;
    default: return false;
    }
}

// Overwrites the pointer without freeing what it held, so a previous project must have gone
// through FreeDocument first.
void TLumivoxWizardForm::CreateDocument()
{
    Project = lumivox::create<TMenuProject>();
    Project->FileName = UntitledFileName();
    UpdateCaption();
    // The callback belongs to the project and holds the window only weakly; a change reported
    // after the window is gone does nothing.
    QPointer<TLumivoxWizardForm> self(this);
    Project->SetOnChange([self](TObject *) {
        if (self) self->UpdateCaption();
    });
}

void TLumivoxWizardForm::FreeDocument()
{
    if (!Project) return;
    // The page (and its button entries) must not keep the project it goes.
    if (auto *link = dynamic_cast<IMenuProjectLink *>(CurrentPage()); link && link->GetMenuProject() == Project)
        link->SetMenuProject(nullptr);
    // The member is cleared before the object is freed, so code that runs during the destruction,
    // such as UpdateCaption through the change callback, finds no project instead of a dying one.
    TMenuProject *project = Project;
    Project = nullptr;
    project->free();
}

void TLumivoxWizardForm::ShowSaveError(const QString &fileName)
{
    ShowMessageBox(text(S::CannotSave).arg(fileName), QString(), MB_OK | MB_ICONERROR);
}

// Writes to the project's own file, or asks for a name when it is empty or still the untitled one.
// The result is true only when a file was written; CanCloseDocument relies on that.
bool TLumivoxWizardForm::SaveDocument()
{
    if (!Project) return false;
    bool saved = false;
    const QString fileName = Project->FileName;
    if (!fileName.isEmpty() && !IsUntitled(fileName)) {
        saved = Project->SaveToFile(fileName);
        // A failed save keeps the project modified and says so.
        if (!saved) ShowSaveError(fileName);
    } else {
        saved = SaveDocumentAs();
    }
    UpdateCaption();
    return saved;
}

// The project takes the new name only after the file was written, so a failed attempt leaves it
// tied to its former file. The flag is needed because the dialog function returns the chosen name
// even when writing failed.
bool TLumivoxWizardForm::SaveDocumentAs()
{
    if (!Project) return false;
    bool saved = false;
    ExecuteProjectDialog(true, [&](const QString &fileName) {
        if (!Project->SaveToFile(fileName)) {
            ShowSaveError(fileName);
            return false;
        }
        Project->FileName = fileName;
        saved = true;
        return true;
    });
    return saved;
}

// Gives up the current project without asking, so the caller has to settle unsaved changes first,
// as OpenActionExecute does. The old project is gone before the file is read; after a failure the
// window holds a new empty project, not the previous one.
bool TLumivoxWizardForm::OpenDocument(const QString &fileName)
{
    const bool loaded = guarded(lcWizardForm(), "opening a project", [&] {
        FreeDocument();
        NewDocument(false);
        return Project && Project->LoadFromFile(fileName);
    });
    if (!loaded) {
        // Nothing half-read stays, and the name stays "Unbenannt.lvm": a
        // later save must never overwrite a file that is no project.
        FreeDocument();
        CreateDocument();
        ShowMessageBox(text(S::CannotOpen).arg(fileName), QString(), MB_OK | MB_ICONERROR);
    }
    UpdateCaption();
    // Needed after success and failure alike, since the project object was replaced in both cases.
    UpdateCurrentPage();
    return loaded;
}

// Hands the project to a page through its link interface; a frame without that interface is passed
// over.
void TLumivoxWizardForm::InitFrame(QWidget *frame)
{
    TBaseOutlookAppMainForm::InitFrame(frame);
    if (auto *link = dynamic_cast<IMenuProjectLink *>(frame)) link->SetMenuProject(Project);
}

// Leaves the title untouched while no application information is available. Without a project the
// title is the product alone.
void TLumivoxWizardForm::UpdateCaption()
{
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    if (!info) return;
    const QString product = QStringLiteral("%1 %2 %3").arg(info->GetCompanyName(), info->GetProductName(), info->GetVersion());
    if (!Project) {
        setWindowTitle(product);
        return;
    }
    // All three values go into one arg call, which replaces the markers in a single pass; a file
    // name that itself contains "%1" is therefore not substituted again. The folder is left out:
    // "/p/Menu.lvm" appears as "Menu.lvm".
    setWindowTitle(QString::fromLatin1(S::CaptionFile)
                       .arg(product, QFileInfo(Project->FileName).fileName(),
                            Project->GetModified() ? QStringLiteral("*") : QString()));
}

// --- the file dialogs ------------------------------------------------------------

QString TLumivoxWizardForm::OpenDialogTitle() const { return text(S::OpenDialogTitle); }

QString TLumivoxWizardForm::SaveDialogTitle() const { return text(S::SaveDialogTitle); }

// Builds the pattern in the form Qt expects, the extension in brackets after the name: an
// extension "abc" gives a filter ending in " (*.abc)".
QString TLumivoxWizardForm::DialogFilter() const
{
    return text(S::FilterName) + QStringLiteral(" (*.") + QString::fromLatin1(S::FilterExtension) + QLatin1Char(')');
}

// The returned name says only what was chosen. It is filled in before use runs and stays filled
// when use answers false, so a caller that must know the outcome has to record it inside use.
QString TLumivoxWizardForm::ExecuteProjectDialog(bool save, const std::function<bool(const QString &)> &use)
{
    // The projects' folder is made when a dialog first needs it; where it
    // cannot be made, the dialogs open in the home folder.
    if (!DialogInitialDir.isEmpty() && !QFileInfo(DialogInitialDir).isDir() && !QDir().mkpath(DialogInitialDir))
        DialogInitialDir = IncludeTrailingPathDelimiterEx(QDir::homePath());
    // Qt's dialog alone would neither list nor answer a project whose name
    // is not UTF-8.
    TByteNameFileDialog dialog(this);
    PrepareFileDialog(dialog);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setWindowTitle(save ? SaveDialogTitle() : OpenDialogTitle());
    dialog.setNameFilter(DialogFilter());
    if (!DialogInitialDir.isEmpty()) dialog.setDirectory(DialogInitialDir);
    // Saving accepts a name that does not exist yet, while opening insists on an existing file.
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString::fromLatin1(S::FilterExtension));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Declared after the dialog it wraps, so this reference is released before the dialog is
    // destroyed.
    const Ref<IFolderManagerDialog> wrapped = WrapFileDialog(&dialog);
    QString fileName;
    // The folder history learns the folder only once the chosen name was
    // used: a folder where a save failed is no place to offer again.
    ExecuteWithFolderHistory(wrapped.get(), DialogInitialDir, [&] {
        // Save offers the project's own name in its own folder, so that
        // Enter replaces the file the user sees named; only an untitled
        // project starts where the folder history (preset just now) says.
        if (save && Project) {
            const QFileInfo current(Project->FileName);
            // The untitled name has no folder, and QFileInfo would resolve it to the working
            // directory; the test keeps the dialog from starting there. A project whose folder has
            // vanished also leaves the start folder to the history.
            if (!IsUntitled(Project->FileName) && DirectoryExistsEx(current.absolutePath()))
                dialog.setDirectory(current.absolutePath());
            dialog.selectFile(current.fileName());
        }
        // A cancelled dialog leaves the name empty, which callers take as "nothing chosen", and
        // keeps the folder out of the history.
        if (ExecFileDialog(dialog) != QDialog::Accepted) return false;
        const QStringList files = dialog.ChosenFiles();
        if (files.isEmpty()) return false;
        // A name without extension gets the default one, as the dialog does
        // for a typed name.
        fileName = files.first();
        // Only a name without any suffix is completed: "Menu" gets the default extension, while
        // "Menu.v2" already has the suffix "v2" and stays as typed.
        if (save && QFileInfo(fileName).suffix().isEmpty())
            fileName += QLatin1Char('.') + QString::fromLatin1(S::FilterExtension);
        // Opening passes no use function, and the chosen name then counts as used at once.
        return !use || use(fileName);
    });
    return fileName;
}

// --- the actions ---------------------------------------------------------------------

void TLumivoxWizardForm::NewActionExecute()
{
    NewDocument(false);
    UpdateCurrentPage();
}

void TLumivoxWizardForm::OpenActionExecute()
{
    // Asked before the dialog appears, so a user who cancels here is not made to pick a file
    // first.
    if (!CanCloseDocument()) return;
    const QString fileName = ExecuteProjectDialog(false);
    // An empty name means the dialog was cancelled; the current project then stays loaded.
    if (!fileName.isEmpty()) OpenDocument(fileName);
    UpdateCurrentPage();
}

void TLumivoxWizardForm::SaveActionExecute() { SaveDocument(); }

void TLumivoxWizardForm::SaveAsActionExecute()
{
    const bool saved = SaveDocumentAs();
    if (Project) Project->SetModified(!saved);
    UpdateCaption();
}

// Goes through QWidget::close, so the menu entry raises the same close event as the window's title
// bar.
void TLumivoxWizardForm::ExitActionExecute() { close(); }

void TLumivoxWizardForm::AboutActionExecute() { ShowAbout(); }

void TLumivoxWizardForm::HelpActionExecute() { HelpBtnClick(); }

// --- the update service ------------------------------------------------------------------

void TLumivoxWizardForm::StartUpdateService()
{
    const Ref<IRegistrationUpdate> service = GetRegistrationUpdate();
    if (!service) return;
    service->RegisterMenuItems();
    QPointer<TLumivoxWizardForm> self(this);
    // The callback is set before the check is started, so that a result cannot arrive without a
    // receiver. It holds the window weakly, because the service may call after the window is gone.
    service->SetOnUpdateAvailable([self](TObject *) {
        if (self) self->UpdateAvailable();
    });
    service->CheckForUpdates(false, false);
}

void TLumivoxWizardForm::RunUpdateCheck()
{
    if (const Ref<IRegistrationUpdate> service = GetRegistrationUpdate()) service->RunUpdateCheck(1);
}

} // namespace lumivox
