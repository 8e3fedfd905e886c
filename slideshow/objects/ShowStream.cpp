/*
 * Wraps a stream in a headerless container stamped with the show's format id and version, which
 * object loading asks for.
 */
#include "slideshow/objects/ShowStream.h"

#include "core/stream/VQFStream.h"

namespace lumivox {

OwnedPtr<TVQFStreamWinTypes> NewShowStream(TStream *stream)
{
    OwnedPtr<TVQFStreamWinTypes> vqf(create<TVQFStreamWinTypes>(stream, VQFMode::Headerless));
    vqf->SetFormatId(VQFFormat::SlideShow);
    vqf->SetFormatVersion(VQFFormat::SlideShowVersion);
    return vqf;
}

} // namespace lumivox
