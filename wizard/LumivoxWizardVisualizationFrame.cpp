/*
 * Builds the page that edits how the menu window looks: its border, size, toolbar with buttons,
 * and browser extras. UpdatePage translates the project's settings into control states, and the
 * change handlers translate them back and announce the change; both directions have to use the
 * same index mappings. The toolbar buttons are entries of tree_, a model the page shares with
 * ButtonTreeView. Those entries receive the project themselves through IMenuProjectLink, so the
 * page has no handler for their check marks. UpdatePage finds the setting of an entry by comparing
 * translated captions, which is why captions and lookup have to be in the same language.
 */
#include "wizard/LumivoxWizardVisualizationFrame.h"

#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "ui/controls/ChooseResolutionAndFullScreen.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/HeadlineLabel.h"
#include "wizard/ButtonItem.h"
#include "wizard/ButtonTreeView.h"
#include "wizard/WizardFormStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumivox {

namespace S = WizardFormStrings;

namespace {

QString text(const char *source) { return S::Tr(S::VisualizationContext, source); }
// Button captions live in a context of their own. UpdatePage compares these translations with what
// the entries report as their captions.
QString buttonText(const char *source) { return S::Tr(S::ButtonContext, source); }

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Refills a combo box in the current language and keeps the selected position. clear() drops the
// index to -1 and the first addItem() raises it to 0, so it has to be remembered before and set
// again afterwards. On the first filling it is -1, which leaves nothing selected until UpdatePage
// runs.
template <std::size_t N>
void setItems(QComboBox *combo, const char *const (&texts)[N])
{
    const int index = combo->currentIndex();
    // Without the blocker, the passing index 0 would reach the handlers during a language change:
    // with "Keiner " selected, cobBorderTypeChange would store a resizable border in the project.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const char *t : texts) combo->addItem(text(t));
    combo->setCurrentIndex(index);
}

// The entries of the button tree, in the order the page shows them.
constexpr const char *TreeButtons[] = {S::ButtonBack, S::ButtonForward, S::ButtonHome,
                                       S::ButtonInfo, S::ButtonPrint,   S::ButtonExit};

} // namespace

