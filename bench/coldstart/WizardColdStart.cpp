// The authoring program's whole start-up and end, as the installed program
// runs them, closing its window at its first paint. At that moment it
// prints whether the web engine's library is mapped into the process
// ("webengine: not loaded" / "webengine: loaded"). The first-start language
// dialog, when the user's settings ask for it, is answered with "do not
// show again", so later runs measure the usual start.
#include "wizard/LumivoxWizardProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Answers a modal dialog of the start as soon as one is up.
void answerStartDialogs()
{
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

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget *window) : window_(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window_) {
            done_ = true;
            std::printf("webengine: %s\n", webEngineMapped() ? "loaded" : "not loaded");
            std::fflush(stdout);
            QTimer::singleShot(0, window_, &QWidget::close);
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
