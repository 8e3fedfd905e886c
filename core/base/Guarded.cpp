/*
 * Turns the exception being handled into one warning line, by rethrowing it in an inner try and
 * picking its text by type.
 */
#include "core/base/Guarded.h"

#include "core/base/Exception.h"

#include <exception>

namespace lumivox {

void logFailure(const QLoggingCategory &category, const char *what) noexcept
{
    // The function is noexcept, so an exception leaving it, such as a failed allocation, would end
    // the program.
    try {
        const std::exception_ptr current = std::current_exception();
        QString reason;
        try {
            if (current) std::rethrow_exception(current);
        } catch (const Exception &e) {
            reason = e.message();
        } catch (const std::exception &e) {
            reason = QString::fromUtf8(e.what());
        } catch (...) {
            reason = QStringLiteral("unknown exception");
        }
        qCWarning(category).noquote() << what << "failed:" << reason;
    } catch (...) {
        // Logging itself failed (no memory): nothing further can be done.
    }
}

} // namespace lumivox
