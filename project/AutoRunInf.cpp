#include "project/AutoRunInf.h"
#include "project/ProjectLog.h"
#include "core/base/Guarded.h"

#include "project/MenuConfig.h"

#include "platform/IniFile.h"
#include "platform/SaveFile.h"

#include <QFileInfo>

namespace lumivox {

bool WriteAutoRunInf(TMenuConfig *config, const QString &iniFileName, const QString &openCommand)
{
    if (!config) return false;
    try {
        // The file is read first and written back whole: sections and keys
        // written by hand or by an earlier export stay. The file is the
        // disc's own: a link found in its place (anyone may have put it into
        // a shared folder) is neither read nor written through but replaced.
        TIniFile ini(iniFileName, SaveFile::Link::Replace);
        if (ini.ReadFailed()) return false;

        const QString autoRun = QString::fromUtf8(AutoRunInf::AutoRunSection);
        ini.WriteString(autoRun, QString::fromUtf8(AutoRunInf::OpenKey), openCommand);
        ini.WriteString(autoRun, QString::fromUtf8(AutoRunInf::IconKey),
                        config->Icon.isEmpty() ? QString() : QFileInfo(config->Icon).fileName());

        // Text values with line breaks are written with blanks instead
        // (TIniFile::WriteString): a raw break would add keys or sections.
        const QString section = QString::fromUtf8(AutoRunInf::ProductSection);
        for (const AutoRunInf::ProductKey &key : AutoRunInf::ProductKeys) {
            if (key.written) WriteProductKey(ini, section, *config, key);
        }
        return ini.UpdateFile();
    } catch (...) {
        logFailure(lcProject(), "WriteAutoRunInf");
        return false;
    }
}

namespace {

// A text in single quotes for the shell: each quote inside ends the quoted
// text, adds an escaped quote and begins it again.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

bool WriteAutoRunScript(const QString &scriptFileName, const QString &openCommand)
{
    return guarded(lcProject(), "WriteAutoRunScript", [&] {
        const QByteArray script = "#!/bin/sh\n"
                                  "# Started by Linux desktops when the disc is inserted.\n"
                                  "cd \"$(dirname \"$0\")\" || exit 1\n"
                                  "exec ./"
                                  + shellQuoted(openCommand).toUtf8() + " \"$@\"\n";
        // The same path as "autorun.inf": a temporary file in the folder that
        // replaces the old one (or a link in its place) only once it is
        // complete.
        SaveFile file(scriptFileName, SaveFile::Sync::Durable, SaveFile::Link::Replace);
        return file.open() && file.write(script) && file.setPermissions(0755) && file.commit();
    });
}

} // namespace lumivox
