#include "graphics/GraphicsLog.h"

// Without logging rules, warnings and worse appear; debug and info stay off.
Q_LOGGING_CATEGORY(lcGraphics, "lumivox.graphics", QtWarningMsg)
