/*
 * A spin box for whole, hexadecimal or decimal numbers whose value lives in the line edit's text:
 * reading parses it, writing formats it, so precision beyond the shown decimals is lost. Typed
 * text is reported by Change(), while Enter, steps and leaving the field go through SetValue,
 * which reports for itself. busy_ keeps the two from reporting the same change twice, and
 * reportChanges_ silences typing until the value is committed. lastReported_ lets a later SetValue
 * find out that typed text was not yet reported.
 */
#include "ui/controls/TavoSpinEdit.h"
#include "ui/UiLog.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "ui/controls/NotifyHintInt.h"
#include "ui/UiStrings.h"

#include <QKeyEvent>
#include <QLocale>
#include <QScopeGuard>
#include <QtDebug>
#include <cmath>

namespace lumivox {

namespace {

// Halves to even, like every rounding of the system.
double roundToInteger(double v)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

// The number part of a display format such as ",0.00 s": "," asks for
// thousands separators, the digits after "." give the decimals ("0" always
// shown, "#" only when not zero); text before and after is kept as it is.
QString formatFloat(const QString &format, double value, const QLocale &locale)
{
    const auto isNumberChar = [](QChar c) {
        return c == u'0' || c == u'#' || c == u',' || c == u'.';
    };
    // The format is split at its first run of number characters: ",0.00 s" gives an empty lead,
    // the number part ",0.00" and the tail " s".
    qsizetype i = 0;
    while (i < format.size() && !isNumberChar(format[i])) ++i;
    const QString lead = format.left(i);
    const qsizetype start = i;
    while (i < format.size() && isNumberChar(format[i])) ++i;
    const QString number = format.mid(start, i - start);
    QString tail = format.mid(i);
    // Quotes around a literal suffix are not shown: 0.0 "mm" ends in a plain mm.
    tail.remove(u'"');
    tail.remove(u'\'');

    const qsizetype dot = number.indexOf(u'.');
    // A comma asks for grouping only when it stands before the decimal point.
    const bool grouped = number.left(dot < 0 ? number.size() : dot).contains(u',');
    int minDecimals = 0;
    int maxDecimals = 0;
    if (dot >= 0) {
        for (QChar c : number.mid(dot + 1)) {
            if (c == u'0') ++minDecimals, ++maxDecimals;
            else if (c == u'#') ++maxDecimals;
        }
    }
    QLocale loc = locale;
    loc.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    if (value == 0) value = 0; // no "-0"
    QString text = loc.toString(value, 'f', maxDecimals);
    if (maxDecimals > minDecimals) {
        const QString point = loc.decimalPoint();
        qsizetype decimals = maxDecimals;
        // The text starts with the most decimals allowed and loses zeros down to the least:
        // "0.0##" turns 1.5 from "1.500" into "1.5". With "0.##" the value 2 loses both zeros and
        // then the bare decimal point.
        while (decimals > minDecimals && text.endsWith(u'0')) {
            text.chop(1);
            --decimals;
        }
        if (decimals == 0 && text.endsWith(point)) text.chop(point.size());
    }
    return lead + text + tail;
}

// Reduces a typed text to digits, one kind of decimal separator and a
// leading minus, so that "1.5 s" and "1,5 s" both read as 1.5 where
// neither character separates thousands.
QString normalizeNumberText(QString text, const QString &decimal, const QString &thousands)
{
    text = text.trimmed();
    // Thousands separators go first, so a point or comma that is left can only mean decimals. With
    // a decimal point and grouping commas, "1,234.5" becomes "1234.5", but "1,5" reads as 15.
    if (thousands != decimal) text.remove(thousands);
    if (thousands != u"." && decimal != u".") text.replace(u'.', decimal);
    if (thousands != u"," && decimal != u",") text.replace(u',', decimal);
    // An empty field and a lone minus count as zero, so a half-typed number does not fail to
    // parse.
    if (text.isEmpty()) text = QStringLiteral("0");
    else if (text == u"-") text = QStringLiteral("-0");
    const QChar first = text[0];
    QString result;
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || decimal.contains(c)) result += c;
    }
    // Only a minus in the first place counts; one further inside was dropped with the other
    // characters.
    if (first == u'-') result.prepend(u'-');
    return result;
}

// Replaces the placeholders one after the other, like a format routine.
QString fillPlaceholders(QString pattern, const QString &placeholder, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &v : values) {
        const qsizetype at = pattern.indexOf(placeholder, from);
        if (at < 0) break;
        pattern.replace(at, placeholder.size(), v);
        // The search goes on behind the inserted value, so a value that contains the placeholder
        // itself is not replaced again.
        from = at + v.size();
    }
    return pattern;
}

bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Keys that edit the text, as opposed to moving, spinning or shortcuts.
bool isEditingKey(const QKeyEvent *e)
{
    if (isEnter(e) || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo))
        return true;
    // Control characters, such as the one Ctrl+C yields, are not printable and so do not count as
    // editing; Backspace and Delete had to be named above for the same reason.
    return !e->text().isEmpty() && e->text()[0].isPrint();
}

} // namespace

TTavoSpinEdit::TTavoSpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    CheckOptions |= TCheckOption::coCheckOnExit;
    {
        busy_ = true;
        PlatformSetValue(0);
        busy_ = false;
    }
    lastReported_ = GetValue();
    // Connected only after the first text is set, so construction reports no change.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { Change(); });
}

double TTavoSpinEdit::PlatformGetValue() const
{
    const QLocale loc = locale();
    if (ValueType == TValueType::vtHex) {
        QString digits;
        for (QChar c : text().trimmed()) {
            if (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f')) digits += c;
        }
        bool ok = false;
        const qlonglong v = digits.toLongLong(&ok, 16);
        // No digits at all, or more than 64 bits can hold, gives MinValue; "1F" gives 31.
        return ok ? static_cast<double>(v) : MinValue;
    }
    bool ok = false;
    const double v = loc.toDouble(normalizeNumberText(text(), loc.decimalPoint(), loc.groupSeparator()), &ok);
    // Text that still is no number, such as "1.2.3" with a decimal point, reads as MinValue.
    if (!ok) return MinValue;
    return ValueType == TValueType::vtInteger ? roundToInteger(v) : v;
}

double TTavoSpinEdit::GetValue() const
{
    if (ValueType == TValueType::vtFloat && !DisplayFormat.isEmpty()) {
        const QLocale loc = locale();
        bool ok = false;
        const double v = loc.toDouble(normalizeNumberText(text(), loc.decimalPoint(), loc.groupSeparator()), &ok);
        return ok ? v : MinValue;
    }
    return PlatformGetValue();
}

QString TTavoSpinEdit::FormatText(double value) const
{
    switch (ValueType) {
    case TValueType::vtHex:
        return QString::number(static_cast<qlonglong>(roundToInteger(value)), 16).toUpper();
    case TValueType::vtInteger:
        if (!DisplayFormat.isEmpty()) return formatFloat(DisplayFormat, roundToInteger(value), locale());
        return QString::number(static_cast<qlonglong>(roundToInteger(value)));
    case TValueType::vtFloat:
        break;
    }
    if (!DisplayFormat.isEmpty()) return formatFloat(DisplayFormat, value, locale());
    QLocale loc = locale();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    // This rounding reaches the value itself: with Decimal 2, 1.239 is written as 1.24 and
    // GetValue() then returns 1.24.
    return loc.toString(value == 0 ? 0.0 : value, 'f', Decimal);
}

void TTavoSpinEdit::PlatformSetValue(double value)
{
    if (CheckOptions & TCheckOption::coCheckOnChange) value = CheckValue(value);
    const QString text = FormatText(value);
    // setText() would reset the cursor and the undo history, so equal text is left untouched.
    if (lineEdit()->text() != text) lineEdit()->setText(text);
}

bool TTavoSpinEdit::IsInRange(double value) const
{
    // Equal limits mean that there is no range, not that a single value is allowed.
    if (MinValue == MaxValue) return true;
    return value >= MinValue && value <= MaxValue;
}

double TTavoSpinEdit::CheckValue(double value) const
{
    if (MinValue == MaxValue) return value;
    if (value < MinValue) return MinValue;
    if (value > MaxValue) return MaxValue;
    return value;
}

void TTavoSpinEdit::SetValue(double newValue)
{
    // busy_ stays set until the end, even while changed() is emitted: a receiver that calls
    // SetValue has no effect, and the textChanged caused here is not reported a second time by
    // Change().
    if (busy_) return;
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    // Comparing with the text alone would miss silent typing. If 5 was reported last and the user
    // typed 7 with reports off, SetValue(7) finds 7 in the text already but must still emit
    // changed().
    if (newValue != lastReported_ || newValue != GetValue()) changed_ = true;
    PlatformSetValue(newValue);
    update();
    if (changed_) {
        emit changed();
        lastReported_ = GetValue();
        changed_ = false;
    }
}

void TTavoSpinEdit::CommitValue(bool forced)
{
    double v = GetValue();
    // The hint has to come before the value is limited, as the text is in range afterwards.
    if (!IsInRange(v)) ShowRangeHint();
    v = CheckValue(v);
    if (v != GetValue() || forced) {
        // A forced commit, as by Enter, emits changed() even when the value is the same as before.
        if (forced) changed_ = true;
        SetValue(v);
    }
}

void TTavoSpinEdit::Change()
{
    if (busy_) return;
    // lastReported_ is left alone here, so that the next SetValue can recognise the typed text as
    // new.
    if (!reportChanges_) return;
    lastReported_ = GetValue();
    emit changed();
}

void TTavoSpinEdit::Spin(bool up)
{
    if (isReadOnly()) return;
    const QString before = text();
    {
        const bool report = reportChanges_;
        // Reports from the text are off during the step, which leaves the changed() of SetValue as
        // its report.
        reportChanges_ = false;
        const auto restore = qScopeGuard([this, report] { reportChanges_ = report; });
        const double current = GetValue();
        // The handler returns the new value itself, not a difference. Without coCheckOnChange a
        // step may pass a limit; leaving the field brings it back.
        if (OnCustomIncrement) SetValue(OnCustomIncrement(this, current, up));
        else SetValue(up ? current + Increment : current - Increment);
        if (locale().toLower(text()) != locale().toLower(before)) {
            // setText() clears the modified flag, although a step is an edit by the user.
            lineEdit()->setModified(true);
            Change();
        }
    }
    if (up) emit topClick();
    else emit bottomClick();
}

void TTavoSpinEdit::UpClick()
{
    Spin(true);
}

void TTavoSpinEdit::DownClick()
{
    Spin(false);
}

void TTavoSpinEdit::stepBy(int steps)
{
    // Each step is a click of its own: stepBy(-3) runs DownClick() three times, and each one
    // starts from the rounded text the last one left.
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0) UpClick();
        else DownClick();
    }
}

