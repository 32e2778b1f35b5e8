#include "darkStyle.h"
#include "main.h"
#include "quorvelVersion.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral(QUORVEL_DISPLAY_NAME));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    applyDarkStyle(app);

    TFormMain window;
    window.show();
    return app.exec();
}
