/*
 * Drives a main window that shows one page at a time beside a bar of page buttons. The constructor
 * builds the widgets by hand; showEvent then runs AfterConstruction, which makes the document and
 * loads the settings, and the first activation restores the placement and posts the first page.
 * Page changes go through PostShowPage to a queued ShowPageMessage, which replaces the page,
 * pushes its button and fills it. Resize events reach the hand-written layouts through
 * eventFilter. BeforeDestruction releases the page and buttons, then stores the settings and frees
 * the document.
 */
#include "ui/shell/BaseOutlookAppMainForm.h"
#include "ui/UiLog.h"

#include "graphics/Bitmap32List.h"
#include "graphics/RectTools.h"
#include "platform/DesktopOpen.h"
#include "platform/Registry.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/shell/ApplicationHelpInt.h"
#include "ui/shell/FormStorage.h"
#include "ui/controls/InvisiblePanel.h"
#include "ui/shell/MainFormHookInt.h"
#include "ui/controls/NotifyHintInt.h"
#include "ui/shell/PageReleaseInt.h"
#include "ui/controls/PaintBox32.h"
#include "ui/controls/PaintBox32Button.h"
#include "ui/dialogs/ProgramOptions.h"
#include "ui/UiStrings.h"
#include "core/base/FileTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/services/DirManagerInt.h"
#include "core/services/FolderManagerInt.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace lumivox {

