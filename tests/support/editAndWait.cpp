// A Quorvel window that opens the project it is given (if any), makes an edit, says where its
// recovery copy went once that is written, and runs on until it is killed: the crash the
// recovery tests recover from.

#include "comboTrackBar.h"
#include "designRecovery.h"
#include "dialPresets.h"
#include "iniFile.h"
#include "main.h"
#include "platforms.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Off the network, as every window test is.
    TIniFile settings(getOptionsFileName());
    settings.writeStrings(
        QStringLiteral("COMMON"),
        {{QStringLiteral("send-statistics"), QStringLiteral("0")},
         {QStringLiteral("stats-url"), QStringLiteral("http://127.0.0.1:9/stat.php")}});

    TFormMain window;
    window.recovery()->setDelayMs(0);
    QObject::connect(window.recovery(), &TDesignRecovery::written, &app, [](const QString &path) {
        std::printf("%s\n", qPrintable(path));
        std::fflush(stdout);
    });
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        QString error;
        if (!window.loadProject(arguments.at(1), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    window.applyPreset(*findDialPreset(QStringLiteral("Speedometer km/h + mph")));
    window.findChild<TComboTrackBar *>(QStringLiteral("edGridCount"))->setValue(17);
    return QApplication::exec();
}
