#pragma once

#include "menu/LumivoxMainApplicationInt.h"

#include "core/object/ComponentInterface.h"
#include "core/object/InterfaceImp.h"

#include <QMainWindow>
#include <QMargins>
#include <QSet>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QAction;
class QStatusBar;
class QToolBar;

namespace lumivox {

class TMenuProject;
class TParameterParser;
class TStatusPanel;
class TCustomImageList;
class TSharedImageList;
class TSubImageList;
class TWebBrowser;

// The looks of the toolbar, by the menu settings' Style (1 to 4).
enum class TBarManagerStyle { Enhanced = 1, Flat = 2, XP = 3, Office2003 = 4 };

// The window's border, by 2 x ShowBorder + CanResize.
enum class TBorderKind { None, Dialog, Sizeable };

// The one window of the menu program: toolbar, browser, status bar. It
// finds its settings file and its pages, reads the settings, shows the
// start page, offers every link to the link handlers before the browser
// follows it, and carries out the commands of the "command:" links
// (ILumivoxMainApplication, registered while the window exists).
//
// Work asked for from inside a browser callback (a command link) is posted
// to the window's event loop, as the numbered commands are: the engine's
// callbacks never close the window, open a dialog or navigate themselves.
class Tfrm_Main : public QMainWindow, public Implements<TComponentInterface, ILumivoxMainApplication> {
public:
    // The numbered commands of the window (WM_USER + 1 with the number).
    enum Command : int {
        cmdExit = 1,
        cmdBack = 2,
        cmdForward = 3,
        cmdOptions = 4,
        cmdHome = 5,
        cmdInfo = 6,
        cmdPrint = 7,
    };

    // The smallest window the settings can ask for, frame included; the
    // largest is the screen.
    static constexpr int MinimumWidth = 240;
    static constexpr int MinimumHeight = 180;

    // The settings come from the program's folder and its command line:
    // the switch "c" names the settings file (relative to the program's
    // folder), the first plain parameter replaces the start page.
    explicit Tfrm_Main(QWidget *parent = nullptr);
    Tfrm_Main(const QString &programFolder, const TParameterParser &parameters, QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    // ILumivoxMainApplication: each posts its numbered command.
    void GoBack() override;
    void GoForward() override;
    void GoHome() override;
    void ShowInfoPage() override;
    void PrintPage() override;
    // The options action when plug-in property sheets exist; else the
    // message "Es existieren keine Property-Sheets!".
    void ShowOptions() override;
    void CloseMenu() override;
    TMenuProject *GetMenuProject() override { return MenuProject; }

    // A text with a URL scheme ("http:", "data:") goes to the browser as it
    // is. Any other text names a local page below BaseFolder, found
    // whatever its letter case, and is shown by its full path; a page that
    // is missing or no regular file (a folder, a pipe) is never looked up
    // on the network: a German page names it instead.
    void NavigateToPage(const QString &page);
    // Queues a numbered command; one that is already queued is not queued
    // again. It runs from the event loop (ExecuteCommand).
    void PostCommand(int command);
    // Runs a numbered command now; Back and Forward only while enabled,
    // other numbers do nothing.
    void ExecuteCommand(int command);

    // Caption, border, size and place, toolbar, context menu, status bar
    // from the menu settings.
    void SetupWindow();
    // Lets the page scroll unless it hides its overflow, drops the body's
    // border and clears the navigation counters.
    void ApplyPageStyle();

    TBarManagerStyle BarStyle() const { return barStyle_; }
    TBorderKind BorderKind() const { return borderKind_; }
    bool LargeIcons() const { return largeIcons_; }
    // The icon file that became the program's icon; empty when none.
    const QString &IconFile() const { return iconFile_; }

    // Components.
    TWebBrowser *WebBrowser = nullptr;
    QStatusBar *StatusBar = nullptr;
    TStatusPanel *StatusPanel = nullptr;
    QToolBar *MainToolbar = nullptr;
    TSubImageList *ImageList = nullptr;
    // The same images at 32 x 32 for the large toolbar.
    TSharedImageList *LargeImageList = nullptr;
    QAction *ExitAction = nullptr;
    QAction *PrevAction = nullptr;
    QAction *NextAction = nullptr;
    QAction *AbortAction = nullptr;
    QAction *HomeAction = nullptr;
    QAction *AboutAction = nullptr;
    QAction *OptionsAction = nullptr;
    QAction *PrintAction = nullptr;

    // Folder of the settings file and of the pages, with trailing "/".
    QString SettingsFolder;
    QString BaseFolder;
    bool FirstActivation = true;
    std::int32_t NavigateCount = 0;
    std::int32_t DownloadCount = 0;
    bool DownloadStarted = false;
    TMenuProject *MenuProject = nullptr;

protected:
    // The frame the window system has put around the window now (title
    // bar and borders); null while it has none.
    virtual QMargins FrameMargins() const;

    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void construct(const QString &programFolder, const TParameterParser &parameters);
    // The browser with what its events reach (actions, status bar).
    void createBrowser();
    // The toolbar and its image lists.
    void createToolbar();
    // Reads the settings, asks the browser for the start page, then builds
    // the toolbar and sets the window up while the page loads.
    void FormCreate(const QString &programFolder, const TParameterParser &parameters);
    // Finds the settings file, loads the project's menu configuration and
    // resolves the settings, base and icon folders from it.
    void ResolveSettings(const QString &programFolder, const TParameterParser &parameters);
    void FormActivate();
    void placeWindow();
    // Places the window once more when the window system frames it after
    // it appeared; from then on its size and place are the user's.
    void placeForFrame();
    // The toolbar's images from list (the actions keep their indexes).
    void assignImages(TCustomImageList *list);

    void WebBrowserBeforeNavigate2(const QUrl &url, bool fromLocalPage, bool *cancel);
    void WebBrowserNavigateComplete2();
    void WebBrowserDocumentComplete();
    void WebBrowserDownloadBegin();
    void WebBrowserDownloadComplete();
    void WebBrowserCommandStateChange(int command, bool enable);

    // A local page that cannot be shown: the German page that names it.
    void ShowPageNotFound(const QString &name, bool exists);
    // A link of a local page to a local path that is not there as written:
    // loads the file it names whatever its letter case, else the German page.
    void FollowLocalLink(const QUrl &url);

    std::vector<std::pair<QAction *, int>> actionImages_;
    // The navigation being offered is one of the main frame.
    bool mainFrameRequest_ = true;
    QAction *separatorBeforeOptions_ = nullptr;
    QAction *separatorBeforeAbout_ = nullptr;
    QSet<int> pendingCommands_;
    TBarManagerStyle barStyle_ = TBarManagerStyle::Office2003;
    TBorderKind borderKind_ = TBorderKind::None;
    bool largeIcons_ = false;
    bool registered_ = false;
    // The last placement counted a frame the window system had put around
    // the window (or the window has none to wait for).
    bool placedForFrame_ = false;
    bool placing_ = false;
    QString iconFile_;
};

} // namespace lumivox