namespace {

QString uiText(const TableText &s) { return s.text(); }

// The help service in the interface factory: the window while it exists.
class THelpFileService : public Implements<TInterfaceImp, IHelpFile> {
public:
    explicit THelpFileService(TBaseOutlookAppMainForm *form) : form_(form) {}
    void ShowHelpContext(QWidget *caller, int contextId, const QString &fileName) override
    {
        if (form_) form_->ShowHelp(caller, contextId, fileName);
    }
    void ShowHelpTopic(QWidget *caller, const QString &topic, const QString &fileName) override
    {
        if (form_) form_->ShowHelpAtTopic(caller, topic, fileName);
    }

private:
    // The interface factory or a caller may hold the service longer than the window lives; the
    // pointer then turns null and help requests do nothing.
    QPointer<TBaseOutlookAppMainForm> form_;
};

// One function shared by the windows of this class. The local static is made on first use, so the
// function can be set before a window exists.
TBaseOutlookAppMainForm::TWebPageDialogFunction &webPageDialogFunction()
{
    static TBaseOutlookAppMainForm::TWebPageDialogFunction function;
    return function;
}

int screenHeight(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // Without a screen 768 is assumed, which selects the layout for screens higher than 600.
    return s ? s->geometry().height() : 768;
}

QString homeDir()
{
    const Ref<IDirManager> dirs = TryGetDirManager();
    return dirs ? dirs->Dir(QStringLiteral("HomeDir")) : QString();
}

// An empty directory stays empty; with a slash added it would turn into the root directory.
QString withSlash(QString dir)
{
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

} // namespace

void TBaseOutlookAppMainForm::SetWebPageDialogFunction(TWebPageDialogFunction function)
{
    webPageDialogFunction() = std::move(function);
}

// Builds the widgets but makes no document: a virtual call from here would not reach a derived
// class, so that work waits for AfterConstruction.
TBaseOutlookAppMainForm::TBaseOutlookAppMainForm(QWidget *parent)
    : QWidget(parent), menuImages_(lumivox::create<TBitmap32List>()), disabledMenuImages_(lumivox::create<TBitmap32List>())
{
    setObjectName(QStringLiteral("BaseOutlookAppMainForm"));
    // MenuImages and DisabledMenuImages are plain pointers to lists that the members menuImages_
    // and disabledMenuImages_ hold.
    MenuImages = menuImages_.get();
    DisabledMenuImages = disabledMenuImages_.get();
    resize(788, 501);
    QFont f = font();
    f.setFamily(QStringLiteral("DejaVu Sans"));
    setFont(f);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    PaintBox321 = new TPaintBox32(Panel3);
    PaintBox321->setObjectName(QStringLiteral("PaintBox321"));
    PaintBox321->setCursor(Qt::PointingHandCursor);
    auto *headerLayout = new QVBoxLayout(Panel3);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(PaintBox321);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    MenuPaintBox = new TPaintBox32(Panel1);
    MenuPaintBox->setObjectName(QStringLiteral("MenuPaintBox"));
    auto *barLayout = new QVBoxLayout(Panel1);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(MenuPaintBox);

    InfoButton = new TPaintBox32Button(this);
    InfoButton->setObjectName(QStringLiteral("InfoButton"));
    InfoButton->SetCaption(uiText(UiStrings::MainFormInfoButton));
    InfoButton->SetImageIndex(1);
    // Keeps the Info button out of group 1, which the page buttons share.
    InfoButton->GroupIndex = -1;
    InfoButton->SetFontColor(0xD8D8D8);
    InfoButton->SetHotFontColor(0xFFFFFF);
    InfoButton->SetDisabledFontColor(0x646464);
    InfoButton->HotBackgroundColor = 0x649696FFu;
    InfoButton->DisabledImagesTransparency = 0;
    InfoButton->ImagesTransparency = 220;
    InfoButton->HotImagesTransparency = 255;
    InfoButton->DownOffset = 3;
    InfoButton->GrayedDisabledImages = true;
    InfoButton->Images = MenuImages;
    InfoButton->DisabledImages = MenuImages;
    connect(InfoButton, &TPaintBox32Button::clicked, this, &TBaseOutlookAppMainForm::InfoButtonClick);

    MainParentPanel = new QWidget(this);
    MainParentPanel->setObjectName(QStringLiteral("MainParentPanel"));
    Panel4 = new QWidget(MainParentPanel);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    HeadlinePanel = new TInvisiblePanel(Panel4);
    HeadlinePanel->setObjectName(QStringLiteral("HeadlinePanel"));
    auto *headlinePanelLayout = new QVBoxLayout(Panel4);
    headlinePanelLayout->setContentsMargins(0, 0, 0, 0);
    headlinePanelLayout->addWidget(HeadlinePanel);
    Shape1 = new QWidget(HeadlinePanel);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    {
        QPalette pal = Shape1->palette();
        // The headline is filled with the highlight colour of the palette, and the caption label
        // below takes the palette's base colour as its text colour to stand out from it.
        pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
        Shape1->setPalette(pal);
    }
    PageCaptionLabel = new QLabel(HeadlinePanel);
    PageCaptionLabel->setObjectName(QStringLiteral("PageCaptionLabel"));
    {
        QFont lf(QStringLiteral("Arial"));
        lf.setBold(true);
        lf.setPixelSize(13);
        PageCaptionLabel->setFont(lf);
        QPalette pal = PageCaptionLabel->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Base));
        PageCaptionLabel->setPalette(pal);
    }
    auto makeButton = [this](const char *name, const TableText &caption) {
        auto *b = new QPushButton(uiText(caption), HeadlinePanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(94, 25);
        return b;
    };
    btnUpdate = makeButton("btnUpdate", UiStrings::MainFormUpdateButton);
    // Stays hidden until ShowUpdateBalloon has an update to announce. LayoutHeadline keeps its
    // place free meanwhile.
    btnUpdate->hide();
    OptionsBtn = makeButton("OptionsBtn", UiStrings::MainFormOptionsButton);
    HelpBtn = makeButton("HelpBtn", UiStrings::MainFormHelpButton);
    connect(HelpBtn, &QPushButton::clicked, this, &TBaseOutlookAppMainForm::HelpBtnClick);
    connect(OptionsBtn, &QPushButton::clicked, this, &TBaseOutlookAppMainForm::OptionsBtnClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TBaseOutlookAppMainForm::btnUpdateClick);

    MainPanel = new TInvisiblePanel(MainParentPanel);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    FrameBackgroundPaintBox = new TPaintBox32(MainPanel);
    FrameBackgroundPaintBox->setObjectName(QStringLiteral("FrameBackgroundPaintBox"));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Panel1);
    body->addWidget(MainParentPanel, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(Panel3);
    root->addLayout(body, 1);

    tmr_UpdateInfo = new QTimer(this);
    tmr_UpdateInfo->setObjectName(QStringLiteral("tmr_UpdateInfo"));
    tmr_UpdateInfo->setInterval(500);
    // A QTimer repeats by default, so the handler stops it first and the notice appears once per
    // start.
    connect(tmr_UpdateInfo, &QTimer::timeout, this, [this] {
        tmr_UpdateInfo->stop();
        ShowUpdateBalloon();
    });

    PaintBox321->OnPaintBuffer = [this](TPaintBox32 *box) {
        PaintMainFormHeader(*box->Buffer(), skin_, MenuPaintBox->width());
    };
    MenuPaintBox->OnPaintBuffer = [this](TPaintBox32 *box) { PaintMainFormMenuBar(*box->Buffer(), skin_); };
    FrameBackgroundPaintBox->OnPaintBuffer = [](TPaintBox32 *box) {
        box->Buffer()->Clear(Color32(clBtnFace));
    };
    // These widgets drive the layouts that no Qt layout handles: eventFilter answers a Resize of
    // one of them by placing its children or repainting. PaintBox321 also gets its click this way.
    for (QWidget *w : {static_cast<QWidget *>(PaintBox321), static_cast<QWidget *>(MenuPaintBox),
                       static_cast<QWidget *>(MainParentPanel), static_cast<QWidget *>(MainPanel),
                       static_cast<QWidget *>(HeadlinePanel), static_cast<QWidget *>(FrameBackgroundPaintBox)})
        w->installEventFilter(this);

    // The main-window hook, for modules that offer one.
    CallMainFormHook(this);
    FormCreate();
}

