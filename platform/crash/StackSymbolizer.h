#pragma once

#include <QString>

namespace lumivox::platform {

// Completes one raw report: every stack line "#NN 0x<ip> <module>+0x<offset>"
// gains the function and, where the debug information has it, the source
// file and line, read from the modules the report lists; a "date/time" field
// is put before the header. Lines it cannot resolve stay as they are.
QString SymbolizeReport(const QString &rawReport, const QString &dateTime);

// The completed report of a crash, and whether the report file holds it.
struct CompletedCrashReport {
    QString text;
    bool written = false;
};

// Completes raw, a report as the crashed process wrote it, and puts the
// completed text in its place in file (ReplaceCrashReport): the other
// reports of the file, also those that other processes add meanwhile, stay
// as they are. With an empty file name only the text is completed.
CompletedCrashReport CompleteCrashReportFile(const QString &file, const QByteArray &raw);

} // namespace lumivox::platform
