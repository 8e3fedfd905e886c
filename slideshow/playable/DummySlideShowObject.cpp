/*
 * A playable show object that adds only a title to what its base class does. The title is stored
 * in a sub-chunk of its own behind the base data, so saving and loading must both run the base
 * part first. When set, it also replaces the base's display name.
 */
#include "slideshow/playable/DummySlideShowObject.h"

#include "core/base/Guarded.h"
#include "core/stream/VQFStreamInt.h"
#include "graphics/Bitmap32.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/SlideShowStrings.h"

namespace lumivox {

namespace {
// Data of this version and older holds no title.
constexpr std::int32_t LastVersionWithoutTitle = 772;
constexpr const char *PropertyFrameClassName = "TPlayableSlideShowObjectPropertyFrame";
} // namespace

QString TDummySlideShowObject::Caption()
{
    return SlideShowStrings::PlaceholderCaption;
}

QString TDummySlideShowObject::Description()
{
    return SlideShowStrings::PlaceholderDescription;
}

void TDummySlideShowObject::AssignSettings(TSlideShowObject *source)
{
    TPlayableSlideShowObject::AssignSettings(source);
    // A source of another class has no title to give, so this object keeps its own.
    if (auto *placeholder = dynamic_cast<TDummySlideShowObject *>(source); placeholder && placeholder != this)
        Title = placeholder->Title;
}

void TDummySlideShowObject::GetCategory(QString &category)
{
    category = SlideShowStrings::PlaceholderCategory;
}

void TDummySlideShowObject::GetDisplayNameEx(QString &name)
{
    if (!Title.isEmpty()) {
        name = Title;
        return;
    }
    TPlayableSlideShowObject::GetDisplayNameEx(name);
}

TBitmap32 *TDummySlideShowObject::GetSmallBitmap()
{
    TBitmap32 *bitmap = TPlayableSlideShowObject::GetSmallBitmap();
    if (bitmap) bitmap->SetDrawMode(dmBlend);
    return bitmap;
}

bool TDummySlideShowObject::SaveToVQFStream(IVQFStream *stream)
{
    if (!TPlayableSlideShowObject::SaveToVQFStream(stream)) return false;
    return guarded(lcSlideShow(), "saving a placeholder", [&] {
        stream->BeginWriteSubChunk();
        stream->WriteAnsiString(Title);
        stream->EndWriteSubChunk();
        return true;
    });
}

bool TDummySlideShowObject::LoadFromVQFStream(IVQFStream *stream)
{
    if (!TPlayableSlideShowObject::LoadFromVQFStream(stream)) return false;
    // Version 772 ends here with Title unchanged, while 773 goes on to read the sub-chunk.
    if (stream->GetFormatVersion() <= LastVersionWithoutTitle) return true;
    return guarded(lcSlideShow(), "loading a placeholder", [&] {
        stream->BeginReadSubChunk();
        // Read into a local first: if this read or closing the sub-chunk throws, Title keeps its
        // former value.
        const QString title = stream->ReadAnsiStringValue();
        stream->EndReadSubChunk();
        Title = title;
        return true;
    });
}

std::int32_t TDummySlideShowObject::Start(TObject *player, bool finishing)
{
    TPlayableSlideShowObject::Start(player, finishing);
    // The base's own result is dropped; callers get the full duration whatever it answered.
    return GetDuration();
}

void TDummySlideShowObject::GetPropertyFrameClassName(QString &name)
{
    name = QString::fromLatin1(PropertyFrameClassName);
}

void TDummySlideShowObject::GetDefaultTitle(QString &title)
{
    title = SlideShowStrings::PlaceholderDefaultTitle;
}

void TDummySlideShowObject::SetTitle(const QString &title)
{
    Title = title;
    // Each CR LF pair becomes one space, so "a\r\nb" is kept as "a b"; a lone CR or LF stays.
    // Loading and AssignSettings write Title directly, without this step.
    Title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

} // namespace lumivox