// Runs once, from the first showEvent or from an earlier direct call. constructed_ also tells
// BeforeDestruction that there are settings and a document to deal with.
void TBaseOutlookAppMainForm::AfterConstruction()
{
    if (constructed_) return;
    constructed_ = true;
    // The window starts with a new, untouched document and no page.
    NewDocument(false);
    LoadSettingsFromRegistry();
    UpdateCaption();
    // The Info button sits at the bottom of the bar, behind the page buttons.
    InfoButton->setParent(MenuPaintBox);
    InfoButton->SetPaintBox(MenuPaintBox);
    // setParent hides a widget in Qt, so the button must be shown again after its move into the
    // bar.
    InfoButton->show();
    buttons_->Add(InfoButton);
    LayoutMenuButtons();
}

// The last step of the constructor: makes the button list that AddPage and AfterConstruction fill,
// registers the help service and sets the sizes that depend on screen and skin.
void TBaseOutlookAppMainForm::FormCreate()
{
    firstActivation_ = true;
    buttons_.reset(lumivox::create<TPaintBox32ButtonList>());

    helpFile_ = homeDir();
    if (const Ref<IApplicationInfo> info = TryGetApplicationInfo()) helpFile_ += info->GetHelpFileName();
    helpService_ = Ref<IInterface>(static_cast<IHelpFile *>(make<THelpFileService>(this).get()));
    // The factory keeps the service until BeforeDestruction unregisters it under the same iid.
    if (const Ref<IInterfaceFactory> f = GetInterfaceFactory())
        f->RegisterSingleton(IHelpFile::iid, helpService_, thisModuleHandle());

    // On a screen of 600 or fewer lines the window takes 580, else 600. As this is the minimum
    // height too, the 501 set in the constructor does not last.
    const int height = screenHeight(this) <= 600 ? 580 : 600;
    setMinimumSize(640, height);
    resize(width(), height);

    // The skin is loaded before the bar and the band are sized, since both sizes are asked of it.
    skin_.Load(thisModuleHandle());
    Panel1->setFixedWidth(skin_.BarWidth(DesignBarWidth));
    Panel3->setFixedHeight(skin_.BandHeight(DesignBandHeight));
}

TBaseOutlookAppMainForm::~TBaseOutlookAppMainForm()
{
    BeforeDestruction();
}

// Can be called before the destructor, for example by a derived class while its own overrides
// still work; destroyed_ makes the second call from the destructor do nothing. FormActivate and
// ShowPageMessage check the same flag, so late events no longer build pages.
void TBaseOutlookAppMainForm::BeforeDestruction()
{
    if (destroyed_) return;
    destroyed_ = true;
    tmr_UpdateInfo->stop();
    const bool constructed = constructed_;
    // FormDestroy: the help service goes with the window.
    if (const Ref<IInterfaceFactory> f = GetInterfaceFactory()) f->Unregister(IHelpFile::iid);
    helpService_ = nullptr;
    // The page goes while the buttons and the document still exist, so its release code can still
    // use them.
    ReleaseCurrentPage();
    // A button deleted elsewhere has left a null pointer here, and deleting null does nothing.
    for (const QPointer<TPaintBox32Button> &b : pageButtons_) delete b.data();
    pageButtons_.clear();
    delete InfoButton;
    // LayoutMenuButtons tests this pointer, and a resize can still arrive after this point.
    InfoButton = nullptr;
    buttons_.reset();
    CallMainFormHook(nullptr);
    if (const Ref<IApplicationInfo> info = TryGetApplicationInfo(); info && constructed) {
        const TFormStorage storage(info->GetRegistryKey() + QStringLiteral("FormStorage"), QStringLiteral("MainForm\\"));
        // firstActivation_ is still set when FormActivate has not run. The stored placement was
        // then not restored, and saving now would overwrite it with the default one.
        if (!firstActivation_ && !storage.SavePlacement(this)) qCWarning(lcShell) << "window placement not stored";
    }
    // A window whose construction never finished has no settings or
    // document of its own to keep.
    if (!constructed) return;
    // Settings are saved before the document is freed, so an override of the saving step can still
    // read from it.
    SaveSettingsToRegistry();
    FreeDocument();
}

