#pragma once

#include "core/object/SlideShowCloneInt.h"
#include "core/tree/CustomTree.h"
#include "core/tree/TreeImplement.h"
#include "core/tree/TreeItem.h"
#include "core/tree/TreeItemInfoInt.h"
#include "core/tree/TreeItemList.h"

#include <QString>
#include <QStringList>
#include <atomic>

namespace lumivox::test {

// A named tree item that counts the living instances, shows its name as
// caption and may carry a check box.
class TNamedItem : public Implements<TCustomTreeItem, ITreeItemCaption, ITreeItemCheck> {
public:
    explicit TNamedItem(QString name, bool checkable = false) : Name(std::move(name)), Checkable(checkable)
    {
        ++alive();
    }
    ~TNamedItem() override { --alive(); }

    QString GetCaption() override { return Name; }
    bool GetChecked() override { return Checked; }
    void SetChecked(bool value) override { Checked = value; }

    HResult queryInterface(const Guid &iid, void **obj) override
    {
        // Only checkable items offer the check box.
        if (iid == ITreeItemCheck::iid && !Checkable) {
            *obj = nullptr;
            return E_NOINTERFACE;
        }
        return Implements::queryInterface(iid, obj);
    }

    static std::atomic<int> &alive()
    {
        static std::atomic<int> n{0};
        return n;
    }

    QString Name;
    bool Checkable = false;
    bool Checked = true;
};

// An item that hands out a copy of itself (without children).
class TClonableItem : public Implements<TNamedItem, ISlideShowClone> {
public:
    using Implements::Implements;
    Ref<IInterface> CloneAsInterface() override
    {
        Ref<TNamedItem> copy = make<TClonableItem>(Name + QStringLiteral("'"));
        return Ref<IInterface>(static_cast<ITreeItem *>(copy.get()));
    }
};

inline Ref<ITreeItem> itemRef(TCustomTreeItem *item)
{
    return Ref<ITreeItem>(static_cast<ITreeItem *>(item));
}

inline QString nameOf(const Ref<ITreeItem> &item)
{
    const Ref<ITreeItemCaption> c = query<ITreeItemCaption>(item);
    return c ? c->GetCaption() : QString();
}

// Builds items from a shape such as "a(a1(a1a),a2),b,c*": names, children in
// parentheses; a trailing "*" makes a clonable item, "?" a checkable one.
inline void buildItems(const Ref<ITreeItemList> &list, const QString &shape, int &pos)
{
    while (pos < shape.size() && shape[pos] != QLatin1Char(')')) {
        QString name;
        while (pos < shape.size() && !QStringLiteral("(),*?").contains(shape[pos])) name += shape[pos++];
        Ref<TNamedItem> item;
        if (pos < shape.size() && shape[pos] == QLatin1Char('*')) {
            ++pos;
            item = make<TClonableItem>(name);
        } else if (pos < shape.size() && shape[pos] == QLatin1Char('?')) {
            ++pos;
            item = make<TNamedItem>(name, true);
        } else {
            item = make<TNamedItem>(name);
        }
        list->Add(itemRef(item.get()));
        if (pos < shape.size() && shape[pos] == QLatin1Char('(')) {
            ++pos;
            buildItems(item->GetChildren(), shape, pos);
            ++pos; // ')'
        }
        if (pos < shape.size() && shape[pos] == QLatin1Char(',')) ++pos;
    }
}

inline Ref<TCustomTree> makeTree(const QString &shape)
{
    Ref<TCustomTree> tree = make<TCustomTree>();
    int pos = 0;
    buildItems(tree->GetItems(), shape, pos);
    return tree;
}

// The list in the notation of buildItems (without the markers).
inline QString dump(const Ref<ITreeItemList> &list)
{
    QStringList parts;
    for (int i = 0; list && i < list->Count(); ++i) {
        const Ref<ITreeItem> item = list->GetItem(i);
        QString s = nameOf(item);
        if (item->HasChildren()) s += QLatin1Char('(') + dump(item->GetChildList()) + QLatin1Char(')');
        parts << s;
    }
    return parts.join(QLatin1Char(','));
}

// The first item of that name, in pre-order.
inline Ref<ITreeItem> findItem(const Ref<ITree> &tree, const QString &name)
{
    for (TITreeEnumerator e(tree); e.MoveNext();)
        if (nameOf(e.Current()) == name) return e.Current();
    return {};
}

} // namespace lumivox::test
