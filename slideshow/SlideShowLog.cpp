/*
 * Defines the engine's log category; below warning level it stays silent by default.
 */
#include "slideshow/SlideShowLog.h"

Q_LOGGING_CATEGORY(lcSlideShow, "lumivox.slideshow", QtWarningMsg)
