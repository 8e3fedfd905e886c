/*
 * Shows a list of settings objects as a two-level tree, categories above their editor pages, and
 * the selected page beside it. Fill builds the nodes, and each page node keeps the frame class and
 * settings object from which TreeFocusChanged creates the page when the node becomes current. At
 * most one page is open, held in page_; a change of selection first asks it whether it can close.
 * The page area is sized in advance for the largest page, so that moving between pages needs no
 * new room.
 */
#include "ui/dialogs/PropertiesListFrame.h"

#include "core/object/InterfaceFactoryInt.h"
#include "core/settings/ProgramProperties.h"
#include "core/settings/PropertiesList.h"
#include "ui/shell/ApplicationHelpInt.h"
#include "ui/controls/GUITools.h"
#include "ui/dialogs/PropertyEditorFrame.h"
#include "ui/UiStrings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace lumivox {

namespace {
constexpr int TreeWidth = 152;
constexpr int TreeIndent = 14;
constexpr int HeadlineHeight = 24;
// The page area of the options dialog as it opens (592 wide, less its
// margins, the tree and the gap): no page is laid out narrower.
constexpr int MinPageAreaWidth = 424;

// The cast is unchecked: it holds because Fill puts only TPropertiesListFrameItem nodes into the
// tree, and a plain QTreeWidgetItem added elsewhere would break it.
TPropertiesListFrameItem *ItemOf(QTreeWidgetItem *node)
{
    return static_cast<TPropertiesListFrameItem *>(node);
}
} // namespace

TPropertiesListFrame::TPropertiesListFrame(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("TPropertiesListFrame"));
    MarkAsOwner(this);
    resize(587, 368);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedWidth(TreeWidth);
    auto *left = new QVBoxLayout(Panel3);
    left->setContentsMargins(0, 0, 0, 0);
    Tree = new QTreeWidget(Panel3);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setColumnCount(1);
    Tree->setHeaderHidden(true);
    Tree->setIndentation(TreeIndent);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(Tree);
    layout->addWidget(Panel3);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *right = new QVBoxLayout(Panel4);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    Panel7 = new QWidget(Panel4);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFixedHeight(HeadlineHeight);
    auto *headline = new QHBoxLayout(Panel7);
    headline->setContentsMargins(0, 0, 0, 0);
    // The headline: window-coloured bold text on a highlight-coloured shape.
    Shape1 = new QFrame(Panel7);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    Shape1->setBackgroundRole(QPalette::Highlight);
    auto *shapeLayout = new QHBoxLayout(Shape1);
    shapeLayout->setContentsMargins(6, 0, 6, 0);
    OptionsFrameCaption = new QLabel(UiStrings::Translate(UiStrings::OptionsFrameCaptionDefault), Shape1);
    OptionsFrameCaption->setObjectName(QStringLiteral("OptionsFrameCaption"));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(13);
    OptionsFrameCaption->setFont(font);
    OptionsFrameCaption->setForegroundRole(QPalette::Window);
    shapeLayout->addWidget(OptionsFrameCaption);
    headline->addWidget(Shape1);
    right->addWidget(Panel7);
    OptionsFramePanel = new QWidget(Panel4);
    OptionsFramePanel->setObjectName(QStringLiteral("OptionsFramePanel"));
    auto *pageLayout = new QVBoxLayout(OptionsFramePanel);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    right->addWidget(OptionsFramePanel, 1);
    layout->addWidget(Panel4, 1);

    connect(Tree, &QTreeWidget::currentItemChanged, this, &TPropertiesListFrame::TreeCurrentChanged);
}

TPropertiesListFrame::~TPropertiesListFrame()
{
    // The page goes before the tree whose settings objects it edits.
    ClosePage();
}

// The list is not owned, and the nodes and the open page point into its objects. It must therefore
// outlive the frame or be replaced here before it is destroyed; null empties the tree.
void TPropertiesListFrame::SetList(TPropertiesList *list)
{
    list_ = list;
    Fill();
}

