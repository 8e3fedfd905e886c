#include "slideshow/sound/FMODBinder.h"

#include "slideshow/SlideShowLog.h"
#include "slideshow/sound/SoundSystem.h"

#include <dlfcn.h>

namespace lumivox {

bool TFMOD::Load(const QString &path)
{
    Unload();
    LibraryPath = path.isEmpty() ? QString::fromLatin1(DefaultSoundLibraryName) : path;
    // Local binding: a private copy loaded under another name keeps its
    // own globals and never lends its symbols to the next copy.
    Handle = dlopen(LibraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle) {
        qCWarning(lcSlideShow) << "sound library does not load:" << dlerror();
        return false;
    }
#define LV_FMOD_BIND(slot, name) slot = reinterpret_cast<decltype(&::name)>(dlsym(Handle, #name));
    LVSOUND_ENTRY_POINTS(LV_FMOD_BIND)
#undef LV_FMOD_BIND
    return true;
}

void TFMOD::Unload()
{
    clearSlots();
    if (!Handle) return;
    dlclose(Handle);
    Handle = nullptr;
}

bool TFMOD::IsSilent() const
{
    return SoundSystem && SoundSystem->IsSilent();
}

void TFMOD::clearSlots()
{
#define LV_FMOD_CLEAR(slot, name) slot = nullptr;
    LVSOUND_ENTRY_POINTS(LV_FMOD_CLEAR)
#undef LV_FMOD_CLEAR
}

} // namespace lumivox
