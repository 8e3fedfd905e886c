#pragma once

#include <QString>

namespace lumivox {

struct IDontShowAgainDialog;

// The dialogs that show HTML pages live in a module of their own
// ("lumivox-html.so"), loaded on first use, so that a program which links
// the update check does not map the web engine at start. The module fills
// in this table.
struct THTMLDialogFunctions {
    int Version;
    // The program's don't-show-again service for the next dialog (null after it).
    void (*SetDontShowAgainService)(IDontShowAgainDialog *service);
    bool (*ShowWebPageDialog)(const QString &fileName, const QString &caption);
    void (*ShowHTMLDontShowAgainDialog)(const QString &caption, const QString &url, const QString &key,
                                        bool showCheckBox, int width, int height, const QString &infoHTML);
};

inline constexpr int HTMLDialogFunctionsVersion = 1;
// The module's one exported function: answers its table.
inline constexpr const char *HTMLDialogsEntry = "lumivox_html_dialogs";
using THTMLDialogsEntry = const THTMLDialogFunctions *(*)();

// The file of the module: "../lib/lumivox/" beside the program's folder
// (the build tree and the installed layout alike).
QString HTMLDialogsModuleFile();

// Loads the module once; null (and the reason logged) when it cannot be loaded.
const THTMLDialogFunctions *HTMLDialogFunctions();

// Shows fileName in the web-page dialog (see Tfrm_ShowWebPage); answers true
// also when the dialog cannot be shown.
bool ShowWebPageDialog(const QString &fileName, const QString &caption);

// Shows url in the HTML page dialog (see THTMLDontShowAgainDialog).
void ShowHTMLDontShowAgainDialog(const QString &caption, const QString &url, const QString &key, bool showCheckBox,
                                 int width, int height, const QString &infoHTML);

} // namespace lumivox
