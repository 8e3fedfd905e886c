#pragma once

#include <QFrame>
#include <QTreeWidgetItem>

class QLabel;
class QTreeWidget;

namespace lumivox {

class TProperties;
class TPropertiesList;
class TPropertyEditorFrame;
class TPropertyEditorFrameMeta;

// One node of the settings tree: a category node (no FrameClass) or a
// page node (the page class and the settings object it edits). Owned by
// the tree, freed with it.
class TPropertiesListFrameItem : public QTreeWidgetItem {
public:
    const TPropertyEditorFrameMeta *FrameClass = nullptr;
    TProperties *Properties = nullptr;
    QString Category; // category nodes only
};

// The settings of a settings list by category: a tree of category nodes
// with one page node per editor page of each settings object (Panel3),
// and the page of the selected node below a headline (Panel4); a category
// node shows its name in the headline. A page that cannot close keeps the
// selection on its node. The texts follow a language switch.
class TPropertiesListFrame : public QFrame {
    Q_OBJECT
public:
    explicit TPropertiesListFrame(QWidget *owner = nullptr);
    ~TPropertiesListFrame() override;

    // Rebuilds the tree from the list, in list order; settings objects
    // without pages do not appear.
    virtual void Fill();
    // The current page's CanClose; true without a page.
    virtual bool CanClosePage();
    virtual bool HasHelp();
    // The current page's help context; 0 without a page.
    virtual int GetHelpContext();
    // Opens the help of the current page through the program's help
    // service; false when there is no context or no service.
    virtual bool ShowPageHelp();

    // Shows list (not owned) and fills the tree.
    void SetList(TPropertiesList *list);
    TPropertiesList *List() const { return list_; }
    // Frees the current page and empties the headline.
    void ClosePage();
    // Selects and focuses the first page node of frameClass; later, from
    // the event loop (several requests before then give one selection).
    void PostSelectPage(const TPropertyEditorFrameMeta *frameClass);
    bool SelectPage(const TPropertyEditorFrameMeta *frameClass);

    TPropertyEditorFrame *Page() const { return page_; }
    // The node text: the category, or the page caption of the settings object.
    static QString NodeText(const TPropertiesListFrameItem *item);
    // The node texts and the headline in the current language.
    void Retranslate();
    // Makes the page area as large as the largest page needs, so that the
    // window can never be made so small that a page's texts are cut or
    // overlap: each page of the tree is made once, hidden, handed its
    // settings and measured at the page area's narrowest width. Runs after
    // Fill and after a language switch.
    void FitPageArea();

    QWidget *Panel3 = nullptr;
    QTreeWidget *Tree = nullptr;
    QWidget *Panel4 = nullptr;
    QWidget *Panel7 = nullptr;
    QFrame *Shape1 = nullptr;
    QLabel *OptionsFrameCaption = nullptr;
    QWidget *OptionsFramePanel = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    void TreeCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void TreeFocusChanged(TPropertiesListFrameItem *item);

    TPropertiesList *list_ = nullptr;
    TPropertyEditorFrame *page_ = nullptr;
    bool reverting_ = false;
    const TPropertyEditorFrameMeta *pendingPage_ = nullptr;
};

} // namespace lumivox
