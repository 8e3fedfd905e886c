/*
 * Maps lower-cased class names to metaclasses in one process-wide table. Each function fetches the
 * table through registry() and holds its lock for the whole operation. The table stores bare
 * pointers, so a metaclass must be unregistered before it goes away.
 */
#include "core/object/ClassRegistry.h"

#include <QHash>
#include <mutex>

namespace lumivox {

namespace {
struct Registry {
    std::mutex lock;
    QHash<QString, const MetaClass *> classes;
};
Registry &registry()
{
    // Built on first call, so classes can register during static initialisation, whatever the
    // order of the units.
    static Registry r;
    return r;
}
QString key(const QString &name) { return name.toLower(); }
} // namespace

void RegisterClass(const MetaClass &cls)
{
    Registry &r = registry();
    std::lock_guard g(r.lock);
    // The first registration of a name wins; a later one is ignored.
    if (!r.classes.contains(key(cls.className()))) r.classes.insert(key(cls.className()), &cls);
}

void UnRegisterClass(const MetaClass &cls)
{
    Registry &r = registry();
    std::lock_guard g(r.lock);
    auto it = r.classes.find(key(cls.className()));
    // The pointer is compared too, so a class whose name was already taken cannot remove the
    // holder's entry.
    if (it != r.classes.end() && it.value() == &cls) r.classes.erase(it);
}

void UnRegisterModuleClasses(ModuleHandle module)
{
    if (module == 0) return;
    Registry &r = registry();
    std::lock_guard g(r.lock);
    for (auto it = r.classes.begin(); it != r.classes.end();) {
        if (it.value()->module() == module)
            it = r.classes.erase(it);
        else
            ++it;
    }
}

const MetaClass *GetClass(const QString &className)
{
    Registry &r = registry();
    std::lock_guard g(r.lock);
    return r.classes.value(key(className), nullptr);
}

} // namespace lumivox
