#include "ui/dialogs/ErrorTreeFrameUnit.h"

#include "core/services/ErrorCounterImp.h"
#include "ui/images/CustomImageList.h"
#include "ui/UiStrings.h"
#include "ui/tree/VirtualTreeViewTools.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace lumivox {

namespace {
enum Role { CaptionRole = Qt::UserRole + 10, ImageRole, LevelRole, NodeIDRole, TextRole };

// Error texts break their lines with CR (a blank line is two): shown as
// line breaks, never dropped.
QString DisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The width of the error column when the numbers need no more.
constexpr int ErrorColumnWidth = 60;
// The text column never gets narrower, however small the window.
constexpr int MinTextColumnWidth = 40;

// The margin the style leaves on either side of an item's text.
int textMargin(const QWidget *view)
{
    return view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

// The text of an entry (line breaks as "\n") laid out in width pixels:
// broken at word boundaries, and inside a word only where the word alone
// is wider than the line (a long file name), so that no character is cut
// off or replaced by an ellipsis. Returns the height of all lines.
qreal layoutWrapped(QTextLayout &layout, QString text, qreal width)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(textOption);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// The entries' texts wrapped to the width of their column; each row is
// as high as its text needs, plus 10 pixels. The delegate draws the text
// itself because the style's wrapping would shorten a word wider than the
// column with an ellipsis.
class WrappedTextDelegate : public QStyledItemDelegate {
public:
    explicit WrappedTextDelegate(QTreeView *view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() != 1) return size;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (opt.text.isEmpty()) return size;
        // As the text is drawn: within the cell less its text margins.
        const qreal width = view_->columnWidth(1) - 2 * textMargin(view_);
        if (width <= 0) return size;
        QTextLayout layout(QString(), opt.font);
        const int height = int(std::ceil(layoutWrapped(layout, opt.text, width)));
        if (height > 0) size.setHeight(std::max(size.height(), height + 10));
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (index.column() != 1 || opt.text.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                                   .adjusted(textMargin(view_), 0, -textMargin(view_), 0);
        const QString text = opt.text;
        // Background, selection and focus as the style draws them.
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QTextLayout layout(QString(), opt.font);
        const qreal height = layoutWrapped(layout, text, textRect.width());
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        const QPalette::ColorRole role = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setPen(opt.palette.color(group, role));
        painter->setClipRect(opt.rect);
        // Centred in the row as the style centres a single line.
        const qreal top = textRect.top() + std::max<qreal>(0, (textRect.height() - height) / 2);
        layout.draw(painter, QPointF(textRect.left(), top));
        painter->restore();
    }

private:
    QTreeView *view_;
};

QString tr8(const TableText &s)
{
    return s.text();
}

struct Group {
    TErrorType kind;
    const TableText *title;
    int image;
};
const Group kGroups[] = {
    {etCriticalError, &UiStrings::ErrorGroupCritical, 0},
    {etWarning, &UiStrings::ErrorGroupWarnings, 2},
    {etHint, &UiStrings::ErrorGroupHints, 4},
};
} // namespace

TErrorTreeFrame::TErrorTreeFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ErrorTreeFrame"));
    resize(478, 325);

    ImageList = new TCustomImageList(16, 16, this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning,
                                               QStyle::SP_MessageBoxInformation};
    for (QStyle::StandardPixmap p : pictures) {
        const QImage image = style()->standardIcon(p).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ImageList->Add(image);
        // The same kind without entries.
        ImageList->Add(DisabledImage(image));
    }

    VT = new QTreeWidget(this);
    VT->setObjectName(QStringLiteral("VT"));
    VT->setColumnCount(2);
    VT->setHeaderLabels({tr8(UiStrings::ErrorColumnError), tr8(UiStrings::ErrorColumnInformation)});
    VT->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    VT->header()->setMinimumSectionSize(0);
    // The text column is sized by FitTextColumn, never wider than it shows:
    // a stretched last section keeps its design width when the view is
    // narrower, and its text would wrap beyond the visible edge.
    VT->header()->setStretchLastSection(false);
    VT->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    VT->setColumnWidth(0, ErrorColumnWidth);
    VT->setColumnWidth(1, 414);
    VT->setItemDelegate(new WrappedTextDelegate(VT));
    // Rows are measured again whenever the text column changes its width.
    connect(VT->header(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
        if (column == 1) VT->doItemsLayout();
    });
    VT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VT->setWordWrap(true);
    VT->setUniformRowHeights(false);
    VT->setSelectionMode(QAbstractItemView::ExtendedSelection);
    VT->setSelectionBehavior(QAbstractItemView::SelectRows);
    VT->setContextMenuPolicy(Qt::CustomContextMenu);
    VT->viewport()->installEventFilter(this);

