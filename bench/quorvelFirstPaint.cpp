// Quorvel's window started as the program starts it, timed to its first paint for
// quorvel-process-bench. Statistics are off, as nothing is to reach the network.

#include "darkStyle.h"
#include "firstPaint.h"
#include "iniFile.h"
#include "main.h"
#include "platforms.h"
#include "quorvelVersion.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (!useHome(argc, argv))
        return 2;
    QApplication app(argc, argv);
    QDir().mkpath(getOptionsFolder(false));
    TIniFile settings(getOptionsFileName());
    settings.writeString(QStringLiteral("COMMON"), QStringLiteral("send-statistics"),
                         QStringLiteral("0"));
    settings.writeString(QStringLiteral("COMMON"), QStringLiteral("stats-url"),
                         QStringLiteral("http://127.0.0.1:9/stat.php"));
    // As program.cpp does.
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    applyDarkStyle(app);
    TFormMain window;
    const FirstPaintWatch watch(window);
    window.show();
    return app.exec();
}
