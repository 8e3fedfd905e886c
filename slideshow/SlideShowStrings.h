#pragma once

#include "core/base/TableText.h"

// The string table of the slide-show engine. Every German text that the
// engine shows stands here once.
namespace lumivox::SlideShowStrings {
// The display name of an object class without a caption.
inline const TableText NoName{"ohne Namen"};
// The category of an object class that names none.
inline const TableText DefaultCategory{"Standard"};
} // namespace lumivox::SlideShowStrings
