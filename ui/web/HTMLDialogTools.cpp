/*
 * Gives the HTML dialogs their don't-show-again service, turns label text into Qt rich text and
 * opens clicked links. The service handed over is kept in one static reference, which
 * SetDontShowAgainService replaces and DontShowAgainService looks at before its fallbacks.
 */
#include "ui/web/HTMLDialogTools.h"

#include "core/object/InterfaceFactoryInt.h"
#include "platform/DesktopOpen.h"
#include "ui/dialogs/DontShowAgainDialog.h"
#include "ui/dialogs/DontShowAgainDialogInt.h"
#include "ui/UiStrings.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

namespace lumivox {

namespace {

// A static inside the function is built on first use, so it does not depend on the initialization
// order of other files.
Ref<IDontShowAgainDialog> &handedOverService()
{
    static Ref<IDontShowAgainDialog> service;
    return service;
}

} // namespace

// Null ends the hand-over, and later lookups use the factory or the program-wide service again.
void SetDontShowAgainService(IDontShowAgainDialog *service)
{
    handedOverService() = Ref<IDontShowAgainDialog>(service);
}

Ref<IDontShowAgainDialog> DontShowAgainService()
{
    if (const Ref<IDontShowAgainDialog> &s = handedOverService()) return s;
    if (const Ref<IInterfaceFactory> factory = GetInterfaceFactory())
        if (Ref<IDontShowAgainDialog> s =
                query<IDontShowAgainDialog>(factory->TryGetFromModule(IDontShowAgainDialog::iid, thisModuleHandle())))
            return s;
    if (TDontShowAgainDialogProperties *own = GetDontShowAgainDialog())
        return Ref<IDontShowAgainDialog>(static_cast<IDontShowAgainDialog *>(own));
    return {};
}

QString HTMLLabelToRichText(const QString &html)
{
    // Escaping comes first, so markup in the label shows as plain text; the colour tag must then
    // be searched for in its escaped form too.
    QString text = html.toHtmlEscaped();
    // The one tag of the label that our texts use: the rest in a colour.
    static const QString colourTag = UiStrings::UpdateDetailsStyle.text().toHtmlEscaped();
    // Only the first tag counts: the text before it stays as it is, the tag is dropped, and
    // everything after it turns red.
    const qsizetype at = text.indexOf(colourTag);
    if (at >= 0) text = text.left(at) + QStringLiteral("<span style=\"color:#FF0000\">") + text.mid(at + colourTag.size()) +
                        QStringLiteral("</span>");
    // Done after escaping, which would otherwise turn the break tags into visible text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return text;
}

bool OpenClickedLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return false;
    // A mailto address has no host; a web address without one is refused.
    if (scheme != QLatin1String("mailto") && url.host().isEmpty()) return false;
    // Copied into the timer's lambda as text, since url may be gone by the time it runs.
    const QString target = url.toString(QUrl::FullyEncoded);
    // Never from inside the engine's callback: the handler is started later.
    QTimer::singleShot(0, qApp, [target] { desktopOpen(target); });
    return true;
}

} // namespace lumivox
