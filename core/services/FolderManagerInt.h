#pragma once

#include "core/object/Interface.h"

#include <QString>

namespace lumivox {

struct IFolderManagerSink;

// What a file or folder dialog adapter offers the folder manager.
struct IFolderManagerDialog : IInterface {
    static constexpr Guid iid = "{B390EDD3-B342-47DD-909D-0E6AF4AA6C76}"_guid;
    // The key to use when the caller gave none.
    virtual void GetKey(QString &key) = 0;
    // Before the dialog opens: the recent names (one per line, each ending
    // in CR LF) and the folder in which to open.
    virtual void Preset(const QString &recentText, const QString &initialFolder) = 0;
    // After the dialog closed: AddLast with the chosen folder and AddRecent
    // with the chosen names.
    virtual void Harvest(IFolderManagerSink *sink, const QString &recentText) = 0;
};

// Takes a dialog's result into the current key's lists.
struct IFolderManagerSink : IInterface {
    static constexpr Guid iid = "{907CA33C-7D4A-4374-A487-F65EDD9A40A3}"_guid;
    // Names: one per line (CR LF); the first line ends on top.
    virtual void AddLast(const QString &names) = 0;
    virtual void AddRecent(const QString &names) = 0;
};

// Remembers per dialog key the last folder and the recently chosen names.
struct IFolderManager : IInterface {
    static constexpr Guid iid = "{9BC9E5D3-6A14-48B1-8991-3F8978A69D60}"_guid;
    virtual void PresetDialog(IFolderManagerDialog *dialog, const QString &defaultFolder, const QString &key) = 0;
    virtual void AttachDialog(IFolderManagerDialog *dialog, const QString &key) = 0;
    // Replaces every key by those of a state text; a damaged text changes
    // nothing and answers false.
    virtual bool SetStateText(const QString &s) = 0;
    // Keys joined by U+0008; per key: key TAB last-list TAB recent-list,
    // each list an entry per line, every line ending in CR LF.
    virtual QString GetStateText() = 0;
};

} // namespace lumivox