QAbstractSpinBox::StepEnabled TTavoSpinEdit::stepEnabled() const
{
    if (isReadOnly()) return StepNone;
    // Both directions stay enabled at the limits, so topClick() and bottomClick() are emitted
    // there too.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TTavoSpinEdit::validate(QString &, int &) const
{
    // Any text may stand while typing; it is checked when committed.
    return QValidator::Acceptable;
}

bool TTavoSpinEdit::AcceptsCharacter(QChar c) const
{
    if (c >= u'0' && c <= u'9') return true;
    if (ValueType == TValueType::vtHex) return (c.toLower() >= u'a' && c.toLower() <= u'f');
    const QLocale loc = locale();
    return c == u'-' || c == u'+' || c == u'.' || c == u',' || loc.decimalPoint().contains(c)
           || loc.groupSeparator().contains(c);
}

void TTavoSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isEditingKey(event)) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    const bool enter = isEnter(event);
    if (enter && !ChangeModes.testFlag(TOnChangeMode::ocmReturn)) {
        // Without Enter-commit mode Enter is the dialog's key: it commits
        // the value and goes on to the default button.
        reportChanges_ = true;
        CommitValue(true);
        event->ignore();
        return;
    }
    if (enter || ChangeModes.testFlag(TOnChangeMode::ocmChange)) {
        reportChanges_ = true;
        // The key has not reached the edit yet, so this limits the value from before it. The new
        // text is reported by Change() when the base class inserts the character.
        CommitValue(enter);
        if (enter) event->accept();
        else QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    // In this mode typing is silent: the value is reported when Enter or leaving the field commits
    // it.
    reportChanges_ = false;
    const QString typed = event->text();
    if (!typed.isEmpty() && typed[0].isPrint() && !AcceptsCharacter(typed[0])) {
        // Accepting the event swallows the character, so it does not travel on to the parent.
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TTavoSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // A pop-up (the edit's context menu) takes the focus only for a moment:
    // the user has not left the field.
    if (event->reason() == Qt::PopupFocusReason) {
        QAbstractSpinBox::focusOutEvent(event);
        return;
    }
    if ((CheckOptions & TCheckOption::coCheckOnExit) && !IsInRange(GetValue())) PostRangeHint();
    if (!IsInRange(GetValue())) PostRangeHint();
    // Limits the value whatever the options say, and reports text that was typed silently. It
    // comes before the base class, whose editingFinished() then finds the final value.
    SetValue(CheckValue(GetValue()));
    QAbstractSpinBox::focusOutEvent(event);
}

QSize TTavoSpinEdit::sizeHint() const
{
    return sizeFor(QAbstractSpinBox::sizeHint());
}

QSize TTavoSpinEdit::minimumSizeHint() const
{
    return sizeFor(QAbstractSpinBox::minimumSizeHint());
}

// Room for the widest text the edit can show: either limit (or 0 without a
// range), formatted with the suffix, behind the prefix, as the platform
// spin boxes measure theirs.
QSize TTavoSpinEdit::sizeFor(const QSize &base) const
{
    // The style may still change the font, which has to be settled before text is measured.
    ensurePolished();
    const QFontMetrics fm(fontMetrics());
    int textWidth = 0;
    for (double v : {MinValue, MaxValue, 0.0})
        textWidth = std::max(textWidth, fm.horizontalAdvance(Prefix + FormatText(v) + QLatin1Char(' ')));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(textWidth + 2, lineEdit()->sizeHint().height());
    // The style adds the room for frame and buttons; the result is then kept from falling below
    // the base class's size.
    const QSize fitted = style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
    return QSize(std::max(base.width(), fitted.width()), std::max(base.height(), fitted.height()));
}

void TTavoSpinEdit::PostRangeHint()
{
    // Deferred until the focus change is over; requests in between give
    // one balloon.
    if (rangeHintPending_) return;
    rangeHintPending_ = true;
    // With this as context the queued call is dropped if the control is destroyed before it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a failing hint does not block later ones.
            rangeHintPending_ = false;
            try {
                ShowRangeHint();
            } catch (const std::exception &e) {
                qCWarning(lcUi, "%s", e.what());
            }
        },
        Qt::QueuedConnection);
}

