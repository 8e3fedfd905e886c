#pragma once

#include <QLoggingCategory>

// The logging category of the slide-show engine: stored curves and
// transitions that cannot be read leave a trace here
// (QT_LOGGING_RULES="lumivox.slideshow=true" shows them all).
Q_DECLARE_LOGGING_CATEGORY(lcSlideShow)
