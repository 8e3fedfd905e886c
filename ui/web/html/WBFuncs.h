#pragma once

namespace lumivox {

class TWebBrowser;

// The border of the current page's body: style 0 none, 1 the page's own.
// A browser without a document does nothing.
void SetBrowserBorder(TWebBrowser *browser, int style);

} // namespace lumivox
