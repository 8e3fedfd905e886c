#pragma once

// moc cannot read the object model's headers (concepts); it needs none of them.
#ifndef Q_MOC_RUN
#include "core/services/ErrorCounterInt.h"
#endif

#include <QFrame>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumivox {

class TCustomImageList;

// What a node of the error tree carries.
struct TErrorNode {
    // Group: title and count; entry: the error number as text.
    QString Caption;
    int ImageIndex = -1;
    // 0 group, 1 entry.
    int Level = 0;
    // The entry's text as recorded (line breaks as CR); empty for groups.
    QString Text;
    QString NodeID;
};

// The entries of an error counter as a tree: the groups critical errors,
// warnings and hints (a group without entries is hidden), each entry with
// its error number and text. The popup menu copies all or the selected
// rows as plain text.
class TErrorTreeFrame : public QFrame {
    Q_OBJECT
public:
    explicit TErrorTreeFrame(QWidget *parent = nullptr);
    ~TErrorTreeFrame() override;

    void SetErrorCounter(const Ref<IErrorCounter> &counter) { counter_ = counter; }
    // Clears the tree and builds the three groups from the counter, expanded.
    void FillTree();
    // The record of a node.
    static TErrorNode NodeOf(const QTreeWidgetItem *node);
    // Widens the error column until every entry's number fits beside its
    // indentation and picture (never narrower than 60 pixels).
    void FitErrorColumn();
    // Makes the text column exactly as wide as the viewport shows right of
    // the error column (less a vertical scroll bar), so its text wraps
    // where the user can read it.
    void FitTextColumn();
    // The visible selected rows in tree order as text: one line per row,
    // the columns separated by a tab.
    QString SelectionText() const;

    QTreeWidget *VT;
    TCustomImageList *ImageList;
    QMenu *PopupMenuCopy;
    QAction *AlleFehlerkopieren1;
    QAction *N1;
    QAction *CopyMenuItem;

public slots:
    void CopyMenuItemClick();
    void AlleFehlerkopieren1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addNode(QTreeWidgetItem *node, const TErrorNode &record);

    Ref<IErrorCounter> counter_;
};

} // namespace lumivox
