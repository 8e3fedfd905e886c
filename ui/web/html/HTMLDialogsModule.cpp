// The entry of the HTML dialogs module (see ui/web/HTMLDialogs.h).
#include "ui/web/HTMLDialogs.h"
#include "ui/web/HTMLDialogTools.h"
#include "ui/web/html/HTMLDontShowAgainDialog.h"
#include "ui/web/html/ShowWebPageForm.h"

namespace {

// The entries are matched by position, so their order must follow the members of
// THTMLDialogFunctions, version first.
const lumivox::THTMLDialogFunctions Functions{
    lumivox::HTMLDialogFunctionsVersion,
    &lumivox::SetDontShowAgainService,
    &lumivox::Tfrm_ShowWebPage::ShowWebPageDialog,
    &lumivox::THTMLDontShowAgainDialog::ShowDialog,
};

} // namespace

// C linkage leaves the exported name unmangled for lookup as "lumivox_html_dialogs".
extern "C" __attribute__((visibility("default"))) const lumivox::THTMLDialogFunctions *lumivox_html_dialogs()
{
    return &Functions;
}
