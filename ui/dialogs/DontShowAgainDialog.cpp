/*
 * Shows messages with a check box that silences them, and remembers for each key the silenced
 * state, the last answer and the text. MessageDlg() looks the key up, returns the stored answer if
 * it is silenced, and otherwise runs the dialog and stores the outcome. Lookups go to the
 * program-wide list, which the unit creates at initialization, adds to the program settings
 * afterwards and takes out again at finalization. The list is saved as nested sub-chunks, one for
 * each key, and the load methods have to read in the order in which the save methods write.
 */
#include "ui/dialogs/DontShowAgainDialog.h"
#include "ui/UiLog.h"
#include "core/base/Guarded.h"

#include "core/object/AfterInitialization.h"
#include "core/settings/ProgramProperties.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"
#include "ui/UiStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QScreen>
#include <mutex>

namespace lumivox {

namespace {

// Held while hook() is replaced or copied, but not while the hook runs.
std::mutex hookLock;
DontShowAgainHook &hook()
{
    static DontShowAgainHook h;
    return h;
}

// The reference keeps the counted object alive; the plain pointer beside it gives access to the
// class itself.
struct DontShowAgainUnit {
    TDontShowAgainDialogProperties *object = nullptr;
    Ref<IInterface> reference;
};
DontShowAgainUnit &unit()
{
    static DontShowAgainUnit u;
    return u;
}

// Shows the message dialog with the check box; answers the modal result.
int showCheckBoxDialog(const DontShowAgainRequest &request, bool &checked)
{
    DontShowAgainHook current;
    {
        std::lock_guard guard(hookLock);
        // Works on a copy, so the hook runs without the lock and may itself call
        // SetDontShowAgainHook() or open another message without a deadlock.
        current = hook();
    }
    if (current) return current(request, checked);

    const std::unique_ptr<QMessageBox> dialog = CreateMessageDialog(request.message, request.dlgType, request.buttons);
    dialog->setProperty("helpContext", request.helpCtx);
    auto *box = new QCheckBox(request.checkCaption);
    box->setObjectName(QStringLiteral("DontShowAgainCheckbox"));
    box->setChecked(checked);
    // The message box takes ownership of the check box, so box is valid for as long as dialog is.
    dialog->setCheckBox(box);
    // Has to precede the centring, which uses the size of the frame.
    dialog->adjustSize();
    // Without a window to belong to, the dialog opens centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && !dialog->parentWidget()) {
        QRect frame = dialog->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog->move(frame.topLeft());
    }
    dialog->exec();
    // Read whichever button closed the dialog, so a tick counts with a negative answer too.
    checked = box->isChecked();
    return MessageDialogResult(*dialog);
}

void addToProgramProperties()
{
    TDontShowAgainDialogProperties *obj = unit().object;
    TProgramProperties *props = GetProgramProperties();
    // Runs after initialization, when the unit may have no object or the settings may already hold
    // one of this class; a second one is not added.
    if (!obj || !props || props->FindItemByClass(obj->classType())) return;
    props->AddObject(&TDontShowAgainDialogProperties::staticClass(), obj, false, BasicSettingsCategory());
}

void initDontShowAgainDialog()
{
    DontShowAgainUnit &u = unit();
    if (u.object) return;
    u.object = create<TDontShowAgainDialogProperties>();
    // Taken at once, so that the unit holds its own count before the object is handed to the
    // settings.
    u.reference = u.object->GetCountedInterface();
    GetAfterInitialization()->Add(&addToProgramProperties);
}

void finalizeDontShowAgainDialog()
{
    DontShowAgainUnit &u = unit();
    if (!u.object) return;
    // The object leaves the settings while the unit's reference still keeps it alive. The pointer
    // is cleared before the reference is released, so GetDontShowAgainDialog() already answers
    // null if that release destroys the object.
    if (TProgramProperties *props = GetProgramProperties()) props->RemoveObject(u.object);
    u.object = nullptr;
    u.reference.reset();
}

} // namespace

void SetDontShowAgainHook(DontShowAgainHook h)
{
    std::lock_guard guard(hookLock);
    hook() = std::move(h);
}

TDontShowAgainDialogProperties *GetDontShowAgainDialog()
{
    return unit().object;
}

const UnitEntry &DontShowAgainDialogUnit()
{
    static const UnitEntry entry{"DontShowAgainDialog", &initDontShowAgainDialog, &finalizeDontShowAgainDialog};
    return entry;
}

// --- TDontShowAgainDialogStatus ----------------------------------------------------

bool TDontShowAgainDialogStatus::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    return WriteSubChunkGuarded(stream, [&] {
        // LoadFromVQF() reads these three values in the same order; a change here needs the same
        // change there.
        stream->WriteByte(Suppressed ? 1 : 0);
        stream->WriteInteger(ModalResult);
        stream->WriteAnsiString(Message);
    });
}

bool TDontShowAgainDialogStatus::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    return ReadSubChunkGuarded(stream, [&] {
        // Any byte other than 0 counts as silenced.
        Suppressed = stream->ReadByteValue() != 0;
        ModalResult = stream->ReadIntegerValue();
        Message = stream->ReadAnsiStringValue();
    });
}

// --- TDontShowAgainDialogProperties -----------------------------------------------

