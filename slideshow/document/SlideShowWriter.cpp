// Writing a show: its settings objects, the object tree as a flat
// pre-order sequence of chunks, then the extra-data container.

#include "core/base/Guarded.h"
#include "core/settings/Properties.h"
#include "core/settings/PropertiesList.h"
#include "core/stream/FileStream.h"
#include "core/stream/PartialStream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/ExtraData.h"
#include "slideshow/objects/SlideShowObjectList.h"

#include <set>

namespace lumivox {

using namespace SlideShowFormat;

namespace {

// The container stream of a save: completing it (open blocks closed, the
// header rewritten) reports failures instead of swallowing them in the
// destructor. Nested containers are made of the same class.
class TShowVQFStream : public TVQFStreamWinTypes {
    LV_CLASS(TShowVQFStream, TVQFStreamWinTypes)
public:
    using TVQFStreamWinTypes::TVQFStreamWinTypes;
    void Complete() { completeContainer(); }
};

void complete(TVQFStream *stream)
{
    if (auto *s = dynamic_cast<TShowVQFStream *>(stream)) s->Complete();
}

} // namespace

bool TSlideShow::SaveToVQFStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "saving a show", [&] {
        for (int i = 0; i < PropertiesList->Count(); ++i) {
            auto *settings = dynamic_cast<TProperties *>(PropertiesList->GetObject(i));
            if (!settings) return false;
            stream->BeginWriteChunk(SettingsChunk);
            stream->WriteClassName(settings);
            const bool ok = settings->SaveToVQF(stream);
            stream->EndWriteChunk();
            if (!ok) return false;
        }
        if (!Objects->SaveToVQFStream(stream)) return false;
        writeExtraData(stream);
        return true;
    });
}

// The host's blocks first; then every kept block whose id the host did not
// write itself, so that a block survives any number of save and load
// cycles exactly once.
void TSlideShow::writeExtraData(TVQFStream *stream)
{
    stream->BeginWriteChunk(ExtraDataChunk);
    TVQFStream *nested = stream->CreateEmbeddedStream(VQFEmbedded::Write, true);
    if (!nested) throw EWriteError();
    try {
        std::set<std::int32_t> hostIds;
        if (OnWriteExtraData) {
            nested->OnWriteChunk = [&hostIds](std::int32_t id) { hostIds.insert(id); };
            OnWriteExtraData(nested);
            nested->OnWriteChunk = nullptr;
        }
        for (int i = 0; i < ExtraData->Count(); ++i) {
            TExtraDataStream *block = ExtraData->Items(i);
            if (hostIds.count(block->BlockId)) continue;
            nested->BeginWriteChunk(block->BlockId);
            if (TMemoryStream *data = block->BlockData; data && data->GetSize() > 0)
                nested->WriteBuffer(data->Memory(), std::int32_t(data->GetSize()));
            nested->EndWriteChunk();
        }
    } catch (...) {
        freeQuietly(nested);
        throw;
    }
    try {
        complete(nested);
    } catch (...) {
        freeQuietly(nested);
        throw;
    }
    stream->SkipEmbeddedStream(nested, false);
    nested->free();
    stream->EndWriteChunk();
}

bool TSlideShow::SaveToStream(TStream *stream)
{
    return guarded(lcSlideShow(), "saving a show to a stream", [&] {
        OwnedPtr<TShowVQFStream> vqf(create<TShowVQFStream>(stream, VQFMode::Create));
        vqf->SetFormatId(VQFFormat::SlideShow);
        vqf->SetFormatVersion(CurrentVersion);
        if (!SaveToVQFStream(vqf.get())) return false;
        vqf->Complete();
        return true;
    });
}

bool TSlideShow::SaveToFile(const QString &fileName)
{
    if (UpdateLock == 0 && OnUpdate) {
        if (!guarded(lcSlideShow(), "telling the host before a save", [&] {
                OnUpdate(this);
                return true;
            }))
            return false;
    }
    return guarded(lcSlideShow(), "saving a show to a file", [&] {
        TSaveFileStream file(fileName);
        if (!SaveToStream(SaveStreamFor(&file))) {
            file.Discard();
            return false;
        }
        file.Commit();
        return true;
    });
}

} // namespace lumivox