// Gets the window from the constructor and null from BeforeDestruction, so that the hook does not
// keep a dead pointer. Without a hook service nothing happens.
void TBaseOutlookAppMainForm::CallMainFormHook(QWidget *form)
{
    const Ref<IInterface> service = GetInterfaceFactory() ? GetInterfaceFactory()->TryGet(IMainFormHookService::iid)
                                                          : Ref<IInterface>();
    if (const Ref<IMainFormHook> hook = query<IMainFormHook>(service)) hook->SetMainForm(form);
}

// --- document protocol ---------------------------------------------------

void TBaseOutlookAppMainForm::NewDocument(bool showPage)
{
    // When closing is refused, the old document stays as it is and no new one is made.
    if (!CanCloseDocument()) return;
    FreeDocument();
    CreateDocument();
    // AfterConstruction passes false, as there is no page yet. Otherwise the page on show is
    // refilled from the new document.
    if (currentPage_ && showPage) UpdateCurrentPage(currentPage_);
}

bool TBaseOutlookAppMainForm::OpenDocument(const QString &) { return true; }

// Runs both when a page is created and before it is refilled; the second run just sets the same
// callbacks again. OnShowPage ends in PostShowPage, so a page that asks for another one is not
// deleted inside its own handler.
void TBaseOutlookAppMainForm::InitFrame(QWidget *frame)
{
    auto *page = qobject_cast<TBaseOutlookAppFrame *>(frame);
    if (!page) return;
    page->SetCallbacks([this] { FrameModified(); });
    page->OnShowPage = [this](QObject *sender, TPageClass pageClass) { RequestPage(sender, pageClass); };
}

void TBaseOutlookAppMainForm::ReleaseFrame(QWidget *frame)
{
    // A page offers the interface by deriving from it.
    if (auto *release = dynamic_cast<IPageRelease *>(frame)) release->ReleasePage();
}

// Buttons are matched by the address of their page class, which AddPage stored in the "PageClass"
// property. Buttons already in the wanted state are skipped and not repainted.
void TBaseOutlookAppMainForm::EnablePage(TPageClass pageClass, bool enabled)
{
    for (const QPointer<TPaintBox32Button> &b : pageButtons_) {
        if (!b || b->property("PageClass").value<quintptr>() != quintptr(pageClass)) continue;
        if (b->isEnabled() == enabled) continue;
        b->setEnabled(enabled);
        b->update();
    }
}

void TBaseOutlookAppMainForm::FrameModified() { DocumentModified(); }

void TBaseOutlookAppMainForm::RequestPage(QObject *, TPageClass pageClass) { PostShowPage(pageClass); }

void TBaseOutlookAppMainForm::ShowAbout() { ShowAboutBox(Ref<IApplicationInfo>(), this); }

void TBaseOutlookAppMainForm::UpdateCaption()
{
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    if (!info) return;
    // The form of arg with three strings replaces the markers in one pass, so a product name that
    // contains "%3" is not mistaken for a marker.
    setWindowTitle(uiText(UiStrings::MainFormCaption)
                       .arg(info->GetCompanyName(), info->GetProductName(), info->GetVersion()));
}

// --- settings --------------------------------------------------------------

void TBaseOutlookAppMainForm::SaveSettings(TRegistry &registry)
{
    // A failure ends here as a warning, so that a caller can go on to store its other settings.
    try {
        if (const Ref<IFolderManager> folders = tryGetInterface<IFolderManager>())
            if (!registry.WriteString(QStringLiteral("folders"), folders->GetStateText()))
                qCWarning(lcShell) << "folder history not stored";
    } catch (...) {
        qCWarning(lcShell) << "folder history not stored";
    }
}

