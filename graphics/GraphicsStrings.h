#pragma once

#include "core/base/TableText.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The string table of the graphics library: every German text that the
// bitmaps, image formats and rectangle tools raise stands here once.
namespace lumivox::GraphicsStrings {
// The texts are German source strings of Qt's translation system in the
// context "GraphicsStrings"; each reads in the program's current language when used.
inline constexpr const char *Context = "GraphicsStrings";
// The text in the program's current language.
inline QString Translate(const TableText &text) { return text.text(); }
inline QString Translate(const char *text) { return QCoreApplication::translate(Context, text); }
} // namespace lumivox::GraphicsStrings

namespace lumivox::GraphicsStrings {

inline const TableText UnknownFileFormat{Context, QT_TRANSLATE_NOOP("GraphicsStrings", "Unbekanntes Dateiformat \"%1\"")};
inline const TableText FileOpenError{Context, QT_TRANSLATE_NOOP("GraphicsStrings", "Datei \"%1\" kann nicht geöffnet werden.")};
inline const TableText FileWriteError{Context, QT_TRANSLATE_NOOP("GraphicsStrings", "Datei \"%1\" kann nicht geschrieben werden.")};
inline const TableText ResourceNotFound{Context, QT_TRANSLATE_NOOP("GraphicsStrings", "Ressource \"%1\" wurde nicht gefunden.")};
inline const TableText TiffLibraryMissing{Context, QT_TRANSLATE_NOOP("GraphicsStrings", "TIFF-Bilder können nicht gelesen werden: Die Bibliothek \"%1\" konnte nicht geladen werden (%2). Bitte installieren Sie libtiff (Paket \"libtiff6\").")};
inline const TableText BitmapTooLarge{Context, QT_TRANSLATE_NOOP("GraphicsStrings", "Das Bild ist zu groß (%1 x %2 Pixel).")};
inline const TableText FloatDivideByZero{Context, QT_TRANSLATE_NOOP("GraphicsStrings", "Gleitkommadivision durch Null")};
inline const TableText FloatOverflow{Context, QT_TRANSLATE_NOOP("GraphicsStrings", "Gleitkommaüberlauf")};

} // namespace lumivox::GraphicsStrings

