#pragma once

#include "ui/shell/BaseOutlookAppFrame.h"
#include "ui/shell/MainFormSkin.h"
#include "core/object/Interface.h"
#include "core/object/Object.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>

class QLabel;
class QPushButton;
class QTimer;

namespace lumivox {

class TBitmap32List;
class TInvisiblePanel;
class TPaintBox32;
class TPaintBox32Button;
class TPaintBox32ButtonList;
class TRegistry;

// The reusable main window of the authoring program: a painted header band
// (a click shows the about box), a bar of page buttons on the left, a
// headline row with the page caption and the buttons "Hilfe", "Optionen"
// and "Update", and the page area holding one page at a time.
//
// A concrete window derives from it, overrides the document protocol, adds
// its pages with AddPage in its constructor and then calls
// AfterConstruction(), and calls BeforeDestruction() first thing in its own
// destructor: C++ reaches a derived class's overrides only between the two
// (the first show runs AfterConstruction when the window did not).
//
// Every page switch is a queued call carrying the page class, handled
// after the current handler has returned; a switch to a class that is
// already queued is dropped.
class TBaseOutlookAppMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TBaseOutlookAppMainForm(QWidget *parent = nullptr);
    ~TBaseOutlookAppMainForm() override;

    // The document protocol.
    virtual bool CanCloseDocument() { return true; }
    virtual void NewDocument(bool showPage);
    virtual void CreateDocument() {}
    virtual void FreeDocument() {}
    virtual bool SaveDocument() { return true; }
    virtual bool SaveDocumentAs() { return false; }
    virtual bool OpenDocument(const QString &fileName);
    // Hands the window's callbacks to a page; may be called twice per page.
    virtual void InitFrame(QWidget *frame);
    // Just before a page is freed: its IPageRelease, once.
    virtual void ReleaseFrame(QWidget *frame);
    virtual void EnablePage(TPageClass pageClass, bool enabled);
    virtual void DocumentModified() {}
    virtual void FrameModified();
    virtual void RequestPage(QObject *sender, TPageClass pageClass);
    virtual void ShowAbout();
    virtual void UpdateCaption();
    virtual void SaveSettings(TRegistry &registry);
    virtual void LoadSettings(TRegistry &registry);
    virtual void SaveSettingsToRegistry();
    virtual void LoadSettingsFromRegistry();

    // Adds a page button below those added before.
    TPaintBox32Button *AddPage(TPageClass pageClass, int imageIndex);
    // Queues the switch to pageClass.
    void PostShowPage(TPageClass pageClass);
    // InitFrame and UpdatePage for frame (null: the current page).
    void UpdateCurrentPage(QWidget *frame = nullptr);
    // Frees the current page and shows a new one of pageClass.
    TBaseOutlookAppFrame *CreatePage(TPageClass pageClass, const QString &caption);
    // Opens the help at a context (IHelpFile::ShowHelpContext).
    void ShowHelp(QWidget *caller, int contextId, const QString &fileName);
    // Opens the help at a named topic (IHelpFile::ShowHelpTopic).
    void ShowHelpAtTopic(QWidget *caller, const QString &topic, const QString &fileName);
    // The page about newer versions, on closing; answers whether closing
    // may go on.
    bool ShowUpgradePage();
    // The Update button and the balloon pointing at it.
    void ShowUpdateBalloon();
    // What the update service calls when an update is known: the notice
    // follows after tmr_UpdateInfo's 500 ms.
    void UpdateAvailable();

    // New document, stored settings, caption, the Info button at the
    // bottom of the bar. Runs once.
    void AfterConstruction();
    void FormActivate();
    // Whether the window may close: enabled, document closable, upgrade
    // page passed, in this order.
    bool FormCloseQuery();
    // Releases the page, saves placement and settings, frees the document.
    // Runs once; the base destructor runs it when the concrete window did
    // not.
    void BeforeDestruction();

    void HelpBtnClick();
    void OptionsBtnClick();
    void btnUpdateClick();
    void InfoButtonClick() { ShowAbout(); }
    void PaintBox321Click() { ShowAbout(); }

    TBaseOutlookAppFrame *CurrentPage() const { return currentPage_; }
    TPaintBox32ButtonList *PageButtons() const { return buttons_.get(); }
    const TMainFormSkin &Skin() const { return skin_; }

    // The shell's web-page dialog for the upgrade page (the browser layer
    // sets it); unset, the upgrade step passes without showing anything.
    using TWebPageDialogFunction = std::function<bool(const QString &fileName, const QString &caption)>;
    static void SetWebPageDialogFunction(TWebPageDialogFunction function);

    // The components, named as in the form.
    QWidget *Panel3 = nullptr;
    TPaintBox32 *PaintBox321 = nullptr;
    QWidget *Panel1 = nullptr;
    TPaintBox32 *MenuPaintBox = nullptr;
    TPaintBox32Button *InfoButton = nullptr;
    QWidget *MainParentPanel = nullptr;
    QWidget *Panel4 = nullptr;
    TInvisiblePanel *HeadlinePanel = nullptr;
    QWidget *Shape1 = nullptr;
    QLabel *PageCaptionLabel = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *OptionsBtn = nullptr;
    QPushButton *btnUpdate = nullptr;
    TInvisiblePanel *MainPanel = nullptr;
    TPaintBox32 *FrameBackgroundPaintBox = nullptr;
    TBitmap32List *MenuImages = nullptr;
    TBitmap32List *DisabledMenuImages = nullptr;
    QTimer *tmr_UpdateInfo = nullptr;

    static constexpr int DesignBandHeight = 110;
    static constexpr int DesignBarWidth = 110;

protected:
    // The update service at the first activation and behind the Update
    // button; nothing without one.
    virtual void StartUpdateService();
    virtual void RunUpdateCheck();

    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Places the page caption and the buttons of the headline row; a
    // concrete window that puts more into the row places it after these.
    virtual void LayoutHeadline();

private:
    void FormCreate();
    void retranslateUi();
    void ShowPageMessage(TPageClass pageClass);
    void ReleaseCurrentPage();
    void LayoutMenuButtons();
    void LayoutMainParentPanel();
    void LayoutMainPanel();
    void CallMainFormHook(QWidget *form);
    QString HelpFile(const QString &fileName) const;
    void OpenHelp(QWidget *caller, const QString &anchor, const QString &fileName);

    bool firstActivation_ = true;
    bool constructed_ = false;
    bool destroyed_ = false;
    OwnedPtr<TPaintBox32ButtonList> buttons_;
    OwnedPtr<TBitmap32List> menuImages_;
    OwnedPtr<TBitmap32List> disabledMenuImages_;
    std::vector<QPointer<TPaintBox32Button>> pageButtons_;
    TMainFormSkin skin_;
    QPointer<TBaseOutlookAppFrame> currentPage_;
    std::set<TPageClass> pendingPages_;
    Ref<IInterface> helpService_;
    QString helpFile_;
};

} // namespace lumivox
