/*
 * Tests the dialog that sums up recorded errors, warnings and hints in a message, a picture and a
 * grouped tree. Helpers fill an error counter, show the form without blocking and turn the tree
 * into plain strings for comparison. The later tests measure whether text can be read: one
 * computes the space the style leaves for it, the other renders the tree onto a paint device that
 * records text runs. Both depend on the event loop having run after each change of size, since row
 * heights follow the column width.
 */
#include "core/base/CoreStrings.h"
#include "core/services/ErrorCounterImp.h"
#include "support/TestSupport.h"
#include "ui/images/CustomImageList.h"
#include "ui/dialogs/ErrorSummaryDialog.h"
#include "ui/dialogs/ErrorTreeFrameUnit.h"
#include "ui/UiStrings.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QScrollBar>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <algorithm>
#include <climits>

using namespace lumivox;

namespace {

// One recorded message. The number -1 stands for none and leaves the number column blank.
struct Entry {
    TErrorType kind;
    int nr;
    const char *text;
};

Ref<IErrorCounter> counterWith(std::initializer_list<Entry> entries)
{
    Ref<TErrorCounterImp> c = make<TErrorCounterImp>();
    // Entries go in as listed; tests mix the kinds on purpose to show that the tree does the
    // grouping.
    for (const Entry &e : entries) c->AddError(QString::fromUtf8(e.text), e.nr, e.kind);
    return Ref<IErrorCounter>(static_cast<IErrorCounter *>(c.get()));
}

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

QString u8(const TableText &s)
{
    return s.text();
}

std::unique_ptr<TErrorSummaryForm> showSummary(const Ref<IErrorCounter> &counter, const QString &success = {},
                                               const QString &failure = {}, const QString &warnings = {},
                                               const QString &hints = {},
                                               TErrorSummaryForm::THelpEvent help = {})
{
    auto dialog = std::make_unique<TErrorSummaryForm>();
    dialog->Prepare(counter, success, failure, warnings, hints, std::move(help));
    dialog->show();
    // Lets pending layout and paint events run, so callers measure final positions and sizes.
    QCoreApplication::processEvents();
    return dialog;
}

// Gives one line for each visible group and an indented "number|text" line for each of its
// entries. A collapsed group is marked, so an expected list without marks also proves that the
// groups are open.
QStringList visibleRows(const TErrorSummaryForm &dialog)
{
    QStringList rows;
    const QTreeWidget *vt = dialog.ErrorTreeFrame->VT;
    for (int g = 0; g < vt->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = vt->topLevelItem(g);
        // Empty groups stay in the tree but are hidden, so they are skipped here.
        if (group->isHidden()) continue;
        rows << group->text(0) + (group->isExpanded() ? "" : " (collapsed)");
        for (int i = 0; i < group->childCount(); ++i)
            rows << "  " + group->child(i)->text(0) + "|" + group->child(i)->text(1);
    }
    return rows;
}

bool showsPicture(const TErrorSummaryForm &dialog, int index)
{
    // Images compare equal only in matching formats, so the pixmap is converted before it is held
    // against the list's picture.
    return dialog.ImageBigPic->pixmap().toImage().convertToFormat(QImage::Format_ARGB32)
           == dialog.ImageListBigPics->GetImage(index);
}

} // namespace

