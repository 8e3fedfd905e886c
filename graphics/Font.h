#pragma once

#include "graphics/Color32.h"
#include "core/object/Object.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>

namespace lumivox {

enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

// A set of font styles, one bit each.
using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

inline constexpr std::uint8_t DEFAULT_CHARSET = 1;

// The platform font object: name, size in points or height in pixels
// (converted through PixelsPerInch), charset, colour, pitch and style. The
// height is what is stored; a negative height is the character height
// without internal leading, as Windows fonts count it.
class TFont : public TObject {
    LV_CLASS(TFont, TObject)
public:
    using TNotifyEvent = std::function<void(TObject *sender)>;

    TFont();

    QString Name() const { return name_; }
    void SetName(const QString &value);
    int Size() const;
    void SetSize(int value);
    int Height() const { return height_; }
    void SetHeight(int value);
    // Stored as it is: Size and Height are not recomputed.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    std::uint8_t Charset() const { return charset_; }
    void SetCharset(std::uint8_t value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);

    // The Qt font that draws with these settings (made on demand).
    QFont Handle() const;

    void Assign(const TFont &source);

    TNotifyEvent OnChange;

private:
    void changed();

    QString name_;
    int height_;
    int pixelsPerInch_ = 96;
    std::uint8_t charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    TFontPitch pitch_ = fpDefault;
    TFontStyles style_ = 0;
};

} // namespace lumivox
