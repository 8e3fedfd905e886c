/*
 * Renders shortcuts with key names from the string table and feeds them to menus through a proxy
 * style. A Qt combination becomes a TShortCut, with keyCode supplying the low byte and the
 * modifiers the high bits; keyName then turns that byte back into text. Both directions read the
 * same two key tables, so a changed entry affects recognition and display together. Menu items go
 * through TranslatedMenuItemText when measured and again when drawn, which keeps width and text in
 * step.
 */
#include "ui/controls/TranslateableShortcuts.h"

#include "ui/shell/StandardIconFiles.h"
#include "ui/UiStrings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <array>

namespace lumivox {

namespace {

QString text(const TableText &source)
{
    return source.text();
}

// Keys without a fixed name that the keyboard names by what is printed on
// it (the system's key names), as Qt keys.
struct SystemKey {
    std::uint8_t code;
    Qt::Key key;
};
// Several codes share one Qt key, so the reverse lookup depends on the order and on the code
// values. Comma stands under 108, 110 and 188, for example: keyName accepts all three, while
// keyCode returns 110 for the keypad and 188 otherwise.
constexpr std::array<SystemKey, 31> systemKeys{{
    {12, Qt::Key_Clear},       {19, Qt::Key_Pause},      {20, Qt::Key_CapsLock},  {41, Qt::Key_Select},
    {42, Qt::Key_Print},       {43, Qt::Key_Execute},    {44, Qt::Key_SysReq},    {47, Qt::Key_Help},
    {91, Qt::Key_Meta},        {92, Qt::Key_Meta},       {93, Qt::Key_Menu},      {95, Qt::Key_Sleep},
    {106, Qt::Key_Asterisk},   {107, Qt::Key_Plus},      {108, Qt::Key_Comma},    {109, Qt::Key_Minus},
    {110, Qt::Key_Comma},      {111, Qt::Key_Slash},     {144, Qt::Key_NumLock},  {145, Qt::Key_ScrollLock},
    {186, Qt::Key_Udiaeresis}, {187, Qt::Key_Plus},      {188, Qt::Key_Comma},    {189, Qt::Key_Minus},
    {190, Qt::Key_Period},     {191, Qt::Key_NumberSign}, {192, Qt::Key_Odiaeresis}, {219, Qt::Key_ssharp},
    {220, Qt::Key_AsciiCircum}, {222, Qt::Key_Adiaeresis}, {226, Qt::Key_Less},
}};

// The keys with a fixed name.
struct NamedKey {
    std::uint8_t code;
    const TableText *name;
    Qt::Key key;
};
const std::array<NamedKey, 15> namedKeys{{
    {8, &UiStrings::KeyBackspace, Qt::Key_Backspace}, {9, &UiStrings::KeyTab, Qt::Key_Tab},
    {13, &UiStrings::KeyEnter, Qt::Key_Return},       {27, &UiStrings::KeyEscape, Qt::Key_Escape},
    {32, &UiStrings::KeySpace, Qt::Key_Space},        {33, &UiStrings::KeyPageUp, Qt::Key_PageUp},
    {34, &UiStrings::KeyPageDown, Qt::Key_PageDown},  {35, &UiStrings::KeyEnd, Qt::Key_End},
    {36, &UiStrings::KeyHome, Qt::Key_Home},          {37, &UiStrings::KeyLeft, Qt::Key_Left},
    {38, &UiStrings::KeyUp, Qt::Key_Up},              {39, &UiStrings::KeyRight, Qt::Key_Right},
    {40, &UiStrings::KeyDown, Qt::Key_Down},          {45, &UiStrings::KeyInsert, Qt::Key_Insert},
    {46, &UiStrings::KeyDelete, Qt::Key_Delete},
}};

QString keyName(std::uint8_t code)
{
    for (const NamedKey &k : namedKeys)
        if (k.code == code) return text(*k.name);
    // These codes equal the character values, so 83 gives "S".
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) return QString(QChar(char16_t(code)));
    // Code 101 becomes character 53, "5"; the text does not tell keypad digits from the top row.
    if (code >= 96 && code <= 105) return QString(QChar(char16_t(code - 48))); // numeric keypad
    // 112 gives F1 and 135 gives F24.
    if (code >= 112 && code <= 135) return QStringLiteral("F%1").arg(code - 111);
    for (const SystemKey &k : systemKeys)
        if (k.code == code) return QKeySequence(k.key).toString(QKeySequence::NativeText);
    return {}; // no key of the keyboard
}

// Finds the code for a Qt key; 0 means none. The keypad flag matters for digits and operators,
// where one Qt key stands for two physical keys.
std::uint8_t keyCode(Qt::Key key, bool keypad)
{
    // Qt's digit keys have their character values: 5 is 53 on the top row and 96 + 5 = 101 on the
    // keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint8_t(keypad ? 96 + (key - Qt::Key_0) : key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::uint8_t(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return std::uint8_t(112 + (key - Qt::Key_F1));
    // Qt reports the keypad's Enter separately from Return, which is the one in namedKeys; both
    // share code 13.
    if (key == Qt::Key_Enter) return 13;
    // Qt delivers Shift+Tab as Backtab. Mapping it to Tab's code lets the Shift modifier supply
    // the rest.
    if (key == Qt::Key_Backtab) return 9;
    for (const NamedKey &k : namedKeys)
        if (k.key == key) return k.code;
    // Must run before the systemKeys search, which prefers codes above 111 and would turn the
    // keypad's Plus into 187 instead of 107.
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    for (const SystemKey &k : systemKeys)
        if (k.key == key && k.code > 111) return k.code; // the main keyboard's key first
    // Reached by keys listed only up to 111, such as Pause (19). With two such codes the first
    // entry wins: Meta gives 91, not 92.
    for (const SystemKey &k : systemKeys)
        if (k.key == key) return k.code;
    return 0;
}

} // namespace