TLumivoxWizardVisualizationFrame::TLumivoxWizardVisualizationFrame(QWidget *owner)
    : TLumivoxWizardFrame(owner), tree_(make<TCustomTree>())
{
    setObjectName(QStringLiteral("LumivoxWizardVisualizationFrame"));
    MarkAsOwner(this);
    hllWindow = named(new THeadlineLabel(this), "hllWindow");
    hllSize = named(new THeadlineLabel(this), "hllSize");
    hllMenuBar = named(new THeadlineLabel(this), "hllMenuBar");
    lbBorderType = named(new QLabel(this), "lbBorderType");
    lbStyle = named(new QLabel(this), "lbStyle");
    lbButtons = named(new QLabel(this), "lbButtons");
    lbLanguage = named(new QLabel(this), "lbLanguage");
    // The language label and its combo box are hidden explicitly, so showing the page does not
    // bring them up. They are still filled, connected and updated like the other controls, and the
    // layout gives hidden widgets no room.
    lbLanguage->hide();
    cobBorderType = named(new QComboBox(this), "cobBorderType");
    cobLanguage = named(new QComboBox(this), "cobLanguage");
    cobLanguage->hide();
    ChooseResolutionFrame31 = named(new TChooseResolutionFrame3(this), "ChooseResolutionFrame31");
    cbShowToolbar = named(new QCheckBox(this), "cbShowToolbar");
    cbLargeToolbar = named(new QCheckBox(this), "cbLargeToolbar");
    cobStyle = named(new QComboBox(this), "cobStyle");
    cbShowBrowserContextMenu = named(new QCheckBox(this), "cbShowBrowserContextMenu");
    cbShowBrowserStatusBar = named(new QCheckBox(this), "cbShowBrowserStatusBar");
    pnToolBarButtons = named(new QWidget(this), "pnToolBarButtons");

    ButtonTreeView = new TButtonTreeView(pnToolBarButtons);
    auto *treeLayout = new QVBoxLayout(pnToolBarButtons);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(ButtonTreeView);
    // Entries are made from the untranslated source text, which lets them take a new caption when
    // the language changes. They start checked; UpdatePage replaces that with the project's
    // values.
    for (const char *caption : TreeButtons) {
        const Ref<TButtonItem> item = TButtonItem::FromSource(caption);
        item->Checked = true;
        tree_->GetItems()->Add(Ref<ITreeItem>(static_cast<ITreeItem *>(item.get())));
    }
    ButtonTreeView->SetItems(Ref<ITree>(static_cast<ITree *>(tree_.get())));

    auto *window = new QGridLayout;
    window->addWidget(lbBorderType, 0, 0);
    window->addWidget(cobBorderType, 0, 1);
    window->addWidget(lbLanguage, 1, 0);
    window->addWidget(cobLanguage, 1, 1);
    window->setColumnStretch(2, 1);
    auto *menuBar = new QGridLayout;
    menuBar->addWidget(cbShowToolbar, 0, 0, 1, 2);
    menuBar->addWidget(cbLargeToolbar, 1, 0, 1, 2);
    menuBar->addWidget(lbStyle, 2, 0);
    menuBar->addWidget(cobStyle, 2, 1);
    menuBar->addWidget(cbShowBrowserContextMenu, 3, 0, 1, 2);
    menuBar->addWidget(cbShowBrowserStatusBar, 4, 0, 1, 2);
    menuBar->addWidget(lbButtons, 0, 2);
    // Spans rows 1 to 4, so the tree stands beside the controls from cbLargeToolbar down to
    // cbShowBrowserStatusBar, with its label above it in row 0.
    menuBar->addWidget(pnToolBarButtons, 1, 2, 4, 1);
    menuBar->setColumnStretch(2, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 8);
    root->addWidget(hllWindow);
    root->addLayout(window);
    root->addWidget(hllSize);
    root->addWidget(ChooseResolutionFrame31);
    root->addWidget(hllMenuBar);
    // The only stretching part of the page: spare height goes to the menu bar section and with it
    // to the button tree.
    root->addLayout(menuBar, 1);

    // Also fills the three combo boxes, and walks tree_ and refreshes the view, so it has to come
    // after both are set up.
    RetranslateUi();

    connect(cobBorderType, &QComboBox::currentIndexChanged, this,
            &TLumivoxWizardVisualizationFrame::cobBorderTypeChange);
    connect(cobLanguage, &QComboBox::currentIndexChanged, this, &TLumivoxWizardVisualizationFrame::cobLanguageChange);
    connect(ChooseResolutionFrame31, &TChooseResolutionFrame::changed, this,
            &TLumivoxWizardVisualizationFrame::ResolutionChange);
    connect(cbShowToolbar, &QCheckBox::toggled, this, &TLumivoxWizardVisualizationFrame::cbShowToolbarClick);
    connect(cbLargeToolbar, &QCheckBox::toggled, this, &TLumivoxWizardVisualizationFrame::cbLargeToolbarClick);
    connect(cobStyle, &QComboBox::currentIndexChanged, this, &TLumivoxWizardVisualizationFrame::cobStyleChange);
    connect(cbShowBrowserContextMenu, &QCheckBox::toggled, this,
            &TLumivoxWizardVisualizationFrame::cbShowBrowserContextMenuClick);
    connect(cbShowBrowserStatusBar, &QCheckBox::toggled, this,
            &TLumivoxWizardVisualizationFrame::cbShowBrowserStatusBarClick);
}

// tree_ is a member and goes before QWidget's destructor deletes the child widgets. Without this
// step the view would still be holding the model at that point.
TLumivoxWizardVisualizationFrame::~TLumivoxWizardVisualizationFrame()
{
    // The view lets go of the model before the page does.
    ButtonTreeView->SetItems({});
}

QString TLumivoxWizardVisualizationFrame::GetPageCaption() { return text(S::VisualizationPage); }

