#pragma once

#include "core/services/DirManagerInt.h"
#include "core/object/InterfaceImp.h"

#include <vector>

namespace lumivox {

// The named-folder service. Entries keep their order of creation; there is
// at most one entry per (upper-cased name, owner). Used from the GUI thread.
class TDirManager : public Implements<TInterfaceImp, IDirManager> {
    LV_CLASS(TDirManager, TInterfaceImp)
public:
    void GetDir(const QString &name, ModuleHandle owner, QString &path) override { DoGetDir(name, owner, path); }
    void SetDir(const QString &name, const QString &path, ModuleHandle owner) override
    {
        DoSetDir(name, path, owner);
    }

    // The interface forwards here, so a subclass can replace either.
    virtual void DoGetDir(const QString &name, ModuleHandle owner, QString &path);
    virtual void DoSetDir(const QString &name, const QString &path, ModuleHandle owner);

    int Count() const { return int(entries_.size()); }

    // The name as stored: ASCII letters a to z upper-cased, nothing else.
    static QString NormalizeName(const QString &name);

private:
    struct Entry {
        QString Name; // upper-cased
        ModuleHandle Owner = 0;
        QString Path; // ends with "/"
    };
    // The entry of name for owner; with exactOnly the pair itself, else
    // falling back to the entry without owner. -1 when there is none.
    int Find(const QString &upperName, ModuleHandle owner, bool exactOnly) const;

    std::vector<Entry> entries_;
};

} // namespace lumivox
