/*
 * Loads the HTML dialogs module on first use and forwards the two dialog calls through its
 * function table. Each call fetches the table, lends the module the program's don't-show-again
 * service through a ServiceHandOver, and then shows the dialog. Success or failure of the load is
 * kept for the rest of the process; without a table the calls return without showing anything.
 */
#include "ui/web/HTMLDialogs.h"
#include "ui/web/WebUiLog.h"

#include "core/base/FileTools.h"
#include "core/object/Interface.h"
#include "ui/dialogs/DontShowAgainDialogInt.h"
#include "ui/web/HTMLDialogTools.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <mutex>

namespace lumivox {

namespace {

// The program's service for the time of one dialog.
class ServiceHandOver {
public:
    // Needs a non-null table that outlives this object, because the destructor calls through it
    // again.
    explicit ServiceHandOver(const THTMLDialogFunctions *f) : f_(f)
    {
        // The module receives a bare pointer, so this reference keeps the service alive while the
        // dialog runs.
        service_ = DontShowAgainService();
        f_->SetDontShowAgainService(service_.get());
    }
    // Runs before service_ is released, so the module lets go of the pointer while the object is
    // still held.
    ~ServiceHandOver() { f_->SetDontShowAgainService(nullptr); }

private:
    const THTMLDialogFunctions *f_;
    Ref<IDontShowAgainDialog> service_;
};

} // namespace

QString HTMLDialogsModuleFile()
{
    // For a program in /opt/app/bin this gives /opt/app/lib/lumivox/lumivox-html.so; cleanPath
    // resolves the ".." in the text without looking at the disk.
    return QDir::cleanPath(GetProgramFolder() + QStringLiteral("/../lib/lumivox/lumivox-html.so"));
}

const THTMLDialogFunctions *HTMLDialogFunctions()
{
    static std::once_flag once;
    static const THTMLDialogFunctions *functions = nullptr;
    // Threads that arrive during the load wait for it. A failed load returns normally and so
    // counts as done: it is neither retried nor logged again.
    std::call_once(once, [] {
        // Never unloaded: its widgets and the engine live until the program
        // ends (a QLibrary does not unload when it goes).
        static QLibrary library;
        library.setFileName(HTMLDialogsModuleFile());
        // A missing symbol then fails the load here, where it can be reported, and not later in
        // the middle of a dialog.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        // Loads the library if needed; null stands for a failed load as well as for a missing
        // entry function.
        const auto entry = reinterpret_cast<THTMLDialogsEntry>(library.resolve(HTMLDialogsEntry));
        if (!entry) {
            qCWarning(lcHtml, "The HTML dialogs cannot be loaded: %s", qPrintable(library.errorString()));
            return;
        }
        const THTMLDialogFunctions *f = entry();
        // Checked before anything else in the table is used, since another version may lay out its
        // functions differently.
        if (!f || f->Version != HTMLDialogFunctionsVersion) {
            qCWarning(lcHtml, "The HTML dialogs module %s is of another version", qPrintable(library.fileName()));
            return;
        }
        functions = f;
    });
    return functions;
}

bool ShowWebPageDialog(const QString &fileName, const QString &caption)
{
    // Without a page there is nothing to show: the engine stays unloaded.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return true;
    const THTMLDialogFunctions *f = HTMLDialogFunctions();
    if (!f) return true;
    // Declared as a local so that its destructor takes the service back once the dialog has
    // returned.
    const ServiceHandOver handOver(f);
    return f->ShowWebPageDialog(fileName, caption);
}

void ShowHTMLDontShowAgainDialog(const QString &caption, const QString &url, const QString &key, bool showCheckBox,
                                 int width, int height, const QString &infoHTML)
{
    const THTMLDialogFunctions *f = HTMLDialogFunctions();
    if (!f) return;
    const ServiceHandOver handOver(f);
    f->ShowHTMLDontShowAgainDialog(caption, url, key, showCheckBox, width, height, infoHTML);
}

} // namespace lumivox
