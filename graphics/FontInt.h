#pragma once

#include "graphics/Font.h"
#include "core/object/Interface.h"

namespace lumivox {

// The font with which a bitmap draws text, for code that holds only
// interfaces. It refers to the bitmap's own font: do not use it after the
// bitmap is gone.
struct IFont : IInterface {
    static constexpr Guid iid = "{80396061-858E-4D29-AE4C-055C7455BCA3}"_guid;
    virtual QString GetName() = 0;
    virtual void SetName(const QString &value) = 0;
    virtual int GetSize() = 0;
    virtual void SetSize(int value) = 0;
    virtual int GetHeight() = 0;
    virtual void SetHeight(int value) = 0;
    virtual QFont GetHandle() = 0;
    virtual int GetPixelsPerInch() = 0;
    // Stores the value: Size and Height are not recomputed.
    virtual void SetPixelsPerInch(int value) = 0;
    virtual std::uint8_t GetCharset() = 0;
    virtual void SetCharset(std::uint8_t value) = 0;
    virtual TColor GetColor() = 0;
    virtual void SetColor(TColor value) = 0;
    virtual TFontPitch GetPitch() = 0;
    virtual void SetPitch(TFontPitch value) = 0;
    virtual TFontStyles GetStyle() = 0;
    virtual void SetStyle(TFontStyles value) = 0;
    virtual void Assign(IFont *source) = 0;
};

} // namespace lumivox
