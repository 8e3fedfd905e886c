/*
 * Builds the settings that collectSettings hands to the registered handlers one after another, so
 * a later handler overrides an earlier one. Texts are found by position, header fields by name,
 * and a replaced field keeps its place in the report.
 */
#include "platform/crash/CrashReportSettings.h"

namespace lumivox::platform {

namespace {

// The reporter's untouched texts, used until a customisation replaces them.
const char *const DefaultTexts[] = {
    "Send bug report: %appname%",
    "send bug report",
    "An error occurred in the application.",
    "The application seems to be frozen.",
    "The file \"%modname%\" seems to be corrupt!",
    "save bug report",
    "print bug report",
    "show bug report",
    "continue application",
    "restart application",
    "close application",
    "&OK",
    "&Details",
    "Information",
    "Please wait a moment...",
    "bug report",
    "%bugReport%",
    "Sending bug report...",
    "Preparing attachments...",
    "Searching for mail server...",
    "Connecting to server...",
    "Authentication...",
    "Sending mail...",
    "Setting fields...",
    "Sending attachments...",
    "Finishing...",
    "Sorry, sending the bug report didn't work.",
    "The bug report could not be written to the file \"%file%\".",
};
// Compares only the counts: two swapped entries still compile and show under each other's caption.
static_assert(std::size(DefaultTexts) == std::size_t(CrashText::Count));

} // namespace

CrashReportSettings CrashReportSettings::defaults()
{
    CrashReportSettings s;
    for (const char *t : DefaultTexts) s.texts << QString::fromUtf8(t);
    return s;
}

// A handler may have shortened the public list, so it is padded first: 3 texts grow to 28 before
// index 26 is set. The index must be below Count.
void CrashReportSettings::setText(CrashText which, const QString &value)
{
    while (texts.size() < int(CrashText::Count)) texts << QString();
    texts[int(which)] = value;
}

void CrashReportSettings::setHeaderField(const QString &name, const QString &value)
{
    for (Field &f : headerFields) {
        if (f.name == name) {
            f.value = value;
            // Without this reset a formerly live field would drop its new value, since
            // prepareLocked copies values only for None.
            f.live = CrashLiveValue::None;
            return;
        }
    }
    headerFields.append({name, value, CrashLiveValue::None});
}

void CrashReportSettings::setLiveHeaderField(const QString &name, CrashLiveValue live)
{
    for (Field &f : headerFields) {
        if (f.name == name) {
            f.value.clear();
            f.live = live;
            return;
        }
    }
    headerFields.append({name, QString(), live});
}

} // namespace lumivox::platform
