#include "menu/MainForm.h"
#include "menu/MenuLog.h"
#include "core/base/Guarded.h"

#include "menu/LumivoxURLPlugins.h"
#include "menu/MenuStrings.h"
#include "menu/PropertySheets.h"
#include "menu/SharedImageList.h"
#include "menu/StatusPanel.h"
#include "menu/URLPluginImp.h"

#include "core/services/ApplicationInfoInt.h"
#include "core/services/DirManagerInt.h"
#include "core/base/FileNameCase.h"
#include "core/base/FileTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/base/ParameterParser.h"
#include "platform/Registry.h"
#include "platform/browser/WebBrowser.h"
#include "ui/images/BarGlyphAlpha.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/images/SubImageList.h"
#include "graphics/ScaledPicture.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <array>

namespace lumivox {

namespace {

QString text(const char *s) { return QString::fromUtf8(s); }

// A name from a settings file or the command line, made absolute against
// folder; its elements are looked up as on the disc the menu was made for
// (exact name first, else the one entry that differs only in case).
QString findFile(const QString &folder, const QString &name)
{
    const QString full = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    return ResolveFileNameCase(QStringLiteral("/"), full.mid(1));
}

QString folderOf(const QString &path) { return IncludeTrailingPathDelimiterEx(QFileInfo(path).absolutePath()); }

// The toolbar looks, each one its own: raised buttons on a grey bar
// (enhanced), no frames at all on a light bar (flat), rounded buttons on
// the beige bar of Windows XP, and the blue gradient of Office 2003. The
// bar keeps its place and buttons. A disabled button's caption stays dark
// enough to be read on every one of them.
QString barStyleSheet(TBarManagerStyle style)
{
    const QString disabled = QStringLiteral("QToolButton:disabled { color: #4a4a4a; }");
    switch (style) {
    case TBarManagerStyle::Enhanced:
        return QStringLiteral("QToolBar { background: #d4d0c8; border-top: 1px solid #ffffff;"
                              " border-bottom: 1px solid #808080; }"
                              "QToolButton { color: #000000; background: #d4d0c8; padding: 2px;"
                              " border: 1px solid; border-color: #ffffff #808080 #808080 #ffffff; }"
                              "QToolButton:hover { background: #e4e0d8; }"
                              "QToolButton:pressed { border-color: #808080 #ffffff #ffffff #808080; }")
               + disabled;
    case TBarManagerStyle::Flat:
        return QStringLiteral("QToolBar { background: #ffffff; border: none; }"
                              "QToolButton { color: #000000; background: transparent; border: none; padding: 3px; }"
                              "QToolButton:hover { background: #e8e8e8; }")
               + disabled;
    case TBarManagerStyle::XP:
        return QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfaf6,"
                              " stop:1 #e3dfcc); border-bottom: 1px solid #aca899; }"
                              "QToolButton { color: #000000; border: 1px solid transparent; border-radius: 4px;"
                              " padding: 2px; }"
                              "QToolButton:hover { background: #fdf4d8; border: 1px solid #e5a33b; }")
               + disabled;
    case TBarManagerStyle::Office2003:
        return QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3effe,"
                              " stop:1 #9ebfee); border-bottom: 1px solid #6f9ddf; }"
                              "QToolButton { color: #000000; border: 1px solid transparent; padding: 2px; }"
                              "QToolButton:hover { background: #ffeec2; border: 1px solid #000080; }")
               + disabled;
    }
    return {};
}

// The sizes of the program's icon: title bar, task bar, window switcher.
constexpr std::array<int, 6> IconSizes = {16, 24, 32, 48, 64, 128};

const char *const ImageNames[] = {"ARROWLEFT", "ARROWRIGHT", "ARROWTOPRIGHT", "TOOLS", "INFOBLUE", "PRINT", "ABORT"};

} // namespace