void TBaseOutlookAppMainForm::LoadSettings(TRegistry &registry)
{
    try {
        const Ref<IFolderManager> folders = tryGetInterface<IFolderManager>();
        if (!folders) return;
        // A value of another type is no folder history: keep what there is.
        const RegValueType type = registry.GetDataType(QStringLiteral("folders"));
        // A number stored under this name, for example, ends the loading here and leaves the
        // folder manager's history untouched.
        if (type != REG_SZ && type != REG_EXPAND_SZ) return;
        if (!folders->SetStateText(registry.ReadString(QStringLiteral("folders"))))
            qCWarning(lcShell) << "damaged folder history ignored";
    } catch (...) {
        qCWarning(lcShell) << "folder history not loaded";
    }
}

// Called from BeforeDestruction, and so possibly from the destructor, where an escaping exception
// would end the program. Failures are therefore logged and dropped.
void TBaseOutlookAppMainForm::SaveSettingsToRegistry()
{
    try {
        const Ref<IApplicationInfo> info = TryGetApplicationInfo();
        if (!info) return;
        TRegistry reg(HKEY_CURRENT_USER);
        if (reg.OpenKey(info->GetRegistryKey(), true)) SaveSettings(reg);
    } catch (...) {
        qCWarning(lcShell) << "settings not stored";
    }
}

void TBaseOutlookAppMainForm::LoadSettingsFromRegistry()
{
    try {
        const Ref<IApplicationInfo> info = TryGetApplicationInfo();
        if (!info) return;
        TRegistry reg(HKEY_CURRENT_USER);
        // If the key cannot be opened, as when nothing was stored yet, LoadSettings is not called
        // and the defaults stay.
        if (reg.OpenKeyReadOnly(info->GetRegistryKey())) LoadSettings(reg);
    } catch (...) {
        qCWarning(lcShell) << "settings not loaded";
    }
}

// --- pages -------------------------------------------------------------------

TPaintBox32Button *TBaseOutlookAppMainForm::AddPage(TPageClass pageClass, int imageIndex)
{
    auto *b = new TPaintBox32Button(MenuPaintBox);
    b->setObjectName(QString::fromLatin1(pageClass->ClassName) + QStringLiteral("Button"));
    b->SetCaption(pageClass->GetPageCaption());
    b->SetImageIndex(imageIndex);
    b->Images = MenuImages;
    b->DisabledImages = MenuImages;
    // The same height of 79 that LayoutMenuButtons gives the page buttons.
    b->resize(b->width(), 79);
    // The address of the page class, kept as an integer. EnablePage, ShowPageMessage, FormActivate
    // and retranslateUi read it back to find the class of a button, so the name and type must
    // match there.
    b->setProperty("PageClass", QVariant::fromValue(quintptr(pageClass)));
    connect(b, &TPaintBox32Button::clicked, this, [this, pageClass] { PostShowPage(pageClass); });
    b->SetPaintBox(MenuPaintBox);
    b->DisabledImagesTransparency = 100;
    b->HotImagesTransparency = 255;
    b->ImagesTransparency = 220;
    QFont f = b->font();
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Scales the font back to its size at 96 dpi: 16 pixels at 120 dpi give 16 * 96 / 120 = 12.8,
    // rounded to 13. The lower bound of 1 is there because Qt rejects a pixel size of 0.
    f.setPixelSize(std::max(1, RoundHalfEven(QFontInfo(f).pixelSize() * 96.0 / dpi)));
    b->setFont(f);
    b->GroupIndex = 1;
    // The extra space below the button, which LayoutMenuButtons adds up: 10 on screens higher than
    // 600, else 5.
    b->setProperty("BottomMargin", screenHeight(this) > 600 ? 10 : 5);
    // Inserts behind the existing page buttons but ahead of the Info button: with two pages
    // present the third goes to index 2, and Info moves on to 3.
    buttons_->Insert(int(pageButtons_.size()), b);
    pageButtons_.push_back(b);
    b->show();
    LayoutMenuButtons();
    return b;
}

// Shows the page later, from the event loop, because the request often comes from the page that
// will be deleted. A second request for the same class is dropped while the first waits, so a
// double click builds the page once; requests for different classes run in the order they came.
void TBaseOutlookAppMainForm::PostShowPage(TPageClass pageClass)
{
    if (!pageClass || !pendingPages_.insert(pageClass).second) return;
    // With the window as context object, Qt discards the queued call if the window is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this, pageClass] {
            // Erased before the page is shown, so that the new page can itself post a request for
            // the same class.
            pendingPages_.erase(pageClass);
            ShowPageMessage(pageClass);
        },
        Qt::QueuedConnection);
}