// The most serious kind present decides message and picture. In the first case the hint is
// recorded first, yet the critical error sets both and its group comes first. Within a group the
// order of recording is kept, W1 before W2.
TEST(ErrorSummaryDialog, MessagePictureAndGroupsFollowTheFirstMatchingKind)
{
    struct Case {
        const char *name;
        Ref<IErrorCounter> counter;
        // A reference into the string tables, resolved to text when the check runs.
        const TableText &message;
        int picture;
        QStringList rows;
    };
    const Case cases[] = {
        {"critical errors win",
         counterWith({{etHint, -1, "Hinweis"}, {etCriticalError, 17, "Datei fehlt"}, {etWarning, 3, "Achtung"}}),
         UiStrings::ErrorSummaryFailure, 0,
         {"Kritische Fehler: 1", "  17|Datei fehlt", "Warnungen: 1", "  3|Achtung", "Hinweise: 1", "  |Hinweis"}},
        {"warnings before hints", counterWith({{etWarning, 5, "W1"}, {etHint, 9, "H1"}, {etWarning, 6, "W2"}}),
         UiStrings::ErrorSummaryWarnings, 1, {"Warnungen: 2", "  5|W1", "  6|W2", "Hinweise: 1", "  9|H1"}},
        {"only hints", counterWith({{etHint, 2, "H"}}), UiStrings::ErrorSummaryHints, 2, {"Hinweise: 1", "  2|H"}},
        {"nothing recorded", counterWith({}), UiStrings::ErrorSummarySuccess, 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = showSummary(c.counter);
        EXPECT_EQ(dialog->windowTitle(), "Zusammenfassung");
        EXPECT_EQ(dialog->MessageLabel->toPlainText(), u8(c.message));
        EXPECT_TRUE(showsPicture(*dialog, c.picture));
        EXPECT_EQ(visibleRows(*dialog), c.rows);
        // Picture 3 belongs to the empty counter, where there is nothing to list and the panel is
        // hidden.
        EXPECT_EQ(dialog->Panel8->isVisible(), c.picture != 3);
    }
}

TEST(ErrorSummaryDialog, EntriesWithoutNumberTheirHintsAndNodeRecords)
{
    auto dialog = showSummary(counterWith({{etCriticalError, 42, "Kaputt"}, {etHint, -1, "Nur ein Hinweis"}}));
    const QTreeWidget *vt = dialog->ErrorTreeFrame->VT;
    // Groups have fixed places: critical errors 0, warnings 1, hints 2. The hints stay at 2
    // although no warning was recorded.
    const QTreeWidgetItem *hint = vt->topLevelItem(2)->child(0);
    EXPECT_EQ(hint->text(0), "");
    EXPECT_EQ(hint->toolTip(1), "Fehlercode: -1");
    EXPECT_EQ(hint->toolTip(0), "Fehlercode: -1");
    const TErrorNode record = TErrorTreeFrame::NodeOf(hint);
    // The record keeps the number as text although the column shows a blank for it.
    EXPECT_EQ(record.Caption, "-1");
    EXPECT_EQ(record.ImageIndex, 4);
    EXPECT_EQ(record.Level, 1);
    EXPECT_EQ(record.Text, "Nur ein Hinweis");
    EXPECT_EQ(record.NodeID, "020");

    // Groups: the hint over the text column only; an empty group has the "empty" image.
    const QTreeWidgetItem *critical = vt->topLevelItem(0);
    EXPECT_EQ(critical->toolTip(1), "Fehlercode: Kritische Fehler: 1");
    EXPECT_EQ(critical->toolTip(0), "");
    EXPECT_EQ(TErrorTreeFrame::NodeOf(critical).ImageIndex, 0);
    EXPECT_EQ(TErrorTreeFrame::NodeOf(vt->topLevelItem(1)).ImageIndex, 3);
    // The group without entries is hidden but keeps its place and its record.
    EXPECT_TRUE(vt->topLevelItem(1)->isHidden());
    EXPECT_EQ(vt->headerItem()->text(0), "Fehler");
    EXPECT_EQ(vt->headerItem()->text(1), "Informationen");
    // 60 pixels, or as wide as the widest number needs.
    EXPECT_GE(vt->columnWidth(0), 60);
}

TEST(ErrorSummaryDialog, CopyAllAndCopySelectedGiveTheRowsAsText)
{
    auto dialog = showSummary(counterWith({{etCriticalError, 1, "Erster"}, {etWarning, 7, "Zweiter"}}));
    TErrorTreeFrame *frame = dialog->ErrorTreeFrame;
    QApplication::clipboard()->clear();

    frame->AlleFehlerkopieren1->trigger();
    // Groups contribute their caption and entries their number and text with a tab between. The
    // empty group of hints leaves no line.
    EXPECT_EQ(QApplication::clipboard()->text(), "Kritische Fehler: 1\n1\tErster\nWarnungen: 1\n7\tZweiter\n");

    // Starts without a selection, so that the click alone selects the row and enables the command.
    frame->VT->clearSelection();
    // "Copy selected" follows the selection at each mouse press.
    QTest::mouseClick(frame->VT->viewport(), Qt::LeftButton, {},
                      frame->VT->visualItemRect(frame->VT->topLevelItem(1)->child(0)).center());
    EXPECT_TRUE(frame->CopyMenuItem->isEnabled());
    frame->CopyMenuItem->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "7\tZweiter\n");

    frame->VT->clearSelection();
    // A point just above the lower edge, below the last row: the press hits no entry, so nothing
    // can be copied.
    QTest::mouseClick(frame->VT->viewport(), Qt::LeftButton, {}, QPoint(5, frame->VT->viewport()->height() - 2));
    EXPECT_FALSE(frame->CopyMenuItem->isEnabled());
}

