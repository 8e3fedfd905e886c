#pragma once

#include "core/object/Object.h"

namespace lumivox {

class TStream;
class TVQFStreamWinTypes;

// A headerless container in the show's format over stream (not owned):
// what objects and lists are saved to and read from outside a show file.
OwnedPtr<TVQFStreamWinTypes> NewShowStream(TStream *stream);

} // namespace lumivox
