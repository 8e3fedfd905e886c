#pragma once

#include "core/base/TableText.h"

#include <QCoreApplication>

// The string table of the slide-show engine. Every German text that the
// engine shows or raises stands here once.
namespace lumivox::SlideShowStrings {

inline constexpr const char *Context = "SlideShowStrings";

// Transitions.
inline const TableText RandomTransition{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Zufällige Überblendung")};
inline const TableText TransitionDuration{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Dauer der Überblendung: ")};
inline const TableText SecondsUnit{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "s")};
// Assign between transitions of different classes.
inline const TableText TransitionClassMismatch{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Ungültige Typumwandlung")};

// Show objects: the display name of a class without a caption, and the
// category of a class that names none.
inline const TableText NoName{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "ohne Namen")};
inline const TableText DefaultCategory{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Standard")};

// Events of playable objects: captions and descriptions of their classes.
inline const TableText EventObjectStarted{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Objekt gestartet")};
inline const TableText EventObjectStartedDescription{
    Context, QT_TRANSLATE_NOOP("SlideShowStrings",
                               "Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player gestartet wurde.")};
inline const TableText EventObjectFinished{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Objekt beendet")};
inline const TableText EventObjectFinishedDescription{
    Context, QT_TRANSLATE_NOOP("SlideShowStrings",
                               "Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player beendet wurde.")};
inline const TableText EventTimer{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Timer")};

// Sound system: a list lock used after Unlock.
inline const TableText NoLongerLocked{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "nicht mehr gelockt")};

// Music play lists: an M3U file far larger than any play list (%1 the
// file, %2 the bound in MiB).
inline const TableText M3UTooLarge{
    Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Die Datei \"%1\" ist keine Wiedergabeliste: sie ist größer als %2 MiB.")};

// The category of a show's own settings objects.
inline const TableText ShowSettingsCategory{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Norvika")};

// The captions of undo steps.
inline const TableText UndoModifyCaption{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Objekt-Einstellungen ändern")};
inline const TableText UndoInsertCaption{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Objekt(e) einfügen")};
inline const TableText UndoDeleteCaption{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Objekt(e) löschen")};
inline const TableText UndoMoveCaption{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Objekt(e) verschieben")};

// The placeholder object and the sound-fade action.
inline const TableText PlaceholderCaption{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Platzhalter")};
inline const TableText PlaceholderDescription{
    Context, QT_TRANSLATE_NOOP("SlideShowStrings",
                               "Objekt, das nichts tut, außer eine bestimmte Zeit aktiv zu sein. Diesem Objekt können aber Ereignisse zugewiesen werden.")};
inline const TableText PlaceholderDefaultTitle{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Platzhalter-Titel")};
inline const TableText PlaceholderCategory{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Zusätzlich")};
inline const TableText FadeSoundCaption{Context, QT_TRANSLATE_NOOP("SlideShowStrings", "Sound ein/ausblenden")};
inline const TableText FadeSoundDescription{
    Context, QT_TRANSLATE_NOOP("SlideShowStrings",
                               "Blendet den Sound über eine einstellbare Dauer auf die Angegebene Lautstärke.")};

// The player's frame-rate display (formats, not translated): the rate with
// two decimals in the user's notation, or unknown.
inline const TableText FrameRate{nullptr, "%1 fps"};
inline const TableText FrameRateUnknown{nullptr, "? fps"};

} // namespace lumivox::SlideShowStrings
