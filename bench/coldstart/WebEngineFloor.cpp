// The floor of the menu program's stack: a bare web view that loads one page
// and ends once it has loaded. lumivox_webengine_floor /path/to/page.html
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [](bool ok) {
        if (ok) QCoreApplication::quit();
    });
    view.resize(800, 600);
    view.show();
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
