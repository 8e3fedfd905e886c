#pragma once

#include "core/settings/Properties.h"

#include <QStringList>

namespace lumivox {

class TExternalPluginManager;

// The plug-in settings: the skip list of the plug-in manager. Stored after
// the inherited data as one sub-chunk holding the list's text (its lines
// each ending in CR LF).
class TExternalPluginProperties : public TProperties {
    LV_CLASS(TExternalPluginProperties, TProperties)
public:
    bool SaveToVQF(TVQFStream *stream) override;
    bool LoadFromVQF(TVQFStream *stream) override;
    // Appends "TExternalPluginPropertiesEditorFrame" (a page no part of the
    // program provides).
    void EditorFrameClassNames(QString &names) override;

    // Purges the manager's skip list and takes it over.
    void TakeKnownFiles(TExternalPluginManager &manager);

    QString KnownFilesText() const;
    void SetKnownFilesText(const QString &text);

    QStringList KnownFiles;
};

} // namespace lumivox
