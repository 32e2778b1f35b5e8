// The services the window starts and stops: the settings file with the window's geometry,
// the installed fonts, the About window and the anonymous usage statistics.

#include "main.h"

#include "cloudStats.h"
#include "comboEdit.h"
#include "form_about.h"
#include "labelFont.h"
#include "parameterPanel.h"
#include "platforms.h"
#include "screenPlacement.h"
#include "unitOptions.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>

namespace {
const QString ApplicationId = QStringLiteral("quorvel");
const QString SendStatisticsKey = QStringLiteral("send-statistics");
const QString StatisticsUrlKey = QStringLiteral("stats-url");
const QString StatisticsKeyKey = QStringLiteral("stats-key");
} // namespace

void TFormMain::createHelpActions()
{
    QAction *about = addAction(menuHelp, "actAbout", "About", "");
    about->setShortcut(QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, &TFormMain::actAboutExecute);
    menuHelp->addSeparator();
    actSendStatistics = addAction(menuHelp, "actSendStatistics", "Send anonymous usage statistics",
                                  "Report program starts and exports, without any design or file");
    actSendStatistics->setCheckable(true);
    connect(actSendStatistics, &QAction::toggled, this, &TFormMain::setSendStatistics);
}

void TFormMain::startServices()
{
    getOptionsFolder(true); // the folder must exist before the store opens its file
    Options = std::make_unique<TOptionsEngine>();
    if (!Options->creationError().isEmpty())
        showError(Options->creationError());
    loadOptions();

    cloudStatistics = std::make_unique<TCloudQuorvelStatEngine>(ApplicationId, Options->ClientID());
    cloudStatistics->setBaseURL(
        Options->readString(StatisticsUrlKey, TCloudAbstractStatEngine::defaultBaseURL()));
    cloudStatistics->setSecretKey(
        Options->readString(StatisticsKeyKey, TCloudAbstractStatEngine::defaultKeyAPI()));
    const bool send = Options->readInt(SendStatisticsKey, 1) != 0;
    cloudStatistics->setEnabled(send);
    {
        const QSignalBlocker blocker(actSendStatistics);
        actSendStatistics->setChecked(send);
    }
    connect(this, &TFormMain::exportRequested, cloudStatistics.get(),
            &TCloudQuorvelStatEngine::sendEventExportPNG);

    fillFontsList();
    // Fonts installed or removed while the program runs change what labels are drawn in.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
        fontsChanged();
        fillFontsList();
        updateGridParams();
    });
    loadRecentFiles();
    loadViewOptions();
}

void TFormMain::loadOptions()
{
    Options->load();
    const QString section = TOptionsEngine::getSection(*this);
    QRect frame(pos(), size());
    if (!Options->loadForm(section, frame, true, true))
        return;
    // A monitor unplugged since the last run, or a larger scale factor, must not leave the
    // window partly out of sight.
    frame = placeOnScreens(frame);
    move(frame.topLeft());
    resize(frame.size());
    if (Options->loadFormMaximized(section))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormMain::fillFontsList()
{
    const TFontsList fonts;
    if (!fonts.asList().isEmpty())
        m_panel->setInstalledFonts(fonts.asList());
}

void TFormMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormMain::FormActivate()
{
    if (!firstShow)
        return;
    firstShow = false;
    cloudStatistics->CheckOnlineStatus();
    if (Options->isFirstInstall())
        cloudStatistics->sendEventNewInstallation();
    cloudStatistics->sendEventStartApplication();
}

void TFormMain::FormSaveState()
{
    // Position of the frame, size of the window, as loadOptions() applies them; a maximised
    // window keeps the place it will return to.
    QRect frame(pos(), size());
    if (isMaximized() || isFullScreen())
        frame = QRect(normalGeometry().topLeft() - (geometry().topLeft() - pos()),
                      normalGeometry().size());
    const QString section = TOptionsEngine::getSection(*this);
    const bool saved = Options->saveForm(section, frame, true, true)
        && Options->saveFormMaximized(section, isMaximized()) && Options->save();
    // An unwritable settings file was already reported at start-up; say it only once.
    if (!saved && Options->creationError().isEmpty())
        showError(Options->lastError());
}

void TFormMain::setSendStatistics(bool on)
{
    cloudStatistics->setEnabled(on);
    if (on)
        cloudStatistics->CheckOnlineStatus(); // events from now on need an open submission
    if (!Options->saveInt(SendStatisticsKey, on ? 1 : 0))
        showError(Options->lastError());
}

void TFormMain::actAboutExecute()
{
    TFormAbout::execute(this);
}
