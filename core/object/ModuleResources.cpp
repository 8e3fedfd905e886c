#include "core/object/ModuleResources.h"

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

// QResource tells folders from files and lists a folder's entries itself,
// without the file-system layer's sorting and filtering.
class ResourceEntry : public QResource {
public:
    using QResource::QResource;
    using QResource::children;
    using QResource::isDir;
};

// The entries of resource folders by their names in lower case, listed
// once: an icon set looks up hundreds of names in folders of hundreds of
// entries.
struct FolderIndex {
    std::mutex lock;
    QHash<QString, QHash<QString, QStringList>> folders;
};

FolderIndex &folderIndex()
{
    static FolderIndex f;
    return f;
}

QHash<QString, QStringList> listFolder(const QString &folder)
{
    QHash<QString, QStringList> entries;
    const ResourceEntry dir(folder);
    if (dir.isValid() && dir.isDir())
        for (const QString &e : dir.children()) entries[e.toLower()].append(e);
    return entries;
}

// The entry of folder whose name matches without regard to case; exact
// names win. The listing is taken at the folder's first lookup after the
// last registration of a root (see RegisterModuleResources).
QString matchEntry(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    FolderIndex &index = folderIndex();
    std::lock_guard g(index.lock);
    auto it = index.folders.find(folder);
    if (it == index.folders.end()) it = index.folders.insert(folder, listFolder(folder));
    const auto found = it->constFind(name.toLower());
    if (found == it->constEnd() || found->isEmpty()) return {};
    return folder + QLatin1Char('/') + (found->contains(name) ? name : found->first());
}

bool load(const QString &path, TModuleResource &out)
{
    const ResourceEntry res(path);
    if (!res.isValid() || res.isDir()) return false;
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
