#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The string table of the graphics library: every German text that the
// bitmaps, image formats and rectangle tools raise stands here once.
namespace lumivox::GraphicsStrings {

inline constexpr const char *UnknownFileFormat = QT_TRANSLATE_NOOP("GraphicsStrings", "Unbekanntes Dateiformat \"%1\"");
inline constexpr const char *FileOpenError = QT_TRANSLATE_NOOP("GraphicsStrings", "Datei \"%1\" kann nicht geöffnet werden.");
inline constexpr const char *FileWriteError = QT_TRANSLATE_NOOP("GraphicsStrings", "Datei \"%1\" kann nicht geschrieben werden.");
inline constexpr const char *ResourceNotFound = QT_TRANSLATE_NOOP("GraphicsStrings", "Ressource \"%1\" wurde nicht gefunden.");
inline constexpr const char *BitmapTooLarge = QT_TRANSLATE_NOOP("GraphicsStrings", "Das Bild ist zu groß (%1 x %2 Pixel).");
inline constexpr const char *FloatDivideByZero = QT_TRANSLATE_NOOP("GraphicsStrings", "Gleitkommadivision durch Null");
inline constexpr const char *FloatOverflow = QT_TRANSLATE_NOOP("GraphicsStrings", "Gleitkommaüberlauf");

} // namespace lumivox::GraphicsStrings

// Texts are German source strings of Qt's translation system, context
// "GraphicsStrings"; Translate gives one in the program's current language.
namespace lumivox::GraphicsStrings {
inline constexpr const char *Context = "GraphicsStrings";
inline QString Translate(const char *text) { return QCoreApplication::translate(Context, text); }
} // namespace lumivox::GraphicsStrings
