#pragma once

#include <QString>

namespace lumivox::platform {

// Completes one raw report: every stack line "#NN 0x<ip> <module>+0x<offset>"
// gains the function and, where the debug information has it, the source
// file and line, read from the modules the report lists; a "date/time" field
// is put before the header. Lines it cannot resolve stay as they are.
QString SymbolizeReport(const QString &rawReport, const QString &dateTime);

// Reads the report that begins at offset in file, completes it and writes
// the file back through a temporary file (nothing before the report is
// touched). Answers the completed report, or an empty text on failure.
QString CompleteCrashReportFile(const QString &file, qint64 offset);

} // namespace lumivox::platform
