#pragma once

// The string table of the graphics library: every German text that the
// bitmaps, image formats and rectangle tools raise stands here once.
namespace lumivox::GraphicsStrings {

inline constexpr const char *UnknownFileFormat = "Unbekanntes Dateiformat \"%1\"";
inline constexpr const char *FileOpenError = "Datei \"%1\" kann nicht geöffnet werden.";
inline constexpr const char *FileWriteError = "Datei \"%1\" kann nicht geschrieben werden.";
inline constexpr const char *ResourceNotFound = "Ressource \"%1\" wurde nicht gefunden.";
inline constexpr const char *BitmapTooLarge = "Das Bild ist zu groß (%1 x %2 Pixel).";
inline constexpr const char *FloatDivideByZero = "Gleitkommadivision durch Null";
inline constexpr const char *FloatOverflow = "Gleitkommaüberlauf";

} // namespace lumivox::GraphicsStrings