void TLumivoxWizardVisualizationFrame::RetranslateUi()
{
    hllWindow->setText(text(S::WindowHeadline));
    hllSize->setText(text(S::SizeHeadline));
    hllMenuBar->setText(text(S::MenuBarHeadline));
    lbBorderType->setText(text(S::BorderTypeLabel));
    lbStyle->setText(text(S::StyleLabel));
    lbButtons->setText(text(S::ButtonsLabel));
    lbLanguage->setText(text(S::LanguageLabel));
    setItems(cobBorderType, S::BorderTypes);
    setItems(cobLanguage, S::Languages);
    setItems(cobStyle, S::Styles);
    cbShowToolbar->setText(text(S::ShowToolbar));
    cbLargeToolbar->setText(text(S::LargeToolbar));
    cbShowBrowserContextMenu->setText(text(S::BrowserContextMenu));
    cbShowBrowserStatusBar->setText(text(S::BrowserStatusBar));
    // The entries find their fields by their captions in the current
    // language: they take the new captions with the rest of the page.
    const Ref<ITreeItemList> items = tree_->GetItems();
    for (int i = 0; i < items->Count(); ++i)
        if (auto *entry = dynamic_cast<TButtonItem *>(items->GetItem(i).get())) entry->Retranslate();
    ButtonTreeView->Refresh(true);
}

// The project is passed on as it comes, null included, so the entries drop their old project
// together with the page.
void TLumivoxWizardVisualizationFrame::SetMenuProject(TMenuProject *project)
{
    TLumivoxWizardFrame::SetMenuProject(project);
    const Ref<ITreeItemList> items = tree_->GetItems();
    for (int i = 0; i < items->Count(); ++i)
        if (const Ref<IMenuProjectLink> link = query<IMenuProjectLink>(items->GetItem(i))) link->SetMenuProject(project);
}

// Loads the project into the controls. The order matters at the end: UpdateDependentControls reads
// cbShowToolbar, which has to show the project's value by then.
void TLumivoxWizardVisualizationFrame::UpdatePage()
{
    if (!MenuProject) return;
    TMenuConfig *c = MenuProject->MenuConfig();
    // A missing border wins over CanResize: ShowBorder false gives index 2 either way, a border
    // gives 0 when resizable and 1 when not. cobBorderTypeChange holds the reverse mapping.
    SetItemIndexSilently(cobBorderType, !c->ShowBorder ? 2 : (c->CanResize ? 0 : 1));
    SetResolutionSilently(ChooseResolutionFrame31, c->Width, c->Height, c->FullScreen);
    SetCheckedSilently(cbShowToolbar, c->ShowToolBar);
    SetCheckedSilently(cbLargeToolbar, c->LargeToolBar);
    // Styles are stored from 1, the combo box counts from 0: style 3 selects index 2. With four
    // entries, a stored 0 or 5 selects nothing (-1) and stays in the project until the user picks
    // a style.
    SetItemIndexSilently(cobStyle, c->Style >= 1 && c->Style <= cobStyle->count() ? c->Style - 1 : -1);
    // Unlike the other settings here, the language is kept in the main configuration, and its
    // number is the combo box index without an offset.
    const int language = MenuProject->MainConfig()->Language;
    SetItemIndexSilently(cobLanguage, language >= 0 && language < cobLanguage->count() ? language : -1);
    SetCheckedSilently(cbShowBrowserStatusBar, c->ShowBrowserStatusBar);
    SetCheckedSilently(cbShowBrowserContextMenu, c->ShowBrowserContextMenu);

    // Each entry gets the page's project before its state, so that it
    // compares against (and writes) the project the page shows.
    const Ref<ITreeItemList> items = tree_->GetItems();
    for (const TButtonField &f : ButtonFields) {
        const QString caption = buttonText(f.Caption);
        for (int i = 0; i < items->Count(); ++i) {
            const Ref<ITreeItem> item = items->GetItem(i);
            const Ref<ITreeItemCaption> named = query<ITreeItemCaption>(item);
            // The comparison uses the caption in the current language. The loop goes on after a
            // match, so entries with equal captions would all be set; an entry that matches no
            // field keeps its check mark.
            if (!named || named->GetCaption().compare(caption, Qt::CaseInsensitive) != 0) continue;
            if (const Ref<IMenuProjectLink> link = query<IMenuProjectLink>(item)) link->SetMenuProject(MenuProject);
            // f.Field is a pointer to a member of TMenuConfig, so this reads the one flag that
            // belongs to the caption.
            if (const Ref<ITreeItemCheck> check = query<ITreeItemCheck>(item)) check->SetChecked(c->*f.Field);
        }
    }
    ButtonTreeView->SetItems(Ref<ITree>(static_cast<ITree *>(tree_.get())));
    UpdateDependentControls();
}

