#include "graphics/FontImp.h"

namespace lumivox {

void TFontImp::Assign(IFont *source)
{
    if (source == nullptr) return;
    Ref<IFont> hold(source);
    // Height after Size: the copy keeps the source's pixel height even where
    // the two fonts count a different number of pixels per inch.
    font_->SetName(source->GetName());
    font_->SetSize(source->GetSize());
    font_->SetHeight(source->GetHeight());
    font_->SetPitch(source->GetPitch());
    font_->SetStyle(source->GetStyle());
    font_->SetColor(source->GetColor());
    font_->SetCharset(source->GetCharset());
    font_->SetPixelsPerInch(source->GetPixelsPerInch());
}

} // namespace lumivox
