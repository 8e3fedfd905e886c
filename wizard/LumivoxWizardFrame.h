#pragma once

#include "ui/shell/BaseOutlookAppFrame.h"

// moc cannot read the object model's headers (concepts); it needs none of them.
#ifndef Q_MOC_RUN
#include "core/object/ComponentInterface.h"
#include "core/object/InterfaceImp.h"
#include "project/MenuProjectLinkInt.h"
#endif

namespace lumivox {

class TMenuProject;

// The base of the authoring window's pages: the page edits the window's
// project, which the window hands over through IMenuProjectLink before
// the page is filled (UpdatePage). The page does not own the project.
//
// Pages fill their controls with the silent setters, so that filling never
// marks the project modified; a user's change writes the field and then
// announces it (AnnounceMenuChange / AnnounceMainChange), which makes the
// project mark itself modified and update the window's caption.
class TLumivoxWizardFrame : public TBaseOutlookAppFrame, public Implements<TComponentInterface, IMenuProjectLink> {
    Q_OBJECT
public:
    explicit TLumivoxWizardFrame(QWidget *owner = nullptr);

    TMenuProject *GetMenuProject() override { return MenuProject; }
    void SetMenuProject(TMenuProject *project) override { MenuProject = project; }

    TMenuProject *MenuProject = nullptr;

protected:
    // The configuration's Changed after a field of it was written; nothing
    // without a project.
    void AnnounceMenuChange();
    void AnnounceMainChange();
    // Sets every text of the page in the current language.
    virtual void RetranslateUi() {}
    void changeEvent(QEvent *event) override;
};

} // namespace lumivox