// Settings that matter only with a visible toolbar are disabled without it, but keep their values
// in the controls and the project. The two browser options do not depend on it.
void TLumivoxWizardVisualizationFrame::UpdateDependentControls()
{
    const bool on = cbShowToolbar->isChecked();
    ButtonTreeView->setEnabled(on);
    cbLargeToolbar->setEnabled(on);
    cobStyle->setEnabled(on);
}

// Turns one choice into two flags. An index of -1, as after a cleared selection, falls to the
// default branch and neither changes nor announces anything.
void TLumivoxWizardVisualizationFrame::cobBorderTypeChange()
{
    if (!MenuProject) return;
    TMenuConfig *c = MenuProject->MenuConfig();
    switch (cobBorderType->currentIndex()) {
    case 0: c->ShowBorder = true; c->CanResize = true; break;
    case 1: c->ShowBorder = true; c->CanResize = false; break;
    case 2: c->ShowBorder = false; c->CanResize = false; break;
    default: return;
    }
    AnnounceMenuChange();
}

// Writes to the main configuration and therefore announces a main change, not a menu change.
void TLumivoxWizardVisualizationFrame::cobLanguageChange()
{
    if (!MenuProject || cobLanguage->currentIndex() < 0) return;
    MenuProject->MainConfig()->Language = cobLanguage->currentIndex();
    AnnounceMainChange();
}

// One signal covers the whole size control, so width, height and full screen are stored together
// whichever of them changed.
void TLumivoxWizardVisualizationFrame::ResolutionChange()
{
    if (!MenuProject) return;
    TMenuConfig *c = MenuProject->MenuConfig();
    c->Width = ChooseResolutionFrame31->Width();
    c->Height = ChooseResolutionFrame31->Height();
    c->FullScreen = ChooseResolutionFrame31->FullScreen();
    AnnounceMenuChange();
}

// The dependent controls follow the check box even without a project, so this handler does not
// return early.
void TLumivoxWizardVisualizationFrame::cbShowToolbarClick()
{
    if (MenuProject) {
        MenuProject->MenuConfig()->ShowToolBar = cbShowToolbar->isChecked();
        AnnounceMenuChange();
    }
    UpdateDependentControls();
}

void TLumivoxWizardVisualizationFrame::cbLargeToolbarClick()
{
    if (!MenuProject) return;
    MenuProject->MenuConfig()->LargeToolBar = cbLargeToolbar->isChecked();
    AnnounceMenuChange();
}

// Adds the offset that UpdatePage takes off: index 0 is stored as style 1. An empty selection is
// ignored, as it would otherwise store 0.
void TLumivoxWizardVisualizationFrame::cobStyleChange()
{
    if (!MenuProject || cobStyle->currentIndex() < 0) return;
    MenuProject->MenuConfig()->Style = cobStyle->currentIndex() + 1;
    AnnounceMenuChange();
}

void TLumivoxWizardVisualizationFrame::cbShowBrowserContextMenuClick()
{
    if (!MenuProject) return;
    MenuProject->MenuConfig()->ShowBrowserContextMenu = cbShowBrowserContextMenu->isChecked();
    AnnounceMenuChange();
}

void TLumivoxWizardVisualizationFrame::cbShowBrowserStatusBarClick()
{
    if (!MenuProject) return;
    MenuProject->MenuConfig()->ShowBrowserStatusBar = cbShowBrowserStatusBar->isChecked();
    AnnounceMenuChange();
}

} // namespace lumivox