void TPropertiesListFrame::Fill()
{
    // Clearing and refilling can change the current item. With signals on, that would run
    // TreeCurrentChanged and could open a page in the middle of the rebuild.
    const QSignalBlocker block(Tree);
    ClosePage();
    Tree->clear();
    if (!list_) return;
    for (int i = 0; i < list_->Count(); ++i) {
        auto *properties = dynamic_cast<TProperties *>(list_->GetObject(i));
        if (!properties) continue;
        QList<const TPropertyEditorFrameMeta *> pages;
        for (const TPropertyEditorFrameClass *cls : properties->GetEditorFrameClasses())
            if (auto *meta = dynamic_cast<const TPropertyEditorFrameMeta *>(cls)) pages << meta;
        // Skipping the object before its category is looked up keeps categories without pages out
        // of the tree.
        if (pages.isEmpty()) continue;
        const QString category = list_->Items(i)->Category;
        // Objects of the same category share one node, placed where the category first occurs. Two
        // objects in one category with two pages and one page give a single node with three
        // children. The comparison uses the stored Category, not the translated caption.
        TPropertiesListFrameItem *categoryNode = nullptr;
        for (int n = 0; n < Tree->topLevelItemCount() && !categoryNode; ++n)
            if (ItemOf(Tree->topLevelItem(n))->Category == category) categoryNode = ItemOf(Tree->topLevelItem(n));
        if (!categoryNode) {
            categoryNode = new TPropertiesListFrameItem;
            // FrameClass stays unset on a category node; the other methods tell it from a page
            // node by that.
            categoryNode->Properties = properties;
            categoryNode->Category = category;
            categoryNode->setText(0, NodeText(categoryNode));
            Tree->addTopLevelItem(categoryNode);
        }
        for (const TPropertyEditorFrameMeta *meta : pages) {
            auto *pageNode = new TPropertiesListFrameItem;
            pageNode->FrameClass = meta;
            pageNode->Properties = properties;
            pageNode->setText(0, NodeText(pageNode));
            pageNode->setToolTip(0, pageNode->text(0));
            categoryNode->addChild(pageNode);
        }
    }
    Tree->expandAll();
    FitPageArea();
}

// Measures every page by creating a hidden temporary copy of it, leaving the open page alone.
// Width is settled first because a page's height can depend on it: minimum widths of 400 and 470
// give 470, and both heights are then taken at 470. Pages that are all narrower get
// MinPageAreaWidth.
void TPropertiesListFrame::FitPageArea()
{
    std::vector<std::unique_ptr<TPropertyEditorFrame>> pages;
    int width = MinPageAreaWidth;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        const TPropertiesListFrameItem *item = ItemOf(*it);
        if (!item->FrameClass) continue;
        std::unique_ptr<TPropertyEditorFrame> page(item->FrameClass->CreateFrame(OptionsFramePanel));
        if (!page) continue;
        page->hide();
        // Its settings decide which of its parts are shown.
        page->SetProperties(item->Properties);
        width = std::max(width, page->minimumSizeHint().width());
        pages.push_back(std::move(page));
    }
    // Starting at 0 matters because heightForWidth answers -1 for a page whose height does not
    // depend on its width.
    int height = 0;
    for (const auto &page : pages)
        height = std::max({height, page->minimumSizeHint().height(), page->heightForWidth(width)});
    OptionsFramePanel->setMinimumSize(width, height);
}

// The text is worked out anew on each call, so Retranslate gets it in the new language. A page
// node without settings gives an empty caption.
QString TPropertiesListFrame::NodeText(const TPropertiesListFrameItem *item)
{
    if (!item) return {};
    if (!item->FrameClass) return CategoryCaption(item->Category);
    QString caption;
    if (item->Properties) item->Properties->FrameCaption(item->FrameClass, caption);
    return caption;
}

bool TPropertiesListFrame::CanClosePage()
{
    return page_ ? page_->CanClose() : true;
}

bool TPropertiesListFrame::HasHelp()
{
    return GetHelpContext() != 0;
}

int TPropertiesListFrame::GetHelpContext()
{
    return page_ ? page_->HelpContext : 0;
}

