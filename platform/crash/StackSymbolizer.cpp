/*
 * Completes a raw crash report: the stack frames get function names and source lines, the head
 * gets a date, and the result replaces the report in its file. CompleteCrashReportFile hands the
 * raw text to SymbolizeReport, which reads the load bases from the report's own module list and
 * opens a libdw session with the modules at those addresses. Each frame's absolute address is then
 * looked up in that session, so the addresses are those of the crashed process, not of the one
 * running this code. Without libdw or a matching module the frames stay as they are and the rest
 * is still completed.
 */
#include "platform/crash/StackSymbolizer.h"
#include "platform/SharedObject.h"
#include "platform/crash/CrashReportFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cxxabi.h>
// Only the declarations: elfutils' libdw is opened by the crash dialog's
// process when it completes a report, never by a running program.
#include <elfutils/libdwfl.h>

#include <cstdlib>
#include <map>

namespace lumivox::platform {

namespace {

QString demangled(const char *name)
{
    if (!name) return {};
    int status = 0;
    char *d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A name that is not a mangled C++ one, such as "main", fails to demangle and is returned as
    // it stands.
    const QString s = QString::fromUtf8(status == 0 && d ? d : name);
    std::free(d);
    return s;
}

// The load base of each module file: the start of its mapping at offset 0.
std::map<QString, quint64> moduleBases(const QStringList &lines)
{
    // In "7f3a1000-7f3a5000 r--p 00000000 08:01 77 /usr/lib/libx.so" this captures the start
    // 7f3a1000, the offset 0 and the path. Anonymous mappings and entries like [stack] have no
    // path starting with a slash and do not match.
    static const QRegularExpression map(QStringLiteral("^([0-9a-f]+)-[0-9a-f]+ \\S+ ([0-9a-f]+) \\S+ \\S+\\s+(/.*)$"));
    std::map<QString, quint64> bases;
    for (const QString &l : lines) {
        const auto m = map.match(l);
        if (!m.hasMatch() || m.captured(2).toULongLong(nullptr, 16) != 0) continue;
        const QString path = m.captured(3);
        // The path no longer leads to the file that was mapped, so symbols read from it could be
        // wrong.
        if (path.endsWith(QLatin1String(" (deleted)"))) continue;
        if (!bases.count(path)) bases[path] = m.captured(1).toULongLong(nullptr, 16);
    }
    return bases;
}

// The functions of libdw the symbolizer calls, resolved by name.
struct DwflApi {
    // decltype does not evaluate its operand, so the header gives each pointer its exact type
    // without linking the program to libdw.
    decltype(&dwfl_build_id_find_elf) build_id_find_elf = nullptr;
    decltype(&dwfl_standard_find_debuginfo) standard_find_debuginfo = nullptr;
    decltype(&dwfl_offline_section_address) offline_section_address = nullptr;
    decltype(&dwfl_begin) begin = nullptr;
    decltype(&dwfl_end) end = nullptr;
    decltype(&dwfl_report_begin) report_begin = nullptr;
    decltype(&dwfl_report_elf) report_elf = nullptr;
    decltype(&dwfl_report_end) report_end = nullptr;
    decltype(&dwfl_addrmodule) addrmodule = nullptr;
    decltype(&dwfl_module_addrname) module_addrname = nullptr;
    decltype(&dwfl_module_getsrc) module_getsrc = nullptr;
    decltype(&dwfl_lineinfo) lineinfo = nullptr;
};

// libdw, opened at the first report and kept; null when it is not
// installed or lacks a function (the stack then stays unsymbolised).
const DwflApi *dwflLibrary()
{
    // Initialised once, and a failure is kept as well: a later call does not try to load the
    // library again.
    static const DwflApi *const api = []() -> const DwflApi * {
        auto *a = new DwflApi;
        QString error;
        const char *missing = nullptr;
        const platform::SharedObject module =
            platform::LoadFunctionTable(QStringLiteral("libdw.so.1"),
                                        {{"dwfl_build_id_find_elf", a->build_id_find_elf},
                                         {"dwfl_standard_find_debuginfo", a->standard_find_debuginfo},
                                         {"dwfl_offline_section_address", a->offline_section_address},
                                         {"dwfl_begin", a->begin},
                                         {"dwfl_end", a->end},
                                         {"dwfl_report_begin", a->report_begin},
                                         {"dwfl_report_elf", a->report_elf},
                                         {"dwfl_report_end", a->report_end},
                                         {"dwfl_addrmodule", a->addrmodule},
                                         {"dwfl_module_addrname", a->module_addrname},
                                         {"dwfl_module_getsrc", a->module_getsrc},
                                         {"dwfl_lineinfo", a->lineinfo}},
                                        error, missing);
        if (module.loaded()) return a;
        delete a;
        return nullptr;
    }();
    return api;
}

// One libdw session over the modules of one report. It owns dwfl_, which stays null if the library
// or the session is not available; describe() then answers empty for each address.
class Symbols {
public:
    explicit Symbols(const std::map<QString, quint64> &bases) : api_(dwflLibrary())
    {
        if (!api_) return;
        // The session keeps a pointer to callbacks_, which is why they are a member and the object
        // cannot be copied.
        callbacks_.find_elf = api_->build_id_find_elf;
        callbacks_.find_debuginfo = api_->standard_find_debuginfo;
        callbacks_.section_address = api_->offline_section_address;
        callbacks_.debuginfo_path = nullptr;
        dwfl_ = api_->begin(&callbacks_);
        if (!dwfl_) return;
        api_->report_begin(dwfl_);
        for (const auto &[path, base] : bases) {
            const QByteArray file = QFile::encodeName(path);
            const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
            // The -1 lets libdw open the file by its name, and false makes base the module's start
            // address itself. A file that cannot be read adds no module, so its frames find
            // nothing.
            api_->report_elf(dwfl_, name.constData(), file.constData(), -1, base, false);
        }
        // Addresses may be looked up only after the module list is closed here.
        api_->report_end(dwfl_, nullptr, nullptr);
    }
    ~Symbols()
    {
        if (dwfl_) api_->end(dwfl_);
    }
    Symbols(const Symbols &) = delete;
    Symbols &operator=(const Symbols &) = delete;

