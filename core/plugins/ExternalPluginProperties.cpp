/*
 * Keeps the plug-in skip list with the program's settings, as one text in the stream and as
 * separate lines in memory. Saving and loading both handle the inherited part first and give up
 * when it fails, so their order must stay the same.
 */
#include "core/plugins/ExternalPluginProperties.h"

#include "core/base/StringList.h"
#include "core/plugins/ExternalPluginManager.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"

namespace lumivox {

bool TExternalPluginProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    return WriteSubChunkGuarded(stream, [&] { stream->WriteAnsiString(KnownFilesText()); });
}

bool TExternalPluginProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    return ReadSubChunkGuarded(stream, [&] { SetKnownFilesText(stream->ReadAnsiStringValue()); });
}

void TExternalPluginProperties::EditorFrameClassNames(QString &names)
{
    TProperties::EditorFrameClassNames(names);
    names += QLatin1String(EditorFrameNameSeparator) + QStringLiteral("TExternalPluginPropertiesEditorFrame");
}

void TExternalPluginProperties::TakeKnownFiles(TExternalPluginManager &manager)
{
    // This changes the manager's own list too, so both sides hold the same lines after the copy.
    manager.PurgeKnownFiles();
    KnownFiles = manager.KnownFiles;
}

QString TExternalPluginProperties::KnownFilesText() const
{
    TStringList list;
    list.AddStrings(KnownFiles);
    return list.GetText();
}

void TExternalPluginProperties::SetKnownFilesText(const QString &text)
{
    TStringList list;
    list.SetText(text);
    KnownFiles = list.toStringList();
}

} // namespace lumivox
