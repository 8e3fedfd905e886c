#pragma once

#include "graphics/Bitmap32.h"
#include "core/object/ModuleHandle.h"

#include <QString>
#include <memory>

namespace lumivox {

// Loads a set of named images into the global store. ListResName is an
// RT_RCDATA resource of the module Instance (0: this module) with one line
// per image: a source path, a TAB and the image's name; the path's
// extension names the format (PNG or BMP). Each image is the RT_RCDATA
// resource Prefix + name, loaded for blending with the Lanczos resampler.
// A PNG picture whose chunks are complete is decoded when it is first asked
// for from the store (IDeferredImageList), so a start decodes only the
// icons it draws. A broken line or a damaged image is left out and the
// others still load; without a store or a list nothing happens. Never
// raises.
void LoadImageListFromResource(const QString &listResName, const QString &prefix, ModuleHandle instance = 0);

// The RT_RCDATA resource Name of a module decoded as PNG into a new bitmap
// owned by the caller; null on any failure.
std::unique_ptr<TBitmap32> LoadPNGFromResource(ModuleHandle instance, const QString &name);

} // namespace lumivox
