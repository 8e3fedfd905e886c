#pragma once

#include "core/base/TableText.h"

// The string table of the slide-show engine. Every German text that the
// engine shows or raises stands here once.
namespace lumivox::SlideShowStrings {

// Show objects: the display name of a class without a caption, and the
// category of a class that names none.
inline const TableText NoName{"ohne Namen"};
inline const TableText DefaultCategory{"Standard"};

} // namespace lumivox::SlideShowStrings
