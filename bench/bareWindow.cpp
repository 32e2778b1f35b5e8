// The least a Qt Widgets program does to open a window: a QApplication and a QMainWindow,
// shown. quorvel-process-bench times its first paint beside Quorvel's. With --text the
// window also shows a menu title and a line of text, which loads the fonts as every window
// with text must.

#include "firstPaint.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char *argv[])
{
    if (!useHome(argc, argv))
        return 2;
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(942, 559);
    if (argc > 2 && std::strcmp(argv[2], "--text") == 0) {
        window.menuBar()->addMenu(QStringLiteral("&File"));
        window.setCentralWidget(new QLineEdit(QStringLiteral("13")));
    }
    const FirstPaintWatch watch(window);
    window.show();
    return app.exec();
}
