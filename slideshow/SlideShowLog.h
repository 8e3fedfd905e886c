#pragma once

#include <QLoggingCategory>

// The logging category of the slide-show engine ("lumivox.slideshow").
Q_DECLARE_LOGGING_CATEGORY(lcSlideShow)
