// The menu program's whole start-up and end, as "Start" runs them, closing
// its window once the start page has loaded. Run it with the settings file
// of a disc: lumivox_menu_coldstart -c/path/to/disc/autorun.inf
#include "menu/LumivoxProgram.h"
#include "menu/MainForm.h"
#include "platform/browser/WebBrowser.h"

#include <QUrl>

int main(int argc, char **argv)
{
    return lumivox::RunLumivox(argc, argv, [](lumivox::Tfrm_Main &window) {
        QObject::connect(window.WebBrowser, &lumivox::TWebBrowser::documentComplete, &window,
                         [&window](const QUrl &, bool ok) {
                             if (ok) window.close();
                         });
    });
}
