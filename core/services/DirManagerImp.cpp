/*
 * Maps folder names to paths for each module in a small vector that is searched linearly. Reading
 * and writing both normalise the name first and then use Find, but only reading accepts the
 * ownerless entry as a substitute.
 */
#include "core/services/DirManagerImp.h"

#include "core/base/FileTools.h"

namespace lumivox {

QString TDirManager::NormalizeName(const QString &name)
{
    QString upper = name;
    // Locale-independent: 'b' (98) becomes 'B' (66), while 'ä' stays as it is.
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - ('a' - 'A'));
    return upper;
}

int TDirManager::Find(const QString &upperName, ModuleHandle owner, bool exactOnly) const
{
    int fallback = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        if (e.Name != upperName) continue;
        if (e.Owner == owner) return int(i);
        // Only remembered, since the owner's own entry may still follow and takes precedence.
        if (e.Owner == 0 && fallback < 0) fallback = int(i);
    }
    return exactOnly ? -1 : fallback;
}

void TDirManager::DoGetDir(const QString &name, ModuleHandle owner, QString &path)
{
    const int i = Find(NormalizeName(name), owner, false);
    path = i < 0 ? QString() : entries_[std::size_t(i)].Path;
}

void TDirManager::DoSetDir(const QString &name, const QString &path, ModuleHandle owner)
{
    const QString upper = NormalizeName(name);
    // The exact match keeps a module from changing or deleting the ownerless entry when it has
    // none of its own.
    const int i = Find(upper, owner, true);
    if (path.isEmpty()) {
        if (i >= 0) entries_.erase(entries_.begin() + i);
        return;
    }
    const QString folder = IncludeTrailingPathDelimiterEx(path);
    if (i >= 0)
        entries_[std::size_t(i)].Path = folder;
    else
        entries_.push_back({upper, owner, folder});
}

} // namespace lumivox