TDontShowAgainDialogProperties::~TDontShowAgainDialogProperties()
{
    Clear();
}

void TDontShowAgainDialogProperties::Clear()
{
    items_.clear();
}

TDontShowAgainDialogStatus *TDontShowAgainDialogProperties::Find(const QString &key) const
{
    // "Save" and "SAVE" are one key, kept in the spelling first seen.
    for (const Item &item : items_)
        if (item.Key.compare(key, Qt::CaseInsensitive) == 0) return item.Status.get();
    return nullptr;
}

TDontShowAgainDialogStatus *TDontShowAgainDialogProperties::Append(const QString &key)
{
    // Does not look for duplicates, so callers try Find() first. The pointer returned ends with
    // Clear().
    items_.push_back({key, OwnedPtr<TDontShowAgainDialogStatus>(create<TDontShowAgainDialogStatus>())});
    return items_.back().Status.get();
}

TDontShowAgainDialogStatus *TDontShowAgainDialogProperties::GetStatus(const QString &key, const QString &caption,
                                                                      bool defaultSuppressed, int defaultResult)
{
    TDontShowAgainDialogProperties *list = GetDontShowAgainDialog();
    if (!list) list = this;
    // The defaults and the caption matter only for a new key; a known one is returned unchanged.
    if (TDontShowAgainDialogStatus *status = list->Find(key)) return status;
    TDontShowAgainDialogStatus *status = list->Append(key);
    status->Suppressed = defaultSuppressed;
    status->ModalResult = defaultResult;
    status->Message = caption;
    return status;
}

bool TDontShowAgainDialogProperties::IsSuppressed(const QString &key, const QString &caption, bool defaultSuppressed,
                                                  int defaultResult)
{
    return GetStatus(key, caption, defaultSuppressed, defaultResult)->Suppressed;
}

void TDontShowAgainDialogProperties::SetSuppressed(const QString &key, bool value, const QString &caption,
                                                   int defaultResult)
{
    // The value is passed as the default for a new key and assigned for a known one, whose stored
    // answer stays as it was.
    GetStatus(key, caption, value, defaultResult)->Suppressed = value;
}

int TDontShowAgainDialogProperties::MessageDlg(const QString &key, const QString &msg, TMsgDlgType dlgType,
                                               TMsgDlgButtons buttons, int helpCtx, const QString &checkCaption,
                                               bool reset)
{
    TDontShowAgainDialogStatus *status = GetStatus(key, QString(), false, 0);
    // Clears the stored flag itself, so the key remains active for later calls unless the box is
    // ticked again.
    if (reset) status->Suppressed = false;
    if (status->Suppressed) return status->ModalResult;

    DontShowAgainRequest request;
    request.message = msg;
    request.dlgType = dlgType;
    request.buttons = buttons;
    request.helpCtx = helpCtx;
    request.checkCaption = checkCaption.isEmpty() ? UiStrings::Translate(UiStrings::DontShowAgain) : checkCaption;
    bool checked = false;
    const int result = showCheckBoxDialog(request, checked);
    // The dialog may have run other code meanwhile: look the status up again.
    status = GetStatus(key, QString(), false, 0);
    // All three are stored after every showing. If the user ticks the box and answers No, later
    // calls return the result for No at once.
    status->Suppressed = checked;
    status->ModalResult = result;
    status->Message = msg;
    return result;
}

bool TDontShowAgainDialogProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    bool saved = true;
    const bool written = WriteSubChunkGuarded(stream, [&] {
        stream->WriteInteger(std::int32_t(items_.size()));
        for (const Item &item : items_) {
            stream->WriteAnsiString(item.Key);
            // Starts as false, so an entry whose block breaks off before its save has finished
            // counts as failed. One failed entry makes the whole result false.
            bool itemSaved = false;
            const bool block = WriteSubChunkGuarded(stream, [&] { itemSaved = item.Status->SaveToVQF(stream); });
            saved = saved && block && itemSaved;
        }
    });
    return written && saved;
}

bool TDontShowAgainDialogProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    // Comes after the base class has loaded, so a failure there leaves the present list intact.
    Clear();
    bool loaded = true;
    const bool read = ReadSubChunkGuarded(stream, [&] {
        const std::int32_t count = stream->ReadIntegerValue();
        // Each entry takes at least 8 bytes, so the count cannot outgrow the data.
        for (std::int32_t i = 0; i < count && !stream->EndOfSubChunk(); ++i) {
            const QString key = stream->ReadAnsiStringValue();
            // Uses this object's own list, whereas GetStatus() would turn to the program-wide one.
            // If a key occurs twice in the data, the later entry overwrites the earlier.
            TDontShowAgainDialogStatus *status = Find(key);
            if (!status) status = Append(key);
            bool itemLoaded = false;
            const bool block = ReadSubChunkGuarded(stream, [&] { itemLoaded = status->LoadFromVQF(stream); });
            loaded = loaded && block && itemLoaded;
        }
    });
    return read && loaded;
}

void TDontShowAgainDialogProperties::EditorFrameClassNames(QString &names)
{
    // Assigns rather than appends, so names collected before are dropped.
    names = QString::fromLatin1(EditorFrameNameSeparator) + QStringLiteral("TDontShowAgainDialogPropertyEditorFrame");
}

} // namespace lumivox
