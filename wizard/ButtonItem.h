#pragma once

#include "core/tree/TreeItem.h"
#include "core/tree/TreeItemInfoInt.h"
#include "project/MenuProjectLinkInt.h"

#include <QString>

namespace lumivox {

class TMenuConfig;

// One entry of the visualization page's button tree: a toolbar button of
// the menu, switched on and off by its check box. The caption names the
// button; checking writes the matching field of the project's menu
// configuration and announces the change when the value differs. An entry
// without project only keeps its own state.
//
// The caption is matched against the captions in the current language, so
// an entry made from a source caption takes the caption of every language
// switched to (Retranslate): an entry that kept the caption of the
// language it was made in would name no field after a switch.
class TButtonItem : public Implements<TCustomTreeItem, IMenuProjectLink, ITreeItemCaption, ITreeItemCheck> {
public:
    explicit TButtonItem(QString caption = {}) : Caption(std::move(caption)) {}
    // An entry whose caption is Source (a caption of ButtonFields) in the
    // current language.
    static Ref<TButtonItem> FromSource(const char *source);

    TMenuProject *GetMenuProject() override { return MenuProject; }
    void SetMenuProject(TMenuProject *project) override { MenuProject = project; }
    QString GetCaption() override { return Caption; }
    bool GetChecked() override { return Checked; }
    void SetChecked(bool value) override;
    // Caption := Source in the current language; nothing without Source.
    void Retranslate();

    QString Caption;
    const char *Source = nullptr;
    bool Checked = false;
    TMenuProject *MenuProject = nullptr;
};

// The captions of the toolbar buttons in the order in which captions are
// matched, each with its field: "Zurück", "Vorwärts", "Info-Seite",
// "Start-Seite", "Drucken", "Beenden", "Optionen" (in the current language).
struct TButtonField {
    const char *Caption;
    bool TMenuConfig::*Field;
};
extern const TButtonField ButtonFields[7];

// The field of config that a caption names (without regard to case), or
// null when the caption names none.
bool *ButtonField(TMenuConfig *config, const QString &caption);

} // namespace lumivox
