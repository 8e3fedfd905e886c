// The floor of the authoring program's stack: a bare Qt Widgets program
// that shows an empty QMainWindow and ends at its first paint (printing
// "first paint" then, as the authoring program's benchmark does).
#include "MappedLibraries.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget *window) : window_(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window_) {
            done_ = true;
            std::printf("first paint, libraries: %d\n", MappedLibraryCount());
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
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(800, 600);
    app.installEventFilter(new FirstPaint(&window));
    window.show();
    return app.exec();
}
