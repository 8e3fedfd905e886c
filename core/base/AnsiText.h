#pragma once

// The codec of "ANSI" texts lives with the platform layer, where the
// initialization-file engine needs it as well.
#include "platform/AnsiText.h"