// Builds the page anew even if it is already on show, since CreatePage releases the current one
// first. A class without a button still gets its page, with no button pushed. The page is filled
// last, when its callbacks and its button are set.
void TBaseOutlookAppMainForm::ShowPageMessage(TPageClass pageClass)
{
    if (destroyed_) return;
    TBaseOutlookAppFrame *page = CreatePage(pageClass, pageClass->GetPageCaption());
    for (const QPointer<TPaintBox32Button> &b : pageButtons_) {
        if (b && b->property("PageClass").value<quintptr>() == quintptr(pageClass)) {
            buttons_->PushButton(b);
            break;
        }
    }
    UpdateCurrentPage(page);
}

void TBaseOutlookAppMainForm::ReleaseCurrentPage()
{
    // The reference goes first, so that nothing reaches a half-freed page.
    QPointer<TBaseOutlookAppFrame> page = currentPage_;
    currentPage_ = nullptr;
    if (!page) return;
    ReleaseFrame(page);
    // The QPointer is null here if ReleaseFrame has already led to the page's deletion, and then
    // nothing is deleted twice.
    delete page.data();
}

TBaseOutlookAppFrame *TBaseOutlookAppMainForm::CreatePage(TPageClass pageClass, const QString &caption)
{
    // The old page goes before the new one is made, so the two do not work on the document at the
    // same time.
    ReleaseCurrentPage();
    TBaseOutlookAppFrame *page = pageClass->Create(this);
    // The new parent hides the page, which is why it is shown explicitly below. Raising it puts it
    // above FrameBackgroundPaintBox.
    page->setParent(MainPanel);
    page->setGeometry(MainPanel->rect());
    // Set before InitFrame and show, so that a resize or a repaint caused by them already finds
    // the page.
    currentPage_ = page;
    InitFrame(page);
    PageCaptionLabel->setText(caption);
    page->show();
    page->raise();
    return page;
}

void TBaseOutlookAppMainForm::UpdateCurrentPage(QWidget *frame)
{
    // A null frame stands for the current page; without a page nothing is updated.
    auto *page = frame ? qobject_cast<TBaseOutlookAppFrame *>(frame) : currentPage_.data();
    if (!page) return;
    InitFrame(page);
    page->UpdatePage();
}

// --- help, options, update -------------------------------------------------

QString TBaseOutlookAppMainForm::HelpFile(const QString &fileName) const
{
    if (fileName.isEmpty()) {
        const Ref<IApplicationInfo> info = TryGetApplicationInfo();
        return withSlash(homeDir()) + (info ? info->GetHelpFileName() : QString());
    }
    // A bare name is looked for in the home directory: with "/opt/app" as that directory,
    // "guide.html" becomes "/opt/app/guide.html". A name with a slash in it is taken as a path and
    // returned unchanged.
    if (!fileName.contains(QLatin1Char('/'))) return withSlash(homeDir()) + fileName;
    return fileName;
}

void TBaseOutlookAppMainForm::OpenHelp(QWidget *, const QString &anchor, const QString &fileName)
{
    // Remembers the file last asked for, even if it turns out to be missing.
    helpFile_ = HelpFile(fileName);
    if (!QFileInfo(helpFile_).isFile()) {
        qCWarning(lcShell) << "help file missing:" << helpFile_;
        return;
    }
    QUrl url = QUrl::fromLocalFile(helpFile_);
    // Tries the file with the topic as URL fragment first, so context 120 opens it at "#120". If
    // the desktop refuses that address, the fragment is removed and the plain file is tried.
    if (!anchor.isEmpty()) {
        url.setFragment(anchor);
        if (desktopOpen(url.toString())) return;
        url.setFragment(QString());
    }
    // The help without a topic, for the main window.
    if (!desktopOpen(url.toString())) qCWarning(lcShell) << "help not opened:" << helpFile_;
}

void TBaseOutlookAppMainForm::ShowHelp(QWidget *caller, int contextId, const QString &fileName)
{
    // Context 0 means no topic and gives an empty anchor.
    OpenHelp(caller, contextId ? QString::number(contextId) : QString(), fileName);
}

void TBaseOutlookAppMainForm::ShowHelpAtTopic(QWidget *caller, const QString &topic, const QString &fileName)
{
    OpenHelp(caller, topic, fileName);
}

void TBaseOutlookAppMainForm::HelpBtnClick() { OpenHelp(this, QString(), QString()); }

void TBaseOutlookAppMainForm::OptionsBtnClick()
{
    TProgramOptionsForm options(this);
    options.exec();
}

