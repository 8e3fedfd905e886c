#pragma once

#include "core/settings/Properties.h"
#include "core/object/Units.h"
#include "ui/dialogs/DontShowAgainDialogInt.h"

#include <functional>
#include <vector>

namespace lumivox {

// The remembered state of one message key.
class TDontShowAgainDialogStatus : public TProperties {
    LV_CLASS(TDontShowAgainDialogStatus, TProperties)
public:
    bool SaveToVQF(TVQFStream *stream) override;
    bool LoadFromVQF(TVQFStream *stream) override;

    bool Suppressed = false; // the user ticked the check box
    std::int32_t ModalResult = 0; // the button the dialog last closed with
    QString Message; // the text shown last, or the caption the key was created with
};

// The remembered answers of every message key, in the order the keys were
// first seen; a settings object saved and loaded with the program's others.
class TDontShowAgainDialogProperties : public Implements<TProperties, IDontShowAgainDialog> {
    LV_CLASS(TDontShowAgainDialogProperties, TProperties)
public:
    ~TDontShowAgainDialogProperties() override;

    bool SaveToVQF(TVQFStream *stream) override;
    // Empties the list first.
    bool LoadFromVQF(TVQFStream *stream) override;
    // Names only "TDontShowAgainDialogPropertyEditorFrame".
    void EditorFrameClassNames(QString &names) override;

    bool IsSuppressed(const QString &key, const QString &caption, bool defaultSuppressed, int defaultResult) override;
    void SetSuppressed(const QString &key, bool value, const QString &caption, int defaultResult) override;
    int MessageDlg(const QString &key, const QString &msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                   const QString &checkCaption, bool reset) override;

    // The status of key in the program-wide list (this list when there is
    // no program-wide one), created with the defaults when missing.
    TDontShowAgainDialogStatus *GetStatus(const QString &key, const QString &caption, bool defaultSuppressed,
                                          int defaultResult);
    int Count() const { return int(items_.size()); }
    QString Key(int index) const { return items_[std::size_t(index)].Key; }
    TDontShowAgainDialogStatus *Status(int index) const { return items_[std::size_t(index)].Status.get(); }
    void Clear();

private:
    struct Item {
        QString Key;
        OwnedPtr<TDontShowAgainDialogStatus> Status;
    };
    TDontShowAgainDialogStatus *Find(const QString &key) const;
    TDontShowAgainDialogStatus *Append(const QString &key);

    std::vector<Item> items_;
};

// What the check-box dialog is asked to show.
struct DontShowAgainRequest {
    QString message;
    TMsgDlgType dlgType = mtCustom;
    TMsgDlgButtons buttons;
    int helpCtx = 0;
    QString checkCaption; // the text of the check box as shown
};
// Replaces the check-box dialog (for tests): the hook answers the modal
// result and sets whether the box was ticked. An empty hook restores it.
using DontShowAgainHook = std::function<int(const DontShowAgainRequest &request, bool &checked)>;
void SetDontShowAgainHook(DontShowAgainHook hook);

// The program-wide instance; null outside the unit's life.
TDontShowAgainDialogProperties *GetDontShowAgainDialog();

// The unit "DontShowAgainDialog": creates the program-wide instance
// (counted, held by the unit) and, after initialization, adds it to the
// program settings under "Grundeinstellungen".
const UnitEntry &DontShowAgainDialogUnit();

} // namespace lumivox