    PopupMenuCopy = new QMenu(this);
    PopupMenuCopy->setObjectName(QStringLiteral("PopupMenuCopy"));
    AlleFehlerkopieren1 = PopupMenuCopy->addAction(tr8(UiStrings::ErrorCopyAll));
    AlleFehlerkopieren1->setObjectName(QStringLiteral("AlleFehlerkopieren1"));
    N1 = PopupMenuCopy->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    CopyMenuItem = PopupMenuCopy->addAction(tr8(UiStrings::ErrorCopySelected));
    CopyMenuItem->setObjectName(QStringLiteral("CopyMenuItem"));
    connect(AlleFehlerkopieren1, &QAction::triggered, this, &TErrorTreeFrame::AlleFehlerkopieren1Click);
    connect(CopyMenuItem, &QAction::triggered, this, &TErrorTreeFrame::CopyMenuItemClick);
    connect(VT, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenuCopy->popup(VT->viewport()->mapToGlobal(pos)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VT);
}

TErrorTreeFrame::~TErrorTreeFrame() = default;

bool TErrorTreeFrame::eventFilter(QObject *watched, QEvent *event)
{
    // "Copy selected" is offered exactly when something is selected.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        CopyMenuItem->setEnabled(!VT->selectedItems().isEmpty());
    // The viewport narrows when the vertical scroll bar comes and when the
    // window shrinks; the text column follows.
    if (watched == VT->viewport() && event->type() == QEvent::Resize) FitTextColumn();
    return QFrame::eventFilter(watched, event);
}

void TErrorTreeFrame::addNode(QTreeWidgetItem *node, const TErrorNode &record)
{
    node->setData(0, CaptionRole, record.Caption);
    node->setData(0, ImageRole, record.ImageIndex);
    node->setData(0, LevelRole, record.Level);
    node->setData(0, NodeIDRole, record.NodeID);
    // An entry without error number (-1) shows an empty cell.
    node->setText(0, record.Caption == QLatin1String("-1") ? QString() : record.Caption);
    node->setData(0, TextRole, record.Text);
    node->setText(1, DisplayText(record.Text));
    node->setIcon(0, ImageList->Icon(record.ImageIndex));
    const QString hint = tr8(UiStrings::ErrorCodeHint) + QLatin1Char(' ') + record.Caption;
    node->setToolTip(1, hint);
    if (record.Level == 1) node->setToolTip(0, hint);
}

void TErrorTreeFrame::FillTree()
{
    VT->clear();
    for (const Group &g : kGroups) {
        const int count = counter_ ? counter_->GetCount(g.kind) : 0;
        auto *group = new QTreeWidgetItem(VT);
        TErrorNode record;
        record.Caption = tr8(*g.title) + QLatin1Char(' ') + QString::number(count);
        record.ImageIndex = count >= 1 ? g.image : g.image + 1;
        record.Level = 0;
        record.NodeID = TGetUniqueVirtualTreeNodeID::GetNodeID(VT->indexFromItem(group));
        addNode(group, record);
        for (int i = 0; i < count; ++i) {
            auto *entry = new QTreeWidgetItem(group);
            TErrorNode e;
            e.Caption = QString::number(ErrorCounterErrorNr(counter_.get(), i, g.kind));
            e.ImageIndex = g.image;
            e.Level = 1;
            e.Text = ErrorCounterText(counter_.get(), i, g.kind);
            e.NodeID = TGetUniqueVirtualTreeNodeID::GetNodeID(VT->indexFromItem(entry));
            addNode(entry, e);
        }
        // Groups without entries are never shown; a group's title and
        // count take the whole row.
        group->setHidden(count < 1);
        group->setFirstColumnSpanned(true);
        group->setExpanded(true);
    }
    FitErrorColumn();
    CopyMenuItem->setEnabled(false);
}

TErrorNode TErrorTreeFrame::NodeOf(const QTreeWidgetItem *node)
{
    TErrorNode r;
    if (!node) return r;
    r.Caption = node->data(0, CaptionRole).toString();
    r.ImageIndex = node->data(0, ImageRole).toInt();
    r.Level = node->data(0, LevelRole).toInt();
    r.Text = node->data(0, TextRole).toString();
    r.NodeID = node->data(0, NodeIDRole).toString();
    return r;
}

void TErrorTreeFrame::FitErrorColumn()
{
    // The error numbers sit behind the indentation of their level and
    // their picture: the column grows until the widest number fits.
    int needed = ErrorColumnWidth;
    const QFontMetrics metrics(VT->font());
    const int margin = textMargin(VT);
    const int picture = VT->iconSize().isValid() ? VT->iconSize().width() : 16;
    for (int g = 0; g < VT->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = VT->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            const QString number = group->child(i)->text(0);
            if (number.isEmpty()) continue;
            needed = std::max(needed, 2 * VT->indentation() + picture + 4 * margin + metrics.horizontalAdvance(number) + 4);
        }
    }
    VT->setColumnWidth(0, needed);
    FitTextColumn();
}

void TErrorTreeFrame::FitTextColumn()
{
    // Rows are measured at this width (the header's resize signal lays
    // them out again), so every line wraps inside what the viewport shows.
    const int width = std::max(MinTextColumnWidth, VT->viewport()->width() - VT->columnWidth(0));
    if (VT->columnWidth(1) != width) VT->setColumnWidth(1, width);
}

QString TErrorTreeFrame::SelectionText() const
{
    QStringList lines;
    for (int g = 0; g < VT->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = VT->topLevelItem(g);
        if (group->isHidden()) continue;
        if (group->isSelected()) lines << group->text(0);
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem *entry = group->child(i);
            if (!entry->isHidden() && entry->isSelected()) lines << entry->text(0) + QLatin1Char('\t') + entry->text(1);
        }
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TErrorTreeFrame::CopyMenuItemClick()
{
    const QString text = SelectionText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void TErrorTreeFrame::AlleFehlerkopieren1Click()
{
    VT->selectAll();
    CopyMenuItemClick();
}

} // namespace lumivox