TEST(ErrorSummaryDialog, OwnTextsReplaceTheDefaultsAndAnEmptyCounterLeavesNoRoomForTheTree)
{
    // The arguments are success, failure, warnings and hints. An empty text keeps the default,
    // which is why the warning case below still shows the built-in message.
    auto failed = showSummary(counterWith({{etCriticalError, 1, "x"}}), "Gut", "Schlecht", "", "");
    EXPECT_EQ(failed->MessageLabel->toPlainText(), "Schlecht");
    auto warned = showSummary(counterWith({{etWarning, 1, "x"}}), "Gut", "Schlecht", "", "");
    EXPECT_EQ(warned->MessageLabel->toPlainText(), u8(UiStrings::ErrorSummaryWarnings));

    auto fine = showSummary(counterWith({}), "Alles gut");
    EXPECT_EQ(fine->MessageLabel->toPlainText(), "Alles gut");
    EXPECT_FALSE(fine->ErrorTreeFrame->isVisible());
    // Twice the top panel and the buttons, less the message panel inside the top panel.
    EXPECT_EQ(fine->height(), 2 * 88 + 41 - (88 - 16));
    EXPECT_EQ(fine->Panel7->height(), 88);
}

TEST(ErrorSummaryDialog, HelpButtonOnlyWithAHandlerAndBothKeysClose)
{
    auto plain = showSummary(counterWith({{etHint, 1, "h"}}));
    EXPECT_FALSE(plain->HelpBtn->isEnabled());
    EXPECT_FALSE(plain->HelpBtn->isVisible());
    // Without a handler the help button is hidden behind the OK button, which stands alone in the
    // middle.
    EXPECT_EQ(plain->HelpBtn->geometry(), plain->OkBtn->geometry());
    EXPECT_EQ(plain->OkBtn->x(), plain->width() / 2 - 161 / 2);
    EXPECT_EQ(plain->HelpBtn->text(), "&Hilfe");

    int helpCalls = 0;
    TErrorSummaryForm *sender = nullptr;
    // The handler writes to the two locals above; they are declared before the form and therefore
    // outlive it.
    auto helped = showSummary(counterWith({{etHint, 1, "h"}}), {}, {}, {}, {}, [&](TErrorSummaryForm *s) {
        ++helpCalls;
        sender = s;
    });
    EXPECT_TRUE(helped->HelpBtn->isEnabled());
    EXPECT_TRUE(helped->HelpBtn->isVisible());
    const int w = helped->BtnPanel->width();
    // Two buttons of 161 pixels and a gap of 8 make 330, centred as one block. In a panel 483 wide
    // OK starts at (483 - 330) / 2 = 76 and help at 330 + 76 - 161 = 245, which is 161 + 8 further
    // right.
    const int total = 161 + 161 + 8;
    EXPECT_EQ(helped->OkBtn->x(), (w - total) / 2);
    EXPECT_EQ(helped->HelpBtn->x(), total + (w - total) / 2 - 161);
    QTest::mouseClick(helped->HelpBtn, Qt::LeftButton);
    EXPECT_EQ(helpCalls, 1);
    EXPECT_EQ(sender, helped.get());

    // The modal call returns on Escape and on Enter.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        bool sawDialog = false;
        // The call below blocks until the dialog closes, so the key press is queued first and runs
        // inside the modal loop. That the call returns at all is part of the test.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TErrorSummaryForm *>(QApplication::activeModalWidget());
            sawDialog = d != nullptr;
            if (d) QTest::keyClick(d, key);
        });
        TErrorSummaryForm::ShowErrorSummary(counterWith({{etWarning, 1, "w"}}));
        EXPECT_TRUE(sawDialog);
    }
}