void TTavoSpinEdit::ShowRangeHint()
{
    QString message = UiStrings::Translate(UiStrings::SpinEditRange);
    switch (ValueType) {
    case TValueType::vtHex:
        return;
    case TValueType::vtInteger:
        message = fillPlaceholders(message, QStringLiteral("%d"),
                                   {QString::number(static_cast<qlonglong>(roundToInteger(MinValue))),
                                    QString::number(static_cast<qlonglong>(roundToInteger(MaxValue)))});
        break;
    case TValueType::vtFloat: {
        QLocale loc = locale();
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        // A message may carry its limits as %d or %f; both end up as %f and are filled with two
        // decimals, whatever Decimal is.
        message.replace(QStringLiteral("%d"), QStringLiteral("%f"));
        message = fillPlaceholders(message, QStringLiteral("%f"),
                                   {loc.toString(MinValue, 'f', 2), loc.toString(MaxValue, 'f', 2)});
        break;
    }
    }
    ShowNotifyHint(mapToGlobal(QPoint(width(), height())), QString(), message, 3000, 4);
}

void TTavoSpinEdit::SetChangeModes(TOnChangeModes value)
{
    ChangeModes = value;
    // Limiting on every change needs ocmChange and is switched off without it; setting ocmChange
    // again does not bring it back.
    if (!ChangeModes.testFlag(TOnChangeMode::ocmChange)) CheckOptions &= ~TCheckOptions(TCheckOption::coCheckOnChange);
}

void TTavoSpinEdit::SetSuffix(const QString &value)
{
    Suffix = value;
    // Decimal 2 and the suffix mm give ",0.00 mm". The decimals are fixed in the format at this
    // moment, so SetDecimal has to be called before SetSuffix to count.
    SetDisplayFormat(QStringLiteral(",0.") + QString(Decimal, u'0') + u' ' + Suffix);
}

void TTavoSpinEdit::SetDisplayFormat(const QString &value)
{
    const double v = GetValue();
    DisplayFormat = value;
    // busy_ keeps the new look of the same value from being reported as a change.
    busy_ = true;
    PlatformSetValue(v);
    busy_ = false;
}

void TTavoSpinEdit::SetDecimal(int value)
{
    // Fewer decimals shorten the value for good: 1.24 with one decimal becomes 1.2, and raising
    // Decimal again gives 1.20.
    const double v = GetValue();
    Decimal = value;
    busy_ = true;
    PlatformSetValue(v);
    busy_ = false;
}

void TTavoSpinEdit::SetValueType(TValueType value)
{
    // Read under the old type, before the switch: the integer text "10" must become "A", while
    // read as hexadecimal it would be 16.
    const double v = GetValue();
    ValueType = value;
    busy_ = true;
    PlatformSetValue(v);
    busy_ = false;
}

} // namespace lumivox
