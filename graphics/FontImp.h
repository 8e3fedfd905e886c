/*
 * Lets code that holds only an IFont work on a TFont. Calls pass straight to the wrapped font and
 * no settings are kept here, so a change on either side shows on the other at once. The font's own
 * rules, such as ignoring an empty name, hold here too.
 */
#pragma once

#include "graphics/FontInt.h"
#include "core/object/InterfaceImp.h"

namespace lumivox {

// A counted wrapper over a font it does not own.
class TFontImp : public Implements<TInterfaceImp, IFont> {
    LV_CLASS(TFontImp, TInterfaceImp)
public:
    explicit TFontImp(TFont *font) : font_(font) {}

    QString GetName() override { return font_->Name(); }
    void SetName(const QString &value) override { font_->SetName(value); }
    int GetSize() override { return font_->Size(); }
    void SetSize(int value) override { font_->SetSize(value); }
    int GetHeight() override { return font_->Height(); }
    void SetHeight(int value) override { font_->SetHeight(value); }
    QFont GetHandle() override { return font_->Handle(); }
    int GetPixelsPerInch() override { return font_->PixelsPerInch(); }
    void SetPixelsPerInch(int value) override { font_->SetPixelsPerInch(value); }
    std::uint8_t GetCharset() override { return font_->Charset(); }
    void SetCharset(std::uint8_t value) override { font_->SetCharset(value); }
    TColor GetColor() override { return font_->Color(); }
    void SetColor(TColor value) override { font_->SetColor(value); }
    TFontPitch GetPitch() override { return font_->Pitch(); }
    void SetPitch(TFontPitch value) override { font_->SetPitch(value); }
    TFontStyles GetStyle() override { return font_->Style(); }
    void SetStyle(TFontStyles value) override { font_->SetStyle(value); }
    // Goes through the single setters, so one call can fire OnChange several times, unlike
    // TFont::Assign; a null source changes nothing.
    void Assign(IFont *source) override;

private:
    // The font must outlive this wrapper and must not be null, as calls use it unchecked.
    TFont *const font_;
};

} // namespace lumivox
