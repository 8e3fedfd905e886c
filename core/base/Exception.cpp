/*
 * Stores the message a second time as UTF-8, whose buffer what() returns.
 */
#include "core/base/Exception.h"

namespace lumivox {

Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8())
{
}

} // namespace lumivox