namespace {

// Where the style paints an item's text: the cell less the picture and the
// text margins on both sides.
int textWidthIn(const QTreeWidget *vt, const QTreeWidgetItem *item, int column)
{
    // The item's own index gives row and parent; the column is put in separately.
    const QModelIndex index = vt->model()->index(vt->indexFromItem(item).row(), column, vt->indexFromItem(item).parent());
    QStyleOptionViewItem option;
    option.initFrom(vt);
    option.rect = vt->visualRect(index);
    option.font = vt->font();
    option.text = item->text(column);
    option.features = QStyleOptionViewItem::HasDisplay;
    // A picture takes space from the text, so its size is announced only for cells that have one.
    if (!item->icon(column).isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        const int extent = vt->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, vt);
        option.decorationSize = QSize(extent, extent);
        option.icon = item->icon(column);
    }
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    const QRect text = vt->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, vt);
    // Item views keep the focus frame margin plus one pixel free on each side of the text. A frame
    // margin of 2 thus costs 6 pixels in all.
    const int margin = vt->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vt) + 1;
    return text.width() - 2 * margin;
}

} // namespace

TEST(ErrorSummaryDialog, TitlesCountsNumbersAndTheWrappedHintAreReadableAtTheDialogsSize)
{
    const QString destination = QStringLiteral("/home/anna/Lumivox/Meine erste Zusammenstellung/");
    // Carriage returns serve as line breaks in the recorded text, which the tree has to convert
    // for display.
    const QString hint = u8("Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des "
                            "Ordners\r\r\"%1\"\r\r nun auf eine CD oder DVD brennen.")
                             .arg(destination);
    Ref<TErrorCounterImp> c = make<TErrorCounterImp>();
    c->AddError(u8("Die Datei \"/tmp/x/icon.ico\" wurde nicht gefunden."), 101, etCriticalError);
    c->AddError(u8("Kein Icon gewählt"), 20471, etWarning);
    c->AddError(hint, -1, etHint);
    auto dialog = showSummary(Ref<IErrorCounter>(static_cast<IErrorCounter *>(c.get())));
    // The checks below hold for this size; a different default would change the column width and
    // the wrapping.
    ASSERT_EQ(dialog->size(), QSize(483, 290));
    const QTreeWidget *vt = dialog->ErrorTreeFrame->VT;
    const QFontMetrics metrics(vt->font());

    for (int g = 0; g < vt->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = vt->topLevelItem(g);
        SCOPED_TRACE(group->text(0).toStdString());
        // "Kritische Fehler: 1", "Warnungen: 1", "Hinweise: 1" in full.
        EXPECT_LE(metrics.horizontalAdvance(group->text(0)), textWidthIn(vt, group, 0));
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem *entry = group->child(i);
            // The hint has no number, so there is nothing to measure in its first column.
            if (entry->text(0).isEmpty()) continue;
            EXPECT_LE(metrics.horizontalAdvance(entry->text(0)), textWidthIn(vt, entry, 0)) << entry->text(0).toStdString();
        }
    }

    // The hint keeps its line breaks (a blank line for each CR CR) and its
    // row is high enough for all of it wrapped to the text column.
    const QTreeWidgetItem *hintRow = vt->topLevelItem(2)->child(0);
    EXPECT_EQ(hintRow->text(1), QString(hint).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    const int width = textWidthIn(vt, hintRow, 1);
    // Makes sure the wrapped height below is computed for a usable width and not for a collapsed
    // column.
    ASSERT_GT(width, 100);
    // The height of 100000 leaves the text free to grow downwards, so the result is what wrapping
    // at this width really needs.
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, hintRow->text(1));
    // The text has at least five lines: the opening, a blank one, the path, another blank one and
    // the rest.
    EXPECT_GT(needed.height(), 5 * metrics.lineSpacing() - 1);
    const QRect row = vt->visualRect(vt->indexFromItem(hintRow, 1));
    EXPECT_GE(row.height(), needed.height());
    EXPECT_GE(row.width() - 2, needed.width());
    // Copying still gives the text as it was recorded.
    EXPECT_EQ(TErrorTreeFrame::NodeOf(hintRow).Text, hint);

    // A narrower text column (a smaller window) wraps into more lines and
    // taller rows.
    dialog->resize(420, 400);
    // The new column width and the row heights that follow from it are ready only after the events
    // have run.
    QCoreApplication::processEvents();
    const int narrower = textWidthIn(vt, hintRow, 1);
    const QRect neededNow = metrics.boundingRect(QRect(0, 0, narrower, 100000), Qt::TextWordWrap, hintRow->text(1));
    EXPECT_GE(vt->visualRect(vt->indexFromItem(hintRow, 1)).height(), neededNow.height());
}

