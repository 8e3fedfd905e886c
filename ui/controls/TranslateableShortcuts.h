#pragma once

#include "core/object/Units.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QProxyStyle>
#include <QString>
#include <cstdint>

namespace lumivox {

// A keyboard shortcut as menus and actions store it: the key code (a
// Windows virtual-key code) in the low byte, the modifiers in the high byte.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The display text of a shortcut with the key names of the string table,
// looked up at each call so that the current language applies:
// "Umsch+Strg+S", "Alt+F4". A key without a name gives the empty text.
QString TranslatedShortCutToText(TShortCut shortCut);

// The shortcut of a Qt key combination; 0 when its key has no key code.
TShortCut ShortCutFromKeyCombination(QKeyCombination combination);
// The display text of a key sequence through TranslatedShortCutToText,
// chords joined by ", "; a chord without a key code keeps Qt's own text.
QString TranslatedKeySequenceText(const QKeySequence &sequence);
// A menu item's text as menus show it ("&Speichern\tCtrl+S"): the
// shortcut after the tab in our names.
QString TranslatedMenuItemText(const QString &text);

// The application style with our shortcut names in every menu: menu items
// are measured and drawn with TranslatedMenuItemText. The standard icons
// that StandardIconFromFiles knows come from there.
class TTranslatedShortcutStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TTranslatedShortcutStyle(QStyle *base = nullptr);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Installs TTranslatedShortcutStyle over the application's style (once;
// nothing without a widget application).
void InstallTranslatedShortcuts();

// The unit that installs it before any form exists.
const UnitEntry &TranslateableShortcutsUnit();

} // namespace lumivox
