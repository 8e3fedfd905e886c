/*
 * Throws the failed-cast exception here, so Interface.h need not include Exception.h.
 */
#include "core/object/Interface.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"

namespace lumivox {

void throwIntfCastError()
{
    throw EIntfCastError(CoreStrings::InterfaceNotSupported);
}

} // namespace lumivox