Tfrm_Main::Tfrm_Main(QWidget *parent) : QMainWindow(parent)
{
    construct(QCoreApplication::applicationDirPath(), Parameters());
}

Tfrm_Main::Tfrm_Main(const QString &programFolder, const TParameterParser &parameters, QWidget *parent)
    : QMainWindow(parent)
{
    construct(programFolder, parameters);
}

void Tfrm_Main::construct(const QString &programFolder, const TParameterParser &parameters)
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(text(MenuStrings::MainFormCaption));
    resize(640, 480);

    // The window serves the link handlers while it exists.
    if (const Ref<IInterfaceFactory> factory = GetInterfaceFactory())
        registered_ = factory->RegisterSingleton(ILumivoxMainApplication::iid, Ref<IInterface>(this),
                                                 thisModuleHandle());
    if (const Ref<IApplicationInfo> info = TryGetApplicationInfo())
        LoadSheetsFromRegistry(GetPropertySheets().get(), info->GetRegistryKey(), HKEY_CURRENT_USER);
    NavigateCount = 0;
    DownloadCount = 0;
    DownloadStarted = false;

    createBrowser();
    FormCreate(programFolder, parameters);
}

Tfrm_Main::~Tfrm_Main()
{
    if (const Ref<IApplicationInfo> info = TryGetApplicationInfo()) {
        try {
            SaveSheetsToRegistry(GetPropertySheets().get(), info->GetRegistryKey(), HKEY_CURRENT_USER);
        } catch (...) {
            logFailure(lcMenu(), "~Tfrm_Main");
            // Settings that cannot be written are given up; the window closes.
        }
    }
    if (registered_)
        if (const Ref<IInterfaceFactory> factory = GetInterfaceFactory())
            factory->Unregister(ILumivoxMainApplication::iid);
    // The browser goes first: none of its events may reach a half-destroyed window.
    delete WebBrowser;
    WebBrowser = nullptr;
    if (MenuProject) MenuProject->free();
    MenuProject = nullptr;
}

