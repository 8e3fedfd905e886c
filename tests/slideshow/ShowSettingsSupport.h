#pragma once

#include "SlideShowTestSupport.h"

#include "core/settings/Properties.h"
#include "slideshow/player/SlideShowPlayer.h"

namespace lumivox::test {

// A player class of the tests' own.
class TTestPlayer : public TSlideShowPlayer {
    LV_CLASS(TTestPlayer, TSlideShowPlayer)
};

// A transition that the show settings offer by default (DefaultFlag false).
class TTestTransitionOffered : public TTransitionPlugin {
    LV_CLASS(TTestTransitionOffered, TTransitionPlugin)
public:
    static bool DefaultFlag() { return false; }
};

// The stored form of settings at a document kind and version.
inline QByteArray settingsBytes(TProperties &props, std::int32_t formatId, std::int32_t version, bool *ok = nullptr)
{
    TMemoryStream m;
    const bool saved = props.SaveToStream(&m, formatId, version);
    if (ok) *ok = saved;
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

inline bool loadSettings(TProperties &props, const QByteArray &bytes, std::int32_t formatId, std::int32_t version)
{
    TMemoryStream m;
    if (!bytes.isEmpty()) m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    m.SetPosition(0);
    return props.LoadFromStream(&m, formatId, version);
}

} // namespace lumivox::test
