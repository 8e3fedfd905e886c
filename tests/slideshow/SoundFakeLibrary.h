#pragma once

#include "core/base/FileTools.h"
#include "platform/sound/fake/FakeSoundLibrary.h"
#include "slideshow/sound/SoundSystem.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace lumivox::test {

// A fresh copy of the recording fake library as "liblumivox_sound.so" in a
// program folder of its own (the sound system's program folder while the
// object lives). The test opens the same file, so it reads the log of the
// copy the sound system loads.
class FakeSoundLibrary {
public:
    FakeSoundLibrary()
    {
        path = dir.path() + QStringLiteral("/liblumivox_sound.so");
        if (!QFile::copy(QStringLiteral(LUMIVOX_SOUND_FAKE_LIBRARY), path)) return;
        handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        reset = bind<decltype(&lvsound_Fake_Reset)>("lvsound_Fake_Reset");
        callCount = bind<decltype(&lvsound_Fake_CallCount)>("lvsound_Fake_CallCount");
        call = bind<decltype(&lvsound_Fake_Call)>("lvsound_Fake_Call");
        setResult = bind<decltype(&lvsound_Fake_SetResult)>("lvsound_Fake_SetResult");
        pushResult = bind<decltype(&lvsound_Fake_PushResult)>("lvsound_Fake_PushResult");
        setMixBlock = bind<decltype(&lvsound_Fake_SetMixBlock)>("lvsound_Fake_SetMixBlock");
        SetSoundProgramFolder(dir.path());
    }
    ~FakeSoundLibrary()
    {
        SetSoundProgramFolder(GetProgramFolder());
        if (handle) dlclose(handle);
    }
    FakeSoundLibrary(const FakeSoundLibrary &) = delete;
    FakeSoundLibrary &operator=(const FakeSoundLibrary &) = delete;

    bool ok() const { return handle && reset && callCount && call; }
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        char buffer[512];
        for (int i = 0; i < callCount(); ++i)
            if (call(i, buffer, sizeof buffer) >= 0) out.emplace_back(buffer);
        return out;
    }
    // The calls whose text starts with prefix.
    std::vector<std::string> callsOf(const std::string &prefix) const
    {
        std::vector<std::string> out;
        for (const std::string &c : calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    QTemporaryDir dir;
    QString path;
    void *handle = nullptr;
    decltype(&lvsound_Fake_Reset) reset = nullptr;
    decltype(&lvsound_Fake_CallCount) callCount = nullptr;
    decltype(&lvsound_Fake_Call) call = nullptr;
    decltype(&lvsound_Fake_SetResult) setResult = nullptr;
    decltype(&lvsound_Fake_PushResult) pushResult = nullptr;
    decltype(&lvsound_Fake_SetMixBlock) setMixBlock = nullptr;

private:
    template <class F>
    F bind(const char *name) const
    {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
};

} // namespace lumivox::test