namespace {

// Records the text a widget draws, each run with the rectangle it covers in
// the widget, as the painter hands it to the paint engine: what a user gets
// to read, however the view lays its text out.
class TextRecorder : public QPaintDevice {
public:
    struct Run {
        QString text;
        QRectF rect;
    };

    // The engine is a member, so it lives as long as the device that hands it out. It gets the
    // device's address in order to append to runs.
    explicit TextRecorder(QSize size) : size_(size), engine_(this) {}
    QPaintEngine *paintEngine() const override { return &engine_; }
    std::vector<Run> runs;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        // A ratio of 1 and 96 dpi keep recorded rectangles in the same pixels as the viewport's
        // own coordinates.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDpiX: case PdmPhysicalDpiX: return 96;
        case PdmDpiY: case PdmPhysicalDpiY: return 96;
        // Pixels to millimetres at 96 dpi in whole numbers: width * 25.4 / 96, so 483 pixels give
        // 127.
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claims all features so that the painter passes its calls on without emulating them by
        // other means.
        explicit Engine(TextRecorder *owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            // Text arrives in local coordinates. The last transform is kept so that drawTextItem
            // can map it to the device.
            if (state.state() & DirtyTransform) transform_ = state.transform();
        }
        // The whole run, also where a clip would cut it: a character cut
        // off is as lost as one never drawn.
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The point is the start of the baseline, so the top lies one ascent above it. A
            // baseline at 20 with ascent 11 and descent 3 gives a rectangle from 9 to 23.
            const QRectF r(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            owner_->runs.push_back({item.text(), transform_.mapRect(r)});
        }
        // Drawing other than text is accepted and dropped.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
                void drawPoints(const QPointF *, int) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}

    private:
        TextRecorder *owner_;
        QTransform transform_;
    };

    QSize size_;
    mutable Engine engine_;
};

// Wrapping may swallow the blank or line break at the end of a line, so drawn and recorded text
// are compared without white space.
QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Every entry of the tree, scrolled into view: the text drawn in its row
// must be all of its text, each run inside the part of the text column
// the viewport shows (right of the numbers, left of a scroll bar).
QStringList unreadableEntries(QTreeWidget *vt)
{
    QStringList faults;
    for (int g = 0; g < vt->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = vt->topLevelItem(g);
        if (group->isHidden()) continue;
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem *entry = group->child(i);
            vt->scrollToItem(entry);
            // Scrolling has to be finished before the row's position is read and the viewport
            // rendered, or the two would not match.
            QCoreApplication::processEvents();
            const QRect row = vt->visualRect(vt->indexFromItem(entry, 1));
            const qreal left = vt->header()->sectionViewportPosition(1);
            // The viewport ends where a vertical scroll bar begins, so its width is the right
            // limit of what can be seen.
            const qreal right = vt->viewport()->width();
            TextRecorder recorder(vt->viewport()->size());
            vt->viewport()->render(&recorder);
            std::vector<TextRecorder::Run> runs;
            for (const TextRecorder::Run &run : recorder.runs)
                if (run.rect.center().y() > row.top() && run.rect.center().y() < row.bottom() && run.rect.right() > left)
                    runs.push_back(run);
            // Puts the runs into reading order, line by line and then from left to right, so that
            // joining them gives the text.
            std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) {
                return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
            });
            QString drawn;
            for (const TextRecorder::Run &run : runs) {
                drawn += run.text;
                // Half a pixel of tolerance allows for fractional text widths.
                if (run.rect.left() < left - 0.5 || run.rect.right() > right + 0.5)
                    faults << QStringLiteral("\"%1\" drawn at %2..%3, the column shows %4..%5")
                                  .arg(run.text)
                                  .arg(run.rect.left())
                                  .arg(run.rect.right())
                                  .arg(left)
                                  .arg(right);
            }
            // Finds text that was shortened or not drawn at all, which the position check alone
            // would miss.
            if (withoutBlanks(drawn) != withoutBlanks(entry->text(1)))
                faults << QStringLiteral("entry %1 reads \"%2\"").arg(entry->text(0), drawn);
        }
    }
    return faults;
}

} // namespace

