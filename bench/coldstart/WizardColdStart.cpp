// The authoring program's whole start-up and end, as the installed program
// runs them, ending at the first paint of its main window. At that moment
// it prints whether the web engine's library is mapped into the process
// ("first paint, webengine: not loaded" / "... loaded") and the number of
// mapped shared libraries ("libraries: N"), and closes the
// window, so that the program's own end (settings saved, units finalised)
// runs as well.
//
// With LUMIVOX_BENCH_ANSWER_DIALOGS=1 in the environment, a modal dialog of
// the start (the first-start language dialog) is answered with "do not show
// again": wizard-cold-start.sh does this once to set up a user who has
// chosen a language. Measured runs answer nothing, so a dialog shows up as a
// run that never reaches its first paint.
#include "wizard/LumivoxWizardProgram.h"

#include "MappedLibraries.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

void answerStartDialogs()
{
    const char *answer = std::getenv("LUMIVOX_BENCH_ANSWER_DIALOGS");
    if (!answer || std::strcmp(answer, "1") != 0) return;
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (auto *check = dialog->findChild<QCheckBox *>(QStringLiteral("DontShowAtStartUpCheck"))) check->setChecked(true);
        dialog->accept();
    });
    timer->start(20);
}
Q_COREAPP_STARTUP_FUNCTION(answerStartDialogs)

// Closes the window as its user does, once the program's own event loop
// runs it: on the first start the first paint may come while a nested loop
// (the start's dialogs) still runs, and a close is refused there.
void closeInTheProgramsLoop(QWidget *window)
{
    QTimer::singleShot(0, window, [window] {
        if (QThread::currentThread()->loopLevel() != 1 || !window->close()) closeInTheProgramsLoop(window);
    });
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget *window) : window_(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window_) {
            done_ = true;
            std::printf("first paint, webengine: %s, libraries: %d\n", webEngineMapped() ? "loaded" : "not loaded",
                        MappedLibraryCount());
            std::fflush(stdout);
            closeInTheProgramsLoop(window_);
        }
        return false;
    }

private:
    QWidget *window_;
    bool done_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    return lumivox::RunLumivoxWizard(argc, argv, [](QWidget &window) {
        qApp->installEventFilter(new FirstPaint(&window));
    });
}
