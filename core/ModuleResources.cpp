/*
 * Ties module handles to folders in Qt's resource tree and finds a resource there by module, type
 * and name. Registration and removal edit one process-wide list under its mutex, and a lookup
 * copies the module's roots out of it. Below a root, the type is a folder and the name an entry in
 * it.
 */
#include "ModuleResources.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>

#include <mutex>
#include <utility>
#include <vector>

namespace lumivox {

namespace {

struct Roots {
    std::mutex lock;
    std::vector<std::pair<ModuleHandle, QString>> entries;
};

Roots &roots()
{
    static Roots r;
    return r;
}

// The entry of folder whose name matches without regard to case; exact
// names win.
QString matchEntry(const QString &folder, const QString &name)
{
    // An empty name would match the folder itself, and one with a slash would reach past this
    // single level.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    const QString exact = folder + QLatin1Char('/') + name;
    if (QResource(exact).isValid()) return exact;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + e;
    return {};
}

bool load(const QString &path, TModuleResource &out)
{
    QResource res(path);
    // A folder is a valid resource too, so it has to be ruled out separately.
    if (!res.isValid() || QFileInfo(path).isDir()) return false;
    TModuleResource r;
    if (res.compressionAlgorithm() == QResource::NoCompression) {
        // Uncompressed data is not copied: the pointer leads into the resource and holds only
        // while that stays registered. Unpacked data travels with the result in keep.
        r.data = res.data();
        r.size = res.size();
    } else {
        r.keep = res.uncompressedData();
        r.data = reinterpret_cast<const std::uint8_t *>(r.keep.constData());
        r.size = r.keep.size();
    }
    out = std::move(r);
    return true;
}

} // namespace

void RegisterModuleResources(ModuleHandle module, const QString &root)
{
    Roots &r = roots();
    std::lock_guard g(r.lock);
    r.entries.emplace_back(module, root);
}

void UnregisterModuleResources(ModuleHandle module)
{
    Roots &r = roots();
    std::lock_guard g(r.lock);
    std::erase_if(r.entries, [module](const auto &e) { return e.first == module; });
}

void UnregisterModuleResources(ModuleHandle module, const QString &root)
{
    Roots &r = roots();
    std::lock_guard g(r.lock);
    std::erase_if(r.entries, [&](const auto &e) { return e.first == module && e.second == root; });
}

bool FindModuleResource(ModuleHandle module, const QString &resType, const QString &name, TModuleResource &out)
{
    if (module == 0) module = thisModuleHandle();
    std::vector<QString> candidates;
    {
        Roots &r = roots();
        std::lock_guard g(r.lock);
        for (const auto &e : r.entries)
            if (e.first == module) candidates.push_back(e.second);
    }
    // Searched without the lock, in order of registration; the first root that yields data wins,
    // and on failure out stays untouched.
    for (const QString &root : candidates) {
        const QString folder = matchEntry(root, resType);
        if (folder.isEmpty()) continue;
        const QString file = matchEntry(folder, name);
        if (!file.isEmpty() && load(file, out)) return true;
    }
    return false;
}

} // namespace lumivox