TEST(ErrorSummaryDialog, EveryCharacterOfALongEntryIsInsideTheVisibleTextColumnGermanAndEnglish)
{
    QTranslator english;
    // The language file must load, or the English case would run with German texts.
    ASSERT_TRUE(english.load(QStringLiteral(LUMIVOX_LANGUAGE_DIR "/LumivoxWizard.ENU.lng")));
    struct Case {
        const char *name;
        bool english;
        const char *iconMissing;
    };
    const Case cases[] = {
        {"German", false, "Das Icon \"%1\" konnte nicht gefunden werden!"},
        {"English", true, "The icon \"%1\" could not be found!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Installed before the messages are composed and the dialog is built, because both take
        // their texts at that moment.
        if (c.english) QCoreApplication::installTranslator(&english);
        const QString project = QStringLiteral("/home/anna/Lumivox/Meine erste Zusammenstellung");
        const QString dest = QStringLiteral("/media/anna/USB-Stick/Zusammenstellung/dest/");
        // As the export records them: whole paths, a three-digit number
        // that widens the number column, enough rows for a scroll bar.
        Ref<TErrorCounterImp> counter = make<TErrorCounterImp>();
        // Four entries with two long paths each. They wrap to several lines and push the list
        // beyond the visible height.
        for (const char *file : {"wizard/Lumivox", "wizard/Lumivox.exe", "wizard/autorun.inf", "wizard/Lumivox.ini"})
            counter->AddError(u8(CoreStrings::FileCopyFailed).arg(project + QLatin1Char('/') + QLatin1String(file), dest),
                              108, etCriticalError);
        counter->AddError(u8(c.iconMissing).arg(QStringLiteral("/home/anna/Bilder/Symbole/Licht-und-Schatten/"
                                                               "Leuchtturm-bei-Nacht-Icon.ico")),
                          20471, etWarning);
        // A name with nothing to break at, wider than the column.
        counter->AddError(u8(c.iconMissing).arg(QStringLiteral("/home/anna/Bilder/"
                                                               "Sommerfest_2024_Leuchtturm_bei_Nacht_mit_Sternenhimmel.ico")),
                          20471, etWarning);
        counter->AddError(u8("Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des "
                             "Ordners\r\r\"%1\"\r\r nun auf eine CD oder DVD brennen.")
                              .arg(dest),
                          -1, etHint);
        auto dialog = showSummary(Ref<IErrorCounter>(static_cast<IErrorCounter *>(counter.get())));
        // Removed as soon as the texts are in place and before the first ASSERT of the loop, which
        // would leave the test with the translator still installed.
        if (c.english) QCoreApplication::removeTranslator(&english);
        ASSERT_EQ(dialog->size(), QSize(483, 290));
        QTreeWidget *vt = dialog->ErrorTreeFrame->VT;
        // The header text shows which language the dialog was really built in.
        ASSERT_EQ(vt->headerItem()->text(1), c.english ? u8("Information") : u8("Informationen"));
        ASSERT_TRUE(vt->verticalScrollBar()->isVisible()) << "more rows than the dialog shows";
        ASSERT_GT(vt->columnWidth(0), 60) << "the numbers widened their column";
        EXPECT_EQ(unreadableEntries(vt), QStringList());

        // A larger window wraps less and still shows every character.
        dialog->resize(700, 400);
        QCoreApplication::processEvents();
        // Checked again because the wider column gives new line breaks and row heights, and the
        // earlier layout must not linger.
        EXPECT_EQ(unreadableEntries(vt), QStringList());
    }
}
