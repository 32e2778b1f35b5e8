#include "main.h"

#include "cloudStats.h"
#include "dialPresets.h"
#include "gridDrawHelper.h"
#include "labelFont.h"
#include "paintBox.h"
#include "painterCanvas.h"
#include "parameterPanel.h"
#include "quorvelVersion.h"
#include "trimming.h"
#include "unitOptions.h"

#include <QDateTime>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
constexpr int DesignClientWidth = 942;
constexpr int DesignClientHeight = 559;
constexpr int LeftPanelWidth = 321;
constexpr int SplitterWidth = 8;
constexpr int LeftPanelMinimumWidth = 20;
constexpr int AreaPadding = 5;
constexpr float InitialGridSize = 200;
} // namespace

TFormMain::TFormMain(QWidget *parent)
    : QMainWindow(parent)
{
    FormCreate();
}

TFormMain::~TFormMain()
{
    // Hiding the window on the way out can still commit a half-typed value; let it go nowhere.
    disconnect(m_panel, nullptr, this, nullptr);
    // The model first, then the services; statistics still queued are dropped unsent and
    // requests under way are abandoned without waiting for the network.
    grid.reset();
    Options.reset();
    cloudStatistics.reset();
}

void TFormMain::FormCreate()
{
    firstShow = true;
    createLayout();
    grid = std::make_unique<TGridHelper>(InitialGridSize, InitialGridSize);
    createMenus();
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(DesignClientWidth, DesignClientHeight);
    startServices();
    updateCaption();
    actPresetDefault->trigger();
}

void TFormMain::createLayout()
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(SplitterWidth);
    Splitter1->setChildrenCollapsible(false);

    LayoutLeft = new QWidget(Splitter1);
    LayoutLeft->setObjectName(QStringLiteral("LayoutLeft"));
    LayoutLeft->setMinimumWidth(LeftPanelMinimumWidth);
    auto *leftLayout = new QVBoxLayout(LayoutLeft);
    leftLayout->setContentsMargins(AreaPadding, AreaPadding, 0, AreaPadding);
    VertScrollBox1 = new QScrollArea(LayoutLeft);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->setWidgetResizable(true);
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    m_panel = new TParameterPanel;
    VertScrollBox1->setWidget(m_panel);
    leftLayout->addWidget(VertScrollBox1);
    connect(m_panel, &TParameterPanel::parameterChanged, this,
            &TFormMain::TrackBarAngleStartChange);

    LayoutRight = new QWidget(Splitter1);
    LayoutRight->setObjectName(QStringLiteral("LayoutRight"));
    auto *rightLayout = new QVBoxLayout(LayoutRight);
    rightLayout->setContentsMargins(AreaPadding, AreaPadding, AreaPadding, AreaPadding);
    PaintBox1 = new TPaintBox(LayoutRight);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setPaintHandler([this](QPainter &painter) { PaintBox1Paint(painter); });
    rightLayout->addWidget(PaintBox1);

    Splitter1->addWidget(LayoutLeft);
    Splitter1->addWidget(LayoutRight);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({LeftPanelWidth, DesignClientWidth - LeftPanelWidth - SplitterWidth});
    setCentralWidget(Splitter1);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
}

void TFormMain::createMenus()
{
    menuFile = menuBar()->addMenu(tr("File"));
    menuPreset = menuBar()->addMenu(tr("Preset"));
    menuHelp = menuBar()->addMenu(tr("Help"));
    createFileActions();
    createPresetActions();
    createHelpActions();
}

void TFormMain::createPresetActions()
{
    for (const DialPreset &preset : dialPresets()) {
        QAction *action = addAction(nullptr, preset.actionName, preset.caption, "");
        connect(action, &QAction::triggered, this, [this, &preset] { applyPreset(preset); });
        if (&preset == &defaultDialPreset())
            actPresetDefault = action; // run at start-up only, no menu item
        else
            menuPreset->addAction(action);
    }
}

QAction *TFormMain::addAction(QMenu *menu, const char *name, const char *caption, const char *hint)
{
    auto *action = new QAction(tr(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    if (*hint) {
        action->setStatusTip(tr(hint));
        action->setToolTip(tr(hint));
    }
    if (menu)
        menu->addAction(action);
    return action;
}

QString TFormMain::timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd - hh-mm-ss"));
}

void TFormMain::showError(const QString &text)
{
    QMessageBox::warning(this, windowTitle(), text);
}

void TFormMain::updateCaption()
{
    setWindowTitle(QStringLiteral(QUORVEL_DISPLAY_NAME " - " QUORVEL_VERSION));
}

void TFormMain::applyPreset(const DialPreset &preset)
{
    // One model update and one repaint for the whole design, not one per control.
    updatingUI = true;
    m_panel->setDesign(preset.design);
    updatingUI = false;
    updateGridParams();
    reportMissingFont();
}

void TFormMain::reportMissingFont()
{
    // Only a font the design itself names: an empty box keeps the font set before.
    if (trimControlAndBlanks(m_panel->design().fontName).isEmpty())
        return;
    const QString note = resolveLabelFont(grid->labelsFontName()).missingNote();
    if (!note.isEmpty())
        statusBar()->showMessage(note);
}

void TFormMain::TrackBarAngleStartChange()
{
    updateGridParams();
}

void TFormMain::updateGridParams()
{
    if (updatingUI)
        return;
    applyDesign(m_panel->design(), *grid);
    m_panel->showLabelFont(grid->labelsFontName());
    PaintBox1->requestRepaint();
}

void TFormMain::PaintBox1Paint(QPainter &painter)
{
    grid->updateSize(float(PaintBox1->width()), float(PaintBox1->height()));
    TPainterCanvas canvas(painter);
    grid->draw(canvas);
}