void Tfrm_Main::createBrowser()
{
    WebBrowser = TWebBrowser::Create(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    setCentralWidget(WebBrowser);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel = new TStatusPanel(StatusBar);
    StatusBar->addWidget(StatusPanel, 1);
    setStatusBar(StatusBar);
    StatusBar->hide();

    const auto action = [this](const char *name, const char *caption, int image) {
        auto *a = new QAction(text(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        if (image >= 0) actionImages_.emplace_back(a, image);
        return a;
    };
    ExitAction = action("ExitAction", MenuStrings::ExitCaption, 6);
    PrevAction = action("PrevAction", MenuStrings::PrevCaption, 0);
    NextAction = action("NextAction", MenuStrings::NextCaption, 1);
    AbortAction = action("AbortAction", MenuStrings::AbortCaption, -1);
    HomeAction = action("HomeAction", MenuStrings::HomeCaption, 2);
    AboutAction = action("AboutAction", MenuStrings::AboutCaption, 4);
    OptionsAction = action("OptionsAction", MenuStrings::OptionsCaption, 3);
    PrintAction = action("PrintAction", MenuStrings::PrintCaption, 5);
    PrintAction->setToolTip(text(MenuStrings::PrintHint));
    PrintAction->setStatusTip(text(MenuStrings::PrintHint));

    connect(ExitAction, &QAction::triggered, this, &QWidget::close);
    connect(PrevAction, &QAction::triggered, WebBrowser, &TWebBrowser::GoBack);
    connect(NextAction, &QAction::triggered, WebBrowser, &TWebBrowser::GoForward);
    connect(AbortAction, &QAction::triggered, WebBrowser, &TWebBrowser::Stop);
    connect(HomeAction, &QAction::triggered, this, [this] { NavigateToPage(MenuProject->MenuConfig()->StartPage); });
    connect(AboutAction, &QAction::triggered, this, [this] { NavigateToPage(MenuProject->MenuConfig()->InfoPage); });
    // The options have no page of their own: plug-ins would bring them.
    connect(PrintAction, &QAction::triggered, WebBrowser, &TWebBrowser::PrintWithDialog);
    addAction(AbortAction);

    // Offered just before beforeNavigate: whether it is the main frame's.
    connect(
        WebBrowser, &TWebBrowser::navigationRequested, this,
        [this](const TNavigationRequest &request, bool *) { mainFrameRequest_ = request.mainFrame && !request.newWindow; },
        Qt::DirectConnection);
    connect(WebBrowser, &TWebBrowser::beforeNavigate, this, &Tfrm_Main::WebBrowserBeforeNavigate2,
            Qt::DirectConnection);
    connect(WebBrowser, &TWebBrowser::navigateComplete, this, &Tfrm_Main::WebBrowserNavigateComplete2);
    connect(WebBrowser, &TWebBrowser::documentComplete, this, &Tfrm_Main::WebBrowserDocumentComplete);
    connect(WebBrowser, &TWebBrowser::downloadBegin, this, &Tfrm_Main::WebBrowserDownloadBegin);
    connect(WebBrowser, &TWebBrowser::downloadComplete, this, &Tfrm_Main::WebBrowserDownloadComplete);
    connect(WebBrowser, &TWebBrowser::commandStateChange, this, &Tfrm_Main::WebBrowserCommandStateChange);
    connect(WebBrowser, &TWebBrowser::statusTextChange, StatusPanel, &TStatusPanel::setText);
    PrevAction->setEnabled(WebBrowser->CanGoBack());
    NextAction->setEnabled(WebBrowser->CanGoForward());
    AbortAction->setEnabled(WebBrowser->Busy());
}

void Tfrm_Main::createToolbar()
{
    ImageList = new TSubImageList(16, 16, this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    LargeImageList = new TSharedImageList(32, 32, this);
    LargeImageList->setObjectName(QStringLiteral("LargeImageList"));
    LargeImageList->SetImageList(ImageList);

    MainToolbar = new QToolBar(this);
    MainToolbar->setObjectName(QStringLiteral("MainToolbar"));
    MainToolbar->setMovable(false);
    MainToolbar->setFloatable(false);
    MainToolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    MainToolbar->toggleViewAction()->setEnabled(false);
    MainToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    MainToolbar->setIconSize(QSize(ImageList->Width(), ImageList->Height()));
    addToolBar(Qt::TopToolBarArea, MainToolbar);
    const auto button = [this](QAction *a, const char *name) {
        MainToolbar->addAction(a);
        MainToolbar->widgetForAction(a)->setObjectName(QString::fromLatin1(name));
    };
    button(PrevAction, "dxBarBack");
    button(NextAction, "dxBarForward");
    button(HomeAction, "dxBarHomePage");
    separatorBeforeOptions_ = MainToolbar->addSeparator();
    button(OptionsAction, "dxBarOptions");
    separatorBeforeAbout_ = MainToolbar->addSeparator();
    button(AboutAction, "dxBarAbout");
    button(PrintAction, "dxBarPrint");
    auto *spring = new QWidget(MainToolbar);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    MainToolbar->addWidget(spring);
    button(ExitAction, "dxBarExit");
    MainToolbar->setStyleSheet(barStyleSheet(barStyle_));
}

void Tfrm_Main::FormCreate(const QString &programFolder, const TParameterParser &parameters)
{
    FirstActivation = true;
    ResolveSettings(programFolder, parameters);
    QDir::setCurrent(BaseFolder);

    // The start page loads while the window builds the rest: its address
    // is known now, and the browser's events are connected. The first
    // activation does not load it again.
    const QString &startPage = MenuProject->MenuConfig()->StartPage;
    if (!startPage.isEmpty()) NavigateToPage(startPage);

    createToolbar();
    QStringList names;
    for (const char *name : ImageNames) names << QString::fromLatin1(name);
    ImageList->SetImageNames(names);
    LargeImageList->Loaded();
    assignImages(ImageList);

    OptionsAction->setVisible(false);
    SetupWindow();
}

void Tfrm_Main::ResolveSettings(const QString &programFolder, const TParameterParser &parameters)
{
    // Where the settings are: next to the program, or the file the
    // switch "c" names, relative to the program's folder.
    const QString programDir = IncludeTrailingPathDelimiterEx(programFolder);
    SettingsFolder = programDir;
    QString iniPath;
    if (parameters.HasSwitch(QLatin1Char('c'))) {
        QDir::setCurrent(programDir);
        iniPath = findFile(programDir, parameters.GetSwitchValue(QLatin1Char('c')));
        SettingsFolder = folderOf(iniPath);
    } else {
        iniPath = findFile(SettingsFolder, QStringLiteral("AutoRun.inf"));
    }

    MenuProject = lumivox::create<TMenuProject>();
    TMenuConfig *config = MenuProject->MenuConfig();
    config->LoadFromIni(iniPath);

    const QString startPage = parameters.GetPlainParam(1);
    if (!startPage.isEmpty()) config->StartPage = startPage;

    if (!config->BaseDir.isEmpty()) {
        QDir::setCurrent(SettingsFolder);
        BaseFolder = IncludeTrailingPathDelimiterEx(findFile(SettingsFolder, config->BaseDir));
    } else {
        BaseFolder = SettingsFolder;
    }

    if (!config->Icon.isEmpty()) {
        const QString iconFolder = folderOf(iniPath);
        QDir::setCurrent(iconFolder);
        const QString icon = findFile(iconFolder, config->Icon);
        // An icon that cannot be read leaves the program's own. It is read
        // at the sizes the window system shows it at, never whole: an icon
        // of large dimensions must not cost the start its memory.
        const QImage image = QFileInfo(icon).isFile() ? ReadPictureScaled(icon, QSize(IconSizes.back(), IconSizes.back()))
                                                      : QImage();
        if (!image.isNull()) {
            QIcon windowIcon;
            for (const int side : IconSizes)
                windowIcon.addPixmap(QPixmap::fromImage(
                    image.scaled(QSize(side, side), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            QApplication::setWindowIcon(windowIcon);
            iconFile_ = icon;
        } else if (QFileInfo::exists(icon)) {
            qCWarning(lcMenu).noquote() << "icon not used:" << icon;
        }
    }

    if (const Ref<IDirManager> dirs = TryGetDirManager())
        dirs->SetDir(QStringLiteral("BASEDIR"), BaseFolder, thisModuleHandle());
}

void Tfrm_Main::SetupWindow()
{
    const TMenuConfig *config = MenuProject->MenuConfig();

    QString caption;
    if (const Ref<IApplicationInfo> info = TryGetApplicationInfo())
        caption = info->GetCompanyName() + QLatin1Char(' ') + info->GetProductName();
    if (!config->Title.isEmpty()) caption = config->Title + QStringLiteral(" - ") + caption;
    setWindowTitle(caption);
    QGuiApplication::setApplicationDisplayName(caption);

    switch (2 * int(config->ShowBorder) + int(config->CanResize)) {
    case 2: borderKind_ = TBorderKind::Dialog; break;
    case 3: borderKind_ = TBorderKind::Sizeable; break;
    default: borderKind_ = TBorderKind::None; break;
    }
    Qt::WindowFlags flags = Qt::Window;
    if (borderKind_ == TBorderKind::None)
        flags |= Qt::FramelessWindowHint;
    else if (borderKind_ == TBorderKind::Dialog)
        flags |= Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    placeWindow();

    MainToolbar->setVisible(config->ShowToolBar);
    if (config->ShowToolBar) {
        NextAction->setVisible(config->ShowForward);
        PrevAction->setVisible(config->ShowBackward);
        HomeAction->setVisible(config->ShowHomePage);
        AboutAction->setVisible(config->ShowAbout && !config->InfoPage.isEmpty());
        PrintAction->setVisible(config->ShowPrint);
        ExitAction->setVisible(config->ShowExit);
        // A group's separator goes with its first button.
        separatorBeforeOptions_->setVisible(OptionsAction->isVisible());
        separatorBeforeAbout_->setVisible(AboutAction->isVisible());

        switch (config->Style) {
        case 1: barStyle_ = TBarManagerStyle::Enhanced; break;
        case 2: barStyle_ = TBarManagerStyle::Flat; break;
        case 3: barStyle_ = TBarManagerStyle::XP; break;
        case 4: barStyle_ = TBarManagerStyle::Office2003; break;
        default: break; // the design look stays
        }
        MainToolbar->setStyleSheet(barStyleSheet(barStyle_));

        largeIcons_ = config->LargeToolBar;
        TCustomImageList *images = largeIcons_ ? static_cast<TCustomImageList *>(LargeImageList) : ImageList;
        assignImages(images);
        MainToolbar->setIconSize(QSize(images->Width(), images->Height()));
    }

    WebBrowser->SetContextMenuEnabled(config->ShowBrowserContextMenu);
    StatusBar->setVisible(config->ShowBrowserStatusBar);
    update();
}

// Size and place of the whole window, frame included: the frame's size is
// known only once the window system has framed the window (after it is
// shown, with a window manager even later), so this runs again then.
void Tfrm_Main::placeWindow()
{
    const TMenuConfig *config = MenuProject->MenuConfig();
    const QScreen *screen = windowHandle() && windowHandle()->screen() ? windowHandle()->screen()
                                                                        : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    const QMargins frame = FrameMargins();

    // Any number may stand in the file: at least a usable window, at most
    // the screen (on a screen smaller than that minimum, the screen).
    const auto fit = [](std::int32_t wanted, int minimum, int screenSize) {
        const int upper = std::max(1, screenSize);
        const int lower = std::min(minimum, upper);
        return int(std::clamp<std::int64_t>(wanted, lower, upper));
    };
    QSize outer;
    QPoint topLeft;
    if (config->FullScreen) {
        outer = area.size();
        topLeft = area.topLeft();
    } else {
        outer = QSize(fit(config->Width, MinimumWidth, area.width()), fit(config->Height, MinimumHeight, area.height()));
        topLeft = area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
    }
    const QSize inner(std::max(1, outer.width() - frame.left() - frame.right()),
                      std::max(1, outer.height() - frame.top() - frame.bottom()));
    if (borderKind_ == TBorderKind::Sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(inner);
    } else {
        // Without a sizeable border the window cannot be resized.
        setFixedSize(inner);
    }
    // The position is that of the frame's top left corner.
    move(topLeft);
    placedForFrame_ = !frame.isNull() || borderKind_ == TBorderKind::None;
}

QMargins Tfrm_Main::FrameMargins() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

void Tfrm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    placeForFrame();
    // The first activation follows the first show; the event loop lets
    // the window appear first.
    if (FirstActivation) QTimer::singleShot(0, this, &Tfrm_Main::FormActivate);
}

bool Tfrm_Main::event(QEvent *event)
{
    const bool result = QMainWindow::event(event);
    // A window manager frames the window after it is shown and then moves
    // or exposes it: the frame is known from then on.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::WindowActivate:
    case QEvent::PlatformSurface:
        placeForFrame();
        break;
    default:
        break;
    }
    return result;
}

void Tfrm_Main::placeForFrame()
{
    if (placedForFrame_ || placing_ || !isVisible() || !windowHandle()) return;
    // A window manager changes the frame again when the user maximises the
    // window (and back on restoring it); placing the window then would undo
    // the user's step. Only the first frame of a window in its normal state
    // tells what the settings' size means.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    if (FrameMargins().isNull()) return;
    placing_ = true;
    placeWindow();
    placing_ = false;
}

void Tfrm_Main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void Tfrm_Main::assignImages(TCustomImageList *list)
{
    // Toolbar glyphs blend with their alpha; disabled ones are faded.
    for (const auto &[action, index] : actionImages_) action->setIcon(BarGlyphIcon(list, index));
}

void Tfrm_Main::FormActivate()
{
    // The start page was asked for when the window was created.
    FirstActivation = false;
}

void Tfrm_Main::NavigateToPage(const QString &page)
{
    if (page.isEmpty()) return;
    if (HasURLScheme(page)) {
        WebBrowser->Navigate(page);
        return;
    }
    // A local page: a fragment or query after the name stays with it when
    // the name alone is the file.
    QString suffix;
    QFileInfo info(findFile(BaseFolder, page));
    const qsizetype mark = page.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (!info.exists() && mark > 0) {
        const QFileInfo bare(findFile(BaseFolder, page.left(mark)));
        if (bare.exists()) {
            info = bare;
            suffix = page.mid(mark);
        }
    }
    // Only a regular file is opened: a pipe would block the reader.
    if (!info.isFile()) {
        ShowPageNotFound(page, info.exists());
        return;
    }
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (suffix.startsWith(QLatin1Char('?'))) {
        const qsizetype hash = suffix.indexOf(QLatin1Char('#'));
        url.setQuery(suffix.mid(1, hash < 0 ? -1 : hash - 1));
        if (hash >= 0) url.setFragment(suffix.mid(hash + 1));
    } else if (suffix.startsWith(QLatin1Char('#'))) {
        url.setFragment(suffix.mid(1));
    }
    WebBrowser->Navigate(url);
}

void Tfrm_Main::ShowPageNotFound(const QString &name, bool exists)
{
    const QString message = text(exists ? MenuStrings::PageIsNoFile : MenuStrings::PageNotFound).arg(name);
    qCWarning(lcMenu).noquote() << "page not shown:" << name << (exists ? "(no regular file)" : "(missing)");
    const QString html = QStringLiteral("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>%1</title>"
                                        "</head><body><h1>%1</h1><p>%2</p></body></html>")
                             .arg(text(MenuStrings::PageNotFoundTitle).toHtmlEscaped(), message.toHtmlEscaped());
    WebBrowser->Navigate(QUrl(QStringLiteral("data:text/html;charset=utf-8;base64,")
                              + QString::fromLatin1(html.toUtf8().toBase64())));
}

void Tfrm_Main::FollowLocalLink(const QUrl &url)
{
    const QString path = url.toLocalFile();
    const QString resolved = ResolveLinkedFileName(path);
    const QFileInfo info(resolved);
    if (!info.exists() || (!info.isFile() && !info.isDir())) {
        ShowPageNotFound(path, info.exists());
        return;
    }
    QUrl target = QUrl::fromLocalFile(resolved);
    if (url.hasQuery()) target.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (url.hasFragment()) target.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    WebBrowser->Navigate(target);
}

// --- commands ---

void Tfrm_Main::GoBack() { PostCommand(cmdBack); }
void Tfrm_Main::GoForward() { PostCommand(cmdForward); }
void Tfrm_Main::GoHome() { PostCommand(cmdHome); }
void Tfrm_Main::ShowInfoPage() { PostCommand(cmdInfo); }
void Tfrm_Main::PrintPage() { PostCommand(cmdPrint); }
void Tfrm_Main::CloseMenu() { PostCommand(cmdExit); }

void Tfrm_Main::ShowOptions()
{
    if (HasPropertySheets()) {
        PostCommand(cmdOptions);
        return;
    }
    QMetaObject::invokeMethod(
        this, [] { ShowMessageBox(QString::fromUtf8(MenuStrings::NoPropertySheets)); }, Qt::QueuedConnection);
}

void Tfrm_Main::PostCommand(int command)
{
    if (pendingCommands_.contains(command)) return;
    pendingCommands_.insert(command);
    QMetaObject::invokeMethod(
        this,
        [this, command] {
            pendingCommands_.remove(command);
            ExecuteCommand(command);
        },
        Qt::QueuedConnection);
}

void Tfrm_Main::ExecuteCommand(int command)
{
    // QAction::trigger runs the handler only while the action is enabled.
    switch (command) {
    case cmdExit: ExitAction->trigger(); break;
    case cmdBack: PrevAction->trigger(); break;
    case cmdForward: NextAction->trigger(); break;
    case cmdOptions: OptionsAction->trigger(); break;
    case cmdHome: HomeAction->trigger(); break;
    case cmdInfo: AboutAction->trigger(); break;
    case cmdPrint: PrintAction->trigger(); break;
    default: break;
    }
}

// --- browser events ---

void Tfrm_Main::WebBrowserBeforeNavigate2(const QUrl &url, bool fromLocalPage, bool *cancel)
{
    ++NavigateCount;
    // Only the disc's own pages may drive the window or start anything; a
    // page from the web is left to the browser and its rules.
    if (!fromLocalPage) return;
    // The engine waits for the answer: the handlers' messages wait for it.
    TDeferredMessageBoxes deferred;
    try {
        if (OfferURLToPlugins(url.toString(QUrl::FullyEncoded))) *cancel = true;
    } catch (const Exception &e) {
        *cancel = true;
        ShowMessageBox(e.message(), {}, MB_ICONERROR);
    } catch (const std::exception &e) {
        *cancel = true;
        ShowMessageBox(QString::fromUtf8(e.what()), {}, MB_ICONERROR);
    }
    if (*cancel || !mainFrameRequest_ || !url.isLocalFile() || !url.host().isEmpty()) return;
    // A page of the disc found whatever the letter case of the link, as
    // programs and documents are; a pipe or device is never opened. The
    // folders are read once the engine has its answer.
    const QFileInfo info(url.toLocalFile());
    if (info.exists() && (info.isFile() || info.isDir())) return;
    *cancel = true;
    QTimer::singleShot(0, this, [this, url] { FollowLocalLink(url); });
}

void Tfrm_Main::WebBrowserNavigateComplete2()
{
    WebBrowser->ExecScript(QStringLiteral("if (document.body) document.body.style.borderStyle = 'none';"));
}

void Tfrm_Main::WebBrowserDocumentComplete()
{
    --NavigateCount;
    ApplyPageStyle();
}

void Tfrm_Main::WebBrowserDownloadBegin()
{
    if (NavigateCount == 0) DownloadStarted = true;
    ++DownloadCount;
}

void Tfrm_Main::WebBrowserDownloadComplete()
{
    const std::int32_t before = DownloadCount--;
    if (DownloadStarted && before == 1) {
        ApplyPageStyle();
        DownloadStarted = false;
    }
}

void Tfrm_Main::WebBrowserCommandStateChange(int command, bool enable)
{
    switch (command) {
    case TWebBrowser::CSC_UPDATECOMMANDS: AbortAction->setEnabled(enable); break;
    case TWebBrowser::CSC_NAVIGATEFORWARD: NextAction->setEnabled(enable); break;
    case TWebBrowser::CSC_NAVIGATEBACK: PrevAction->setEnabled(enable); break;
    default: break;
    }
}

void Tfrm_Main::ApplyPageStyle()
{
    WebBrowser->ExecScript(QStringLiteral(
        "(function () {"
        "  if (!(document instanceof HTMLDocument) || !document.body) return;"
        "  var style = document.body.style;"
        "  if (String(style.overflow).toLowerCase() !== 'hidden') style.overflow = 'auto';"
        "  style.borderStyle = 'none';"
        "})();"));
    NavigateCount = 0;
    DownloadCount = 0;
    DownloadStarted = false;
}

} // namespace lumivox
