#include "slideshow/player/SlideShowPlayer.h"

namespace lumivox {

void TSlideShowPlayer::FadeEffects(std::int32_t, std::int32_t) {}

void TSlideShowPlayer::FadeMusic(std::int32_t, std::int32_t) {}

void TSlideShowPlayer::FadeAllSounds(std::int32_t, std::int32_t) {}

} // namespace lumivox
