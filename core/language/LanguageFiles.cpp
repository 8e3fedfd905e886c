/*
 * Removes compiled language files that no longer fit their program module. Each file is matched to
 * a module by its base name, and the module's present stamp is compared with the one in the
 * registry: a first sight only records the stamp, a difference deletes the file. New stamps are
 * collected during the scan and written afterwards through a second registry object.
 */
#include "core/language/LanguageFiles.h"

#include "core/base/FileTools.h"
#include "platform/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace lumivox {

namespace {
std::uint32_t dosDateTime(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    // The year has seven bits, which gives 1980 to 2107. 0 can stand for "no date" because month
    // and day are at least 1 in a packed value.
    if (d.year() < 1980 || d.year() > 2107) return 0;
    // 2024-03-05 10:20:30 gives the date 44 * 512 + 3 * 32 + 5 = 22629 and the clock 10 * 2048 +
    // 20 * 32 + 15 = 21135.
    const std::uint32_t date = (std::uint32_t(d.year() - 1980) << 9) | (std::uint32_t(d.month()) << 5) | d.day();
    const std::uint32_t clock =
        (std::uint32_t(t.hour()) << 11) | (std::uint32_t(t.minute()) << 5) | std::uint32_t(t.second() / 2);
    return (date << 16) | clock;
}

// The platform's executable suffix is empty: a module may also carry no extension.
QString moduleOf(const QString &languageFile, const QString &moduleFolder)
{
    // Only the last extension goes: "tool.DEU" looks for "tool.plg" first, and "tool.exe.DEU" can
    // reach "tool.exe" through the empty entry at the end of the list.
    const QString base = QFileInfo(languageFile).completeBaseName();
    const QString folder = IncludeTrailingPathDelimiterEx(moduleFolder);
    static const char *const extensions[] = {".plg", ".exe", ".bpl", ".dll", ""};
    for (const char *ext : extensions) {
        const QFileInfo candidate(folder + base + QLatin1String(ext));
        if (candidate.exists() && candidate.isFile()) return candidate.filePath();
    }
    return {};
}
} // namespace

std::uint32_t ModuleStamp(const QString &moduleFile)
{
    const QFileInfo info(moduleFile);
    if (!info.exists() || !info.isFile()) return 0;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid()) return 0;
    const std::uint32_t age = dosDateTime(modified.toLocalTime());
    if (age == 0) return 0;
    return age + std::uint32_t(std::uint64_t(info.size()) & 0xffffffffu);
}

void SyncLanguageFiles(const QString &languageFilesFolder, const QString &moduleFolder, const QString &registryKey)
{
    if (languageFilesFolder.isEmpty()) return;
    struct Stamp {
        QString name;
        std::uint32_t value;
    };
    // Writing waits until the loop is over, so several language files of one module are all
    // compared with the same old stamp.
    std::vector<Stamp> toWrite;
    TRegistry reader(HKEY_CURRENT_USER);
    const bool haveKey = reader.OpenKeyReadOnly(registryKey);
    const QDir folder(languageFilesFolder);
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &file : files) {
        const QString module = moduleOf(file, moduleFolder);
        if (module.isEmpty()) continue;
        const QString moduleName = QFileInfo(module).fileName();
        const std::uint32_t current = ModuleStamp(module);
        const bool stored = haveKey && reader.ValueExists(moduleName);
        const std::uint32_t previous = stored ? std::uint32_t(reader.ReadInteger(moduleName, 0)) : 0;
        // With no usable old stamp there is nothing to compare, so the file stays. A stored 0
        // counts as none, since ModuleStamp returns it for a module it cannot read.
        if (!stored || previous == 0) {
            toWrite.push_back({moduleName, current});
        } else if (previous != current) {
            if (QFile::remove(folder.filePath(file))) toWrite.push_back({moduleName, current});
        }
    }
    reader.CloseKey();
    if (toWrite.empty()) return;
    TRegistry writer(HKEY_CURRENT_USER);
    if (!writer.OpenKey(registryKey, true)) return;
    for (const Stamp &stamp : toWrite) writer.WriteInteger(stamp.name, std::int32_t(stamp.value));
}

} // namespace lumivox
