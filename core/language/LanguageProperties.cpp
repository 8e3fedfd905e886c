/*
 * Stores the language settings in the program's stream, offers their editor page and registers the
 * one settings object with the program settings. A static pointer gives access to that object
 * between initialization and finalization. Its category is set on registration and once more by a
 * procedure queued for the run after initialization.
 */
#include "core/language/LanguageProperties.h"

#include "core/language/LanguageAccess.h"
#include "core/object/AfterInitialization.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/settings/ProgramProperties.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"

namespace lumivox {

bool TLanguageProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    // The base class's data comes first, then this sub-chunk; order and widths must match
    // LoadFromVQF.
    return WriteSubChunkGuarded(stream, [&] {
        stream->WriteInteger(Language);
        stream->WriteByte(ShowLanguageDialog ? 1 : 0);
    });
}

bool TLanguageProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    return ReadSubChunkGuarded(stream, [&] {
        Language = stream->ReadIntegerValue();
        ShowLanguageDialog = stream->ReadByteValue() != 0;
    });
}

void TLanguageProperties::EditorFrameClassNames(QString &names)
{
    // The base class's pages are already in names, so the early returns below leave out only the
    // language page.
    TProperties::EditorFrameClassNames(names);
    const Ref<ILanguageAccess> access = GetLanguageAccess();
    if (!access || !access->HasLanguageChoice()) return;
    // Without a language info the language counts as changeable; only an explicit refusal hides
    // the page.
    if (LanguageInfoAssigned()) {
        const Ref<ILanguageInfo> info = GetLanguageInfo();
        if (info && !info->CanChangeLanguage()) return;
    }
    names += QString::fromLatin1(EditorFrameNameSeparator) + QStringLiteral("TLanguagePropertyEditorFrame");
}

void TLanguageProperties::ApplyLanguage()
{
    if (const Ref<ILanguageAccess> access = GetLanguageAccess()) access->SwitchLanguage(LocaleIdent(Language));
}

namespace {
TLanguageProperties *&languageProperties()
{
    static TLanguageProperties *object = nullptr;
    return object;
}

void setLanguageCategory()
{
    // The settings are looked up again when the queue runs, and nothing happens if there are none
    // by then.
    if (TProgramProperties *props = GetProgramProperties())
        props->SetCategory(TLanguageProperties::staticClass(), BasicSettingsCategory());
}
} // namespace

TLanguageProperties *GetLanguageProperties()
{
    return languageProperties();
}

void InitLanguageProperties()
{
    // A repeated call keeps the existing object. Without program settings the pointer stays null,
    // so a later call can still register it.
    if (languageProperties()) return;
    TProgramProperties *props = GetProgramProperties();
    if (!props) return;
    // An object of another class, or null, becomes null here, and GetLanguageProperties hands that
    // on.
    languageProperties() = dynamic_cast<TLanguageProperties *>(props->AddClass(
        &TLanguageProperties::staticClass(), TLanguageProperties::staticClass(), true, BasicSettingsCategory()));
    GetAfterInitialization()->Add(&setLanguageCategory);
}

void FinalizeLanguageProperties()
{
    // The list owns the object and frees it with itself.
    languageProperties() = nullptr;
}

void FinalizeLanguageAccess()
{
    SetLanguageAccess({});
}

} // namespace lumivox