void TBaseOutlookAppMainForm::StartUpdateService() {}

void TBaseOutlookAppMainForm::RunUpdateCheck() {}

void TBaseOutlookAppMainForm::btnUpdateClick() { RunUpdateCheck(); }

// Starting a running QTimer restarts it, so several reports within its 500 ms interval lead to a
// single balloon.
void TBaseOutlookAppMainForm::UpdateAvailable() { tmr_UpdateInfo->start(); }

void TBaseOutlookAppMainForm::ShowUpdateBalloon()
{
    btnUpdate->show();
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    const QString product = info ? info->GetProductName() : QString();
    // The middle of the update button in window coordinates. With the panel at (120, 60) and the
    // button at (300, 7) in it, this is 120 + 300 + 47 = 467 across and 60 + 7 + 12 = 79 down.
    const QPoint local(MainParentPanel->x() + btnUpdate->mapTo(MainParentPanel, QPoint()).x() + btnUpdate->width() / 2,
                       MainParentPanel->y() + btnUpdate->mapTo(MainParentPanel, QPoint()).y()
                           + btnUpdate->height() / 2);
    try {
        ShowNotifyHintEx(mapToGlobal(local), uiText(UiStrings::UpdateInfoHeader),
                         uiText(UiStrings::UpdateInfoText).arg(product), 5000, true, 2);
    } catch (...) {
        qCWarning(lcShell) << "update notice not shown";
    }
}

// Answers true on both paths, so as the last condition of FormCloseQuery it does not keep the
// window open. German gets the page in the folder itself, other languages the one under "en".
bool TBaseOutlookAppMainForm::ShowUpgradePage()
{
    const QString folder = withSlash(GetProgramFolder()) + QStringLiteral("Upgrades");
    const QString page = QLocale().language() == QLocale::German ? folder + QStringLiteral("/index.html")
                                                                  : folder + QStringLiteral("/en/index.html");
    const TWebPageDialogFunction &show = webPageDialogFunction();
    if (!show) return true;
    show(page, uiText(UiStrings::UpgradePageCaption));
    return true;
}

// --- activation and closing --------------------------------------------------

void TBaseOutlookAppMainForm::FormActivate()
{
    // Both a WindowActivate event and the queued call from showEvent lead here; whichever comes
    // first does the work, and the other finds the flag cleared.
    if (!firstActivation_ || destroyed_) return;
    firstActivation_ = false;
    if (const Ref<IApplicationInfo> info = TryGetApplicationInfo()) {
        const TFormStorage storage(info->GetRegistryKey() + QStringLiteral("FormStorage"), QStringLiteral("MainForm\\"));
        storage.RestorePlacement(this);
    }
    // Opens the page that was added first. It is posted, so it is built after this handler has
    // returned and the placement has been restored.
    if (!pageButtons_.empty() && pageButtons_.front())
        PostShowPage(TPageClass(pageButtons_.front()->property("PageClass").value<quintptr>()));
    StartUpdateService();
}

bool TBaseOutlookAppMainForm::FormCloseQuery()
{
    // The order matters: a disabled window refuses at once, and the upgrade page appears only
    // after the document has agreed to close.
    return isEnabled() && CanCloseDocument() && ShowUpgradePage();
}

bool TBaseOutlookAppMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

void TBaseOutlookAppMainForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QWidget::changeEvent(event);
}

// After a language switch: the captions of the buttons, of the page buttons,
// of the page shown and of the window.
void TBaseOutlookAppMainForm::retranslateUi()
{
    InfoButton->SetCaption(uiText(UiStrings::MainFormInfoButton));
    btnUpdate->setText(uiText(UiStrings::MainFormUpdateButton));
    OptionsBtn->setText(uiText(UiStrings::MainFormOptionsButton));
    HelpBtn->setText(uiText(UiStrings::MainFormHelpButton));
    for (const auto &button : pageButtons_) {
        if (!button) continue;
        const auto pageClass = TPageClass(button->property("PageClass").value<quintptr>());
        if (!pageClass) continue;
        button->SetCaption(pageClass->GetPageCaption());
        // The page object does not know its TPageClass, so the names are compared; ClassName comes
        // from the same Qt meta-object data.
        if (currentPage_ && qstrcmp(currentPage_->metaObject()->className(), pageClass->ClassName) == 0)
            PageCaptionLabel->setText(pageClass->GetPageCaption());
    }
    // Before AfterConstruction there is no caption to renew; that method sets it in the current
    // language.
    if (constructed_) UpdateCaption();
}

