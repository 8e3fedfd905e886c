/*
 * Keeps a font's settings and turns them into a Qt font on request. The pixel height is the stored
 * measure; the point size is converted to and from it through pixelsPerInch_. The setters here
 * drop a value that changes nothing, otherwise store it and then call OnChange through changed, so
 * a listener already sees the new value.
 */
#include "graphics/Font.h"

#include "platform/WinMath.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace lumivox {

namespace {

QString defaultFontName()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return QStringLiteral("Sans Serif");
}

} // namespace

TFont::TFont() : name_(defaultFontName()), height_(-MulDiv(8, 96, 72)) {}

void TFont::changed()
{
    if (OnChange) OnChange(this);
}

void TFont::SetName(const QString &value)
{
    if (value.isEmpty() || value == name_) return;
    name_ = value;
    changed();
}

int TFont::Size() const
{
    return -MulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int value)
{
    // 12 points at 96 pixels per inch give 12 * 96 / 72 = 16, stored as -16; the minus marks a
    // character height.
    SetHeight(-MulDiv(value, pixelsPerInch_, 72));
}

void TFont::SetHeight(int value)
{
    if (value == height_) return;
    height_ = value;
    changed();
}

void TFont::SetCharset(std::uint8_t value)
{
    if (value == charset_) return;
    charset_ = value;
    changed();
}

void TFont::SetColor(TColor value)
{
    if (value == color_) return;
    color_ = value;
    changed();
}

void TFont::SetPitch(TFontPitch value)
{
    if (value == pitch_) return;
    pitch_ = value;
    changed();
}

void TFont::SetStyle(TFontStyles value)
{
    // Unknown bits are removed before the comparison, so they cannot cause a change notice.
    value &= fsBold | fsItalic | fsUnderline | fsStrikeOut;
    if (value == style_) return;
    style_ = value;
    changed();
}

QFont TFont::Handle() const
{
    QFont f(name_);
    // Height 0 is the font's default height; a positive height counts the
    // internal leading, which Qt's pixel size does not.
    int px = height_ < 0 ? -height_ : height_ * 4 / 5;
    // Height 1 also lands here, since 1 * 4 / 5 is 0 in integers.
    if (px <= 0) px = MulDiv(8, pixelsPerInch_, 72);
    f.setPixelSize(std::max(1, px));
    f.setBold(style_ & fsBold);
    f.setItalic(style_ & fsItalic);
    f.setUnderline(style_ & fsUnderline);
    f.setStrikeOut(style_ & fsStrikeOut);
    if (pitch_ == fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    return f;
}

void TFont::Assign(const TFont &source)
{
    if (&source == this) return;
    // The fields are copied directly so that OnChange fires once, after all are set; the OnChange
    // handler itself is not copied.
    name_ = source.name_;
    height_ = source.height_;
    pixelsPerInch_ = source.pixelsPerInch_;
    charset_ = source.charset_;
    color_ = source.color_;
    pitch_ = source.pitch_;
    style_ = source.style_;
    changed();
}

} // namespace lumivox
