#pragma once

#include <QLoggingCategory>

// The logging category of bitmaps, image formats and fonts: failures that the user does not see still
// leave a trace (QT_LOGGING_RULES="lumivox.graphics=true" shows them all).
Q_DECLARE_LOGGING_CATEGORY(lcGraphics)
