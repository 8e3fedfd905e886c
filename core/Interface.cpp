/*
 * Raises the failed-cast exception with the string table's text in the current language.
 */
#include "Interface.h"

#include "CoreStrings.h"
#include "Exception.h"

namespace lumivox {

void throwIntfCastError()
{
    throw EIntfCastError(QString::fromUtf8(CoreStrings::InterfaceNotSupported));
}

} // namespace lumivox