QString TranslatedShortCutToText(TShortCut shortCut)
{
    const QString name = keyName(std::uint8_t(shortCut & 0xFF));
    // Checked before the modifiers are added, so the result is never a bare modifier text and
    // callers can test for empty.
    if (name.isEmpty()) return {};
    // No separator is inserted here, so the modifier texts must bring their own. 0x6053 yields the
    // Shift text, the Ctrl text and then "S" (0x53).
    QString result;
    if (shortCut & scShift) result += text(UiStrings::ModifierShift);
    if (shortCut & scCtrl) result += text(UiStrings::ModifierCtrl);
    if (shortCut & scAlt) result += text(UiStrings::ModifierAlt);
    return result + name;
}

TShortCut ShortCutFromKeyCombination(QKeyCombination combination)
{
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    // Ignoring Meta would show Meta+S as plain "S"; with 0 the caller falls back to Qt's text.
    if (mods & Qt::MetaModifier) return 0; // no such modifier in our shortcuts
    const std::uint8_t code = keyCode(combination.key(), mods & Qt::KeypadModifier);
    // Must precede the modifiers: a modifier bit alone would make the result nonzero, and callers
    // take 0 as failure.
    if (code == 0) return 0;
    TShortCut s = code;
    if (mods & Qt::ShiftModifier) s |= scShift;
    if (mods & Qt::ControlModifier) s |= scCtrl;
    if (mods & Qt::AltModifier) s |= scAlt;
    return s;
}

QString TranslatedKeySequenceText(const QKeySequence &sequence)
{
    QStringList chords;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination c = sequence[i];
        const TShortCut s = ShortCutFromKeyCombination(c);
        const QString t = s ? TranslatedShortCutToText(s) : QString();
        chords << (t.isEmpty() ? QKeySequence(c).toString(QKeySequence::NativeText) : t);
    }
    return chords.join(QStringLiteral(", "));
}

QString TranslatedMenuItemText(const QString &itemText)
{
    const qsizetype tab = itemText.indexOf(u'\t');
    if (tab < 0) return itemText;
    // Menus write the shortcut in native form, so it is parsed the same way. For
    // "&Speichern\tCtrl+S" the caption, its mnemonic and the tab stay, and only "Ctrl+S" is
    // replaced.
    const QKeySequence seq = QKeySequence::fromString(itemText.mid(tab + 1), QKeySequence::NativeText);
    if (seq.isEmpty()) return itemText;
    return itemText.left(tab + 1) + TranslatedKeySequenceText(seq);
}

TTranslatedShortcutStyle::TTranslatedShortcutStyle(QStyle *base) : QProxyStyle(base) {}

void TTranslatedShortcutStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                           const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            // The option is const and belongs to the caller, so the text is changed in a copy.
            QStyleOptionMenuItem copy(*item);
            copy.text = TranslatedMenuItemText(item->text);
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize TTranslatedShortcutStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                                 const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            QStyleOptionMenuItem copy(*item);
            copy.text = TranslatedMenuItemText(item->text);
            // The menu measured the text with Qt's names; add the difference.
            QSize s = size;
            const QFontMetrics fm(item->font);
            // The width only grows: a text 6 pixels wider adds 6, a narrower one adds 0.
            s.rwidth() += std::max(0, fm.horizontalAdvance(copy.text) - fm.horizontalAdvance(item->text));
            return QProxyStyle::sizeFromContents(type, &copy, s, widget);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QIcon TTranslatedShortcutStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                             const QWidget *widget) const
{
    const QIcon icon = StandardIconFromFiles(standardIcon, option);
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}

void InstallTranslatedShortcuts()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) return;
    if (qobject_cast<TTranslatedShortcutStyle *>(QApplication::style())) return;
    // The proxy takes ownership of its base, and setStyle replaces the application's current
    // style. A new instance of the same style therefore serves as base, so that no style object
    // gets two owners.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new TTranslatedShortcutStyle(base));
}

const UnitEntry &TranslateableShortcutsUnit()
{
    // Static, so the returned reference stays valid after the call.
    static const UnitEntry entry{"TranslateableShortcuts", &InstallTranslatedShortcuts, nullptr};
    return entry;
}

} // namespace lumivox