void TBaseOutlookAppMainForm::showEvent(QShowEvent *event)
{
    // By now the constructors of derived classes have finished, so their overrides take part.
    // Later shows return at once from the constructed_ check.
    AfterConstruction();
    QWidget::showEvent(event);
    // Windows without a window manager may never be activated.
    if (firstActivation_) QMetaObject::invokeMethod(this, [this] { FormActivate(); }, Qt::QueuedConnection);
}

void TBaseOutlookAppMainForm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// --- layout and painting -------------------------------------------------

bool TBaseOutlookAppMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == MenuPaintBox) {
            LayoutMenuButtons();
            // The list does not exist before FormCreate or after BeforeDestruction, while resizes
            // can come at both times.
            if (buttons_) buttons_->InvalidateButtons();
        } else if (watched == MainParentPanel) {
            LayoutMainParentPanel();
        } else if (watched == MainPanel) {
            LayoutMainPanel();
        } else if (watched == HeadlinePanel) {
            LayoutHeadline();
        } else if (watched == FrameBackgroundPaintBox) {
            // A page that paints its parent's background has to be redrawn when that background
            // changes size.
            if (currentPage_ && currentPage_->ParentBackground()) currentPage_->update();
        } else if (watched == PaintBox321) {
            PaintBox321->Invalidate();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == PaintBox321) {
        auto *me = static_cast<QMouseEvent *>(event);
        // A release of the left button counts as a click if the pointer is still inside the
        // header; dragging out before letting go cancels it.
        if (me->button() == Qt::LeftButton && PaintBox321->rect().contains(me->position().toPoint())) {
            PaintBox321Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Stacks the page buttons from the top, each with its own bottom margin plus 3. With a margin of
// 10 the tops are 3, 3 + 79 + 10 + 3 = 95 and 187; with a margin of 5 the second is at 90.
void TBaseOutlookAppMainForm::LayoutMenuButtons()
{
    const int w = MenuPaintBox->width();
    int y = 3; // MenuPaintBox's Tag: the first button's top
    for (const QPointer<TPaintBox32Button> &b : pageButtons_) {
        if (!b) continue;
        b->setGeometry(3, y, std::max(0, w - 6), 79);
        y += 79 + b->property("BottomMargin").toInt() + 3;
    }
    // The Info button is placed once AfterConstruction has moved it into the bar. In a bar 500
    // high its top is 500 - 3 - 74 = 423, which leaves 3 below it.
    if (InfoButton && InfoButton->parent() == MenuPaintBox)
        InfoButton->setGeometry(3, MenuPaintBox->height() - 3 - 74, std::max(0, w - 6), 74);
}

// Places the buttons from the right edge inwards. At a width of 800 Help stands at 700, Options at
// 600 and the update button at 500, and the caption gets 500 - 16 = 484 from x = 10, ending 6
// before the button. The hidden update button keeps its space, so showing it needs no new layout.
void TBaseOutlookAppMainForm::LayoutHeadline()
{
    const QRect r = HeadlinePanel->rect();
    Shape1->setGeometry(r.adjusted(1, 1, -1, -1));
    Shape1->lower();
    const int top = (r.height() - 25) / 2;
    int x = r.width() - 6 - 94;
    HelpBtn->move(x, top);
    x -= 94 + 6;
    OptionsBtn->move(x, top);
    x -= 94 + 6;
    btnUpdate->move(x, top);
    PageCaptionLabel->setGeometry(10, 0, std::max(0, x - 16), r.height());
}

void TBaseOutlookAppMainForm::LayoutMainParentPanel()
{
    const int w = MainParentPanel->width();
    const int h = MainParentPanel->height();
    Panel4->setGeometry(0, 0, w, 38);
    // At 800 x 500 the page area starts at (4, 40) and measures 792 x 456, so 4 pixels stay free
    // at the left, right and bottom and 2 under the headline. The bounds of 0 keep a very small
    // window from giving negative sizes.
    MainPanel->setGeometry(4, 38 + 2, std::max(0, w - 8), std::max(0, h - 38 - 6));
}

// The background box and the page both fill the panel. The box is lowered each time, so that it
// stays behind the page.
void TBaseOutlookAppMainForm::LayoutMainPanel()
{
    FrameBackgroundPaintBox->setGeometry(0, 0, MainPanel->width(), MainPanel->height());
    FrameBackgroundPaintBox->lower();
    if (currentPage_) currentPage_->setGeometry(MainPanel->rect());
}

} // namespace lumivox
