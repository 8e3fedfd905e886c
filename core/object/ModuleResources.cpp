#include "core/object/ModuleResources.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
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

// The entries of resource folders by their names in lower case, listed
// once: an icon set looks up hundreds of names in folders of hundreds of
// entries.
struct FolderIndex {
    std::mutex lock;
    QHash<QString, QHash<QString, QString>> folders;
};

FolderIndex &folderIndex()
{
    static FolderIndex f;
    return f;
}

// The entry of folder whose name matches without regard to case; exact
// names win.
QString matchEntry(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    const QString exact = folder + QLatin1Char('/') + name;
    if (QResource(exact).isValid()) return exact;
    FolderIndex &index = folderIndex();
    std::lock_guard g(index.lock);
    auto it = index.folders.find(folder);
    if (it == index.folders.end()) {
        QHash<QString, QString> entries;
        for (const QString &e : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            entries.insert(e.toLower(), e);
        it = index.folders.insert(folder, entries);
    }
    const QString entry = it->value(name.toLower());
    return entry.isEmpty() ? QString() : folder + QLatin1Char('/') + entry;
}

bool load(const QString &path, TModuleResource &out)
{
    QResource res(path);
    if (!res.isValid() || QFileInfo(path).isDir()) return false;
    TModuleResource r;
    if (res.compressionAlgorithm() == QResource::NoCompression) {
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
    // Resource data registered since the last lookup may add entries.
    FolderIndex &index = folderIndex();
    std::lock_guard gi(index.lock);
    index.folders.clear();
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
    for (const QString &root : candidates) {
        const QString folder = matchEntry(root, resType);
        if (folder.isEmpty()) continue;
        const QString file = matchEntry(folder, name);
        if (!file.isEmpty() && load(file, out)) return true;
    }
    return false;
}

} // namespace lumivox
