#pragma once

#include "wizard/LumivoxWizardFrame.h"

#ifndef Q_MOC_RUN
#include "core/tree/CustomTree.h"
#endif

class QCheckBox;
class QComboBox;
class QLabel;

namespace lumivox {

class TButtonTreeView;
class TChooseResolutionFrame3;
class THeadlineLabel;

// The page "Visuelle Darstellung": the menu window's border, size and
// toolbar, which toolbar buttons it shows, and the browser's context menu
// and status bar.
class TLumivoxWizardVisualizationFrame : public TLumivoxWizardFrame {
    Q_OBJECT
public:
    explicit TLumivoxWizardVisualizationFrame(QWidget *owner = nullptr);
    ~TLumivoxWizardVisualizationFrame() override;

    static QString GetPageCaption();
    void UpdatePage() override;
    // The page's project goes to every entry of the button tree as well,
    // so no entry ever points at a project the page no longer shows.
    void SetMenuProject(TMenuProject *project) override;

    // The button tree's model: one entry per toolbar button.
    Ref<TCustomTree> ButtonTree() const { return tree_; }

    THeadlineLabel *hllWindow;
    THeadlineLabel *hllSize;
    THeadlineLabel *hllMenuBar;
    QLabel *lbBorderType;
    QLabel *lbStyle;
    QLabel *lbButtons;
    QLabel *lbLanguage;
    QComboBox *cobBorderType;
    QComboBox *cobLanguage;
    TChooseResolutionFrame3 *ChooseResolutionFrame31;
    QCheckBox *cbShowToolbar;
    QCheckBox *cbLargeToolbar;
    QComboBox *cobStyle;
    QCheckBox *cbShowBrowserContextMenu;
    QCheckBox *cbShowBrowserStatusBar;
    QWidget *pnToolBarButtons;
    TButtonTreeView *ButtonTreeView;

protected:
    void RetranslateUi() override;

private:
    void cobBorderTypeChange();
    void cobLanguageChange();
    void ResolutionChange();
    void cbShowToolbarClick();
    void cbLargeToolbarClick();
    void cobStyleChange();
    void cbShowBrowserContextMenuClick();
    void cbShowBrowserStatusBarClick();
    void UpdateDependentControls();

    Ref<TCustomTree> tree_;
};

} // namespace lumivox
