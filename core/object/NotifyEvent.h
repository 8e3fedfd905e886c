#pragma once

#include <functional>

namespace lumivox {

class TObject;

// An event that only names its sender.
using TNotifyEvent = std::function<void(TObject *sender)>;

} // namespace lumivox