    // "function (file:line)" or "function" or empty.
    QString describe(quint64 address)
    {
        if (!dwfl_) return {};
        Dwfl_Module *module = api_->addrmodule(dwfl_, address);
        if (!module) return {};
        QString text = demangled(api_->module_addrname(module, address));
        if (Dwfl_Line *line = api_->module_getsrc(module, address)) {
            int lineNo = 0;
            if (const char *file = api_->lineinfo(line, nullptr, &lineNo, nullptr, nullptr, nullptr)) {
                const QString where = QStringLiteral("%1:%2").arg(QFileInfo(QString::fromUtf8(file)).fileName()).arg(lineNo);
                // "draw(int)" and "view.cpp:42" give "draw(int) (view.cpp:42)"; without a symbol
                // name the place stands alone.
                text = text.isEmpty() ? where : text + QStringLiteral(" (") + where + QLatin1Char(')');
            }
        }
        return text;
    }

private:
    const DwflApi *api_;
    Dwfl_Callbacks callbacks_{};
    Dwfl *dwfl_ = nullptr;
};

} // namespace

QString SymbolizeReport(const QString &rawReport, const QString &dateTime)
{
    QStringList lines = rawReport.split(QLatin1Char('\n'));
    const qsizetype modulesAt = lines.indexOf(QStringLiteral("modules:"));
    // The modules come after the stack in the text but are needed first, so they are read before
    // the loop.
    Symbols symbols(moduleBases(modulesAt < 0 ? QStringList() : lines.mid(modulesAt + 1)));
    // Matches "#2 0x7f3a1234 libx.so+0x234" to its end, so a frame that already carries a
    // description is not given a second one.
    static const QRegularExpression frame(QStringLiteral("^#(\\d+) 0x([0-9a-f]+) \\S+\\+0x[0-9a-f]+$"));
    bool inStack = false;
    for (QString &l : lines) {
        if (l == QLatin1String("stack:")) {
            inStack = true;
            continue;
        }
        if (!inStack) continue;
        if (l.isEmpty()) break;
        const auto m = frame.match(l);
        if (!m.hasMatch()) continue;
        // For frame 2 at 0x401200 the lookup uses 0x4011ff: if the call was a function's last
        // instruction, 0x401200 already belongs to the next function. Frame 0 is looked up
        // unchanged, and the printed address stays as it was.
        quint64 address = m.captured(2).toULongLong(nullptr, 16);
        // A return address points after its call: look up the call itself.
        if (m.captured(1).toInt() > 0 && address > 0) --address;
        const QString where = symbols.describe(address);
        if (!where.isEmpty()) l += QLatin1Char(' ') + where;
    }
    if (!lines.isEmpty() && lines.first() == QLatin1String("--- report ---"))
        lines.insert(1, QStringLiteral("date/time          : ") + dateTime);
    return lines.join(QLatin1Char('\n'));
}

CompletedCrashReport CompleteCrashReportFile(const QString &file, const QByteArray &raw)
{
    CompletedCrashReport done;
    // The date is the local time of completion, not one read from the raw report.
    done.text = SymbolizeReport(QString::fromUtf8(raw), QDateTime::currentDateTime().toString(Qt::ISODate));
    // With an empty file name or a failed replacement written is false, but the text is still
    // there for the caller.
    done.written = !file.isEmpty() && ReplaceCrashReport(file, raw, done.text.toUtf8());
    return done;
}

} // namespace lumivox::platform
