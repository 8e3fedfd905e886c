/*
 * Sets or clears the body's inline border style by script; once cleared, the page's own style
 * sheet applies.
 */
#include "ui/web/html/WBFuncs.h"

#include "platform/browser/WebBrowser.h"

namespace lumivox {

void SetBrowserBorder(TWebBrowser *browser, int style)
{
    if (!browser) return;
    browser->ExecScript(QStringLiteral("if (document.body) document.body.style.borderStyle = '%1';")
                            .arg(style == 0 ? QStringLiteral("none") : QString()));
}

} // namespace lumivox
