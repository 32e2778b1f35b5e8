#include "darkStyle.h"
#include "main.h"
#include "quorvelVersion.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No application display name: on X11 Qt would append it to the window's own caption.
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    // Wayland compositors match the window to its desktop entry, and so to its icon, by this.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    applyDarkStyle(app);

    TFormMain window;
    window.show();
    // Changes a crashed or killed Quorvel left unsaved come first: the user may want them back.
    window.offerRecovery();
    // A project given on the command line, as a file manager passes it, opens at once.
    window.openFromCommandLine(QApplication::arguments());
    return app.exec();
}
