#pragma once
// Driving the visualization page's button tree as a user does.

#include "wizard/ButtonTreeView.h"

#include <QModelIndex>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace lumivox::test {

// The entry of the button tree with that caption.
inline QModelIndex buttonNode(TButtonTreeView *view, const QString &caption)
{
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (index.data().toString() == caption) return index;
    }
    return {};
}

// A click on the check box of a tree entry, as the user makes it.
inline void clickCheck(TButtonTreeView *view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

} // namespace lumivox::test
