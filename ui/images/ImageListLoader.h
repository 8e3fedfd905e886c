#pragma once

#include "graphics/Bitmap32.h"
#include "core/object/ModuleHandle.h"

#include <QString>
#include <QStringList>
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

// Starts the part of LoadImageListFromResource that needs no store (finding
// the list's resources, checking the PNG pictures) on a thread of its own;
// the load with the same arguments then takes its result. For a unit's
// start, so that the work runs while the program sets itself up.
void PrefetchImageListFromResource(const QString &listResName, const QString &prefix, ModuleHandle instance = 0);
// Waits for the lists scanned ahead and not loaded, and forgets them (a
// unit's end).
void DropPrefetchedImageLists();
// Names of images that the program's first window draws as it is built:
// a list scanned ahead decodes those pictures on its thread too, and the
// store's first use of each takes the picture ready. Set before the units
// start; without it every picture is decoded at its first use.
void DecodeAheadOfFirstWindow(const QStringList &names);

// The RT_RCDATA resource Name of a module decoded as PNG into a new bitmap
// owned by the caller; null on any failure.
std::unique_ptr<TBitmap32> LoadPNGFromResource(ModuleHandle instance, const QString &name);

} // namespace lumivox
