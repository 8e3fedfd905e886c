#pragma once

#include <QString>

class QUrl;

namespace lumivox {

struct IDontShowAgainDialog;
template <class T>
class Ref;

// The don't-show-again service of the HTML dialogs: the one handed over by
// the program (the HTML dialogs module keeps a copy of the toolkit of its
// own and gets the program's service this way), else that of this module's
// factory, else the program-wide one.
Ref<IDontShowAgainDialog> DontShowAgainService();
void SetDontShowAgainService(IDontShowAgainDialog *service);

// The text of an HTML label as Qt rich text (its colour tag made a span).
QString HTMLLabelToRichText(const QString &html);

// Opens an address that the user clicked in an HTML dialog with the
// desktop's handler: only http, https and mailto addresses, later from the
// event loop. Answers whether it is such an address.
bool OpenClickedLink(const QUrl &url);

} // namespace lumivox
