/*
 * Loads shared objects through the dynamic loader, fills tables of function pointers from them and
 * resolves symbolic links. LoadFunctionTable builds on the other loader functions: it loads, looks
 * up each name in turn and unloads at the first one absent. The slots point into the object, so
 * they may be called only while it stays loaded.
 */
#include "platform/SharedObject.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace lumivox::platform {

SharedObject LoadSharedObject(const QString &fileName, QString &error)
{
    SharedObject object;
    error.clear();
    // Drops a message left by an earlier loader call.
    dlerror();
    object.handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!object.handle) {
        // Reading the message also clears it, so it is fetched once and kept.
        const char *text = dlerror();
        error = QString::fromLocal8Bit(text ? text : "");
        return object;
    }
    // The base as dladdr reports it for any address inside the object, so
    // that it equals what the object's own code computes for itself.
    link_map *map = nullptr;
    // The dynamic section (l_ld) serves as the address inside the object. If dladdr cannot place
    // it, l_addr is used; without a link map the base stays 0 although the object counts as
    // loaded.
    Dl_info info{};
    if (dlinfo(object.handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_ld && dladdr(map->l_ld, &info) != 0)
        object.base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    else if (map)
        object.base = std::uintptr_t(map->l_addr);
    return object;
}

void *SharedObjectSymbol(const SharedObject &object, const char *name)
{
    if (!object.handle) return nullptr;
    return dlsym(object.handle, name);
}

void FreeSharedObject(SharedObject &object)
{
    if (object.handle) dlclose(object.handle);
    // With the handle cleared, a second call does nothing.
    object = SharedObject{};
}

SharedObject LoadFunctionTable(const QString &fileName, std::initializer_list<SharedFunction> functions,
                               QString &error, const char *&missing)
{
    missing = nullptr;
    SharedObject object = LoadSharedObject(fileName, error);
    if (!object.loaded()) {
        if (error.isEmpty()) error = QStringLiteral("dlopen failed");
        return object;
    }
    for (const SharedFunction &function : functions) {
        void *symbol = SharedObjectSymbol(object, function.name());
        if (!symbol) {
            missing = function.name();
            FreeSharedObject(object);
            return object;
        }
        function.assign(symbol);
    }
    return object;
}

bool ResolveSymbolicLink(const QString &link, QString &target, QString &error)
{
    target.clear();
    error.clear();
    const QByteArray name = QFile::encodeName(link);
    // lstat looks at the link itself, where stat would follow it.
    struct stat st;
    if (lstat(name.constData(), &st) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISLNK(st.st_mode)) {
        error = QString::fromLocal8Bit(std::strerror(EINVAL));
        return false;
    }
    // Given a null buffer, realpath allocates the result, hence the free below. A dangling link
    // fails here with ENOENT.
    char *resolved = realpath(name.constData(), nullptr);
    if (!resolved) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    target = QFile::decodeName(resolved);
    std::free(resolved);
    return true;
}

} // namespace lumivox::platform