// Answers false both when the open page has no help context and when no help interface is
// available, so the caller can tell that nothing was shown.
bool TPropertiesListFrame::ShowPageHelp()
{
    const int context = GetHelpContext();
    if (context == 0) return false;
    const Ref<IHelpFile> help = tryGetInterface<IHelpFile>();
    if (!help) return false;
    help->ShowHelpContext(this, context, QString());
    return true;
}

// Deletes the page without asking CanClose; that is up to the caller. Having no page is fine, and
// page_ must become null because CanClosePage and GetHelpContext test it.
void TPropertiesListFrame::ClosePage()
{
    delete page_;
    page_ = nullptr;
    OptionsFrameCaption->clear();
}

void TPropertiesListFrame::TreeCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (reverting_ || current == previous) return;
    // Leaving a page is allowed only when the page can close; otherwise
    // the selection goes back to its node (the page tells the user why).
    if (!CanClosePage()) {
        // Setting the item back emits the signal again from inside this handler. The flag ends
        // that inner call at once; otherwise the same page would be asked a second time whether it
        // can close.
        reverting_ = true;
        Tree->setCurrentItem(previous);
        reverting_ = false;
        return;
    }
    TreeFocusChanged(current ? ItemOf(current) : nullptr);
}

void TPropertiesListFrame::TreeFocusChanged(TPropertiesListFrameItem *item)
{
    ClosePage();
    if (!item) return;
    // A category node shows no page, only its name in the headline.
    if (!item->FrameClass) {
        OptionsFrameCaption->setText(NodeText(item));
        return;
    }
    TPropertyEditorFrame *page = item->FrameClass->CreateFrame(OptionsFramePanel);
    page_ = page;
    OptionsFramePanel->layout()->addWidget(page);
    OptionsFrameCaption->setText(NodeText(item));
    // The settings are handed over before show, so the page does not appear without its values.
    page->SetProperties(item->Properties);
    page->show();
}

void TPropertiesListFrame::Retranslate()
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        QTreeWidgetItem *node = *it;
        node->setText(0, NodeText(ItemOf(node)));
        if (ItemOf(node)->FrameClass) node->setToolTip(0, node->text(0));
    }
    // With a list but no current node the headline stays as it is, empty after Fill; the default
    // text is for a frame without a list.
    if (QTreeWidgetItem *current = Tree->currentItem())
        OptionsFrameCaption->setText(NodeText(ItemOf(current)));
    else if (!list_)
        OptionsFrameCaption->setText(UiStrings::Translate(UiStrings::OptionsFrameCaptionDefault));
    // Texts of another length need another room.
    FitPageArea();
}

void TPropertiesListFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QFrame::changeEvent(event);
}

// Setting the current item runs TreeCurrentChanged before it returns. If the open page refuses to
// close, the selection is already back on the old node, so the final comparison gives false.
bool TPropertiesListFrame::SelectPage(const TPropertyEditorFrameMeta *frameClass)
{
    for (int n = 0; n < Tree->topLevelItemCount(); ++n) {
        QTreeWidgetItem *category = Tree->topLevelItem(n);
        for (int c = 0; c < category->childCount(); ++c) {
            if (ItemOf(category->child(c))->FrameClass != frameClass) continue;
            Tree->setCurrentItem(category->child(c));
            Tree->setFocus();
            return Tree->currentItem() == category->child(c);
        }
    }
    return false;
}

// Requests made before the event loop runs are merged, and the last one wins: posting page A and
// then page B selects only B. A null class cancels a waiting request. The call is bound to this
// frame and is dropped if the frame is destroyed first.
void TPropertiesListFrame::PostSelectPage(const TPropertyEditorFrameMeta *frameClass)
{
    const bool queued = pendingPage_ != nullptr;
    pendingPage_ = frameClass;
    if (queued) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const TPropertyEditorFrameMeta *cls = pendingPage_;
            // Cleared before SelectPage runs, so that a request posted during the selection queues
            // a call of its own instead of being taken for one already waiting.
            pendingPage_ = nullptr;
            if (cls) SelectPage(cls);
        },
        Qt::QueuedConnection);
}

} // namespace lumivox
