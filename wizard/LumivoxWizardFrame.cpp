/*
 * Passes a page's edits on to the configuration they belong to, and renews the page's texts on a
 * language change.
 */
#include "wizard/LumivoxWizardFrame.h"

#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"

#include <QEvent>

namespace lumivox {

TLumivoxWizardFrame::TLumivoxWizardFrame(QWidget *owner) : TBaseOutlookAppFrame(owner) {}

void TLumivoxWizardFrame::AnnounceMenuChange()
{
    if (MenuProject) MenuProject->MenuConfig()->Changed();
}

void TLumivoxWizardFrame::AnnounceMainChange()
{
    if (MenuProject) MenuProject->MainConfig()->Changed();
}

void TLumivoxWizardFrame::changeEvent(QEvent *event)
{
    // The virtual call reaches the derived page's texts; a page without its own override does
    // nothing.
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    TBaseOutlookAppFrame::changeEvent(event);
}

} // namespace lumivox
