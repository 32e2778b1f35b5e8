#include "main.h"

#include "clampNotice.h"
#include "cloudStats.h"
#include "designCheck.h"
#include "dialDocument.h"
#include "dialFrame.h"
#include "dialGeometry.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "gridDrawHelper.h"
#include "itemsDialog.h"
#include "labelFont.h"
#include "paintBox.h"
#include "parameterPanel.h"
#include "quorvelVersion.h"
#include "scanUnderlay.h"
#include "trimming.h"
#include "unitOptions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {
constexpr int DesignClientWidth = 942;
constexpr int DesignClientHeight = 559;
constexpr int LeftPanelWidth = 321;
constexpr int SplitterWidth = 8;
constexpr int LeftPanelMinimumWidth = 20;
constexpr int AreaPadding = 5;
constexpr int StatusMessageMs = 5000;
// A message with details stays long enough to reach for its tooltip.
constexpr int StatusDetailsMs = 15000;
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
    disconnect(m_document, nullptr, this, nullptr);
    // The model first, then the services; statistics still queued are dropped unsent and
    // requests under way are abandoned without waiting for the network.
    m_scene.reset();
    Options.reset();
    cloudStatistics.reset();
}

void TFormMain::FormCreate()
{
    firstShow = true;
    m_document = new TDialDocument(this);
    connect(m_document, &TDialDocument::changed, this, &TFormMain::updateGridParams);
    connect(m_document, &TDialDocument::modifiedChanged, this, &TFormMain::updateCaption);
    connect(m_document, &TDialDocument::filePathChanged, this, &TFormMain::updateCaption);
    createLayout();
    m_scene = std::make_unique<TDialScene>(InitialGridSize, InitialGridSize);
    m_frame = std::make_unique<TDialFrame>();
    m_underlay = std::make_unique<TScanUnderlay>();
    createMenus();
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(DesignClientWidth, DesignClientHeight);
    setAcceptDrops(true);
    startServices();
    startRecovery();
    const auto showClamped = [this](const QString &text) { showStatus(text); };
    reportClampedTyping(m_panel, showClamped);
    connect(m_panel, &TParameterPanel::rowsBuilt, this,
            [showClamped](QWidget *rows) { reportClampedTyping(rows, showClamped); });
    updateCaption();
    // The document starts with the Default design, as if its preset had been applied. Its
    // check waits until the window has been painted once: it measures the labels in fonts of
    // their own, and no preset has anything to warn of.
    showDesign();
    syncUnderlay();
    m_checkPending = true;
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
    // Narrowed to give the dial room, the panel scrolls sideways rather than squeezing rows.
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    m_panel = new TParameterPanel;
    VertScrollBox1->setWidget(m_panel);
    leftLayout->addWidget(VertScrollBox1);
    connect(m_panel, &TParameterPanel::valueEdited, this, &TFormMain::TrackBarAngleStartChange);
    connect(m_panel, &TParameterPanel::addItemRequested, this,
            [this](ItemType type, int from) { m_document->addItem(type, from); });
    connect(m_panel, &TParameterPanel::removeItemRequested, this,
            [this](ItemType type, int index) { m_document->removeItem(type, index); });
    connect(m_panel, &TParameterPanel::itemsEditRequested, this, &TFormMain::editItems);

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
    m_panelWidth = LeftPanelWidth;
    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this](int position) { m_panelWidth = position; });
    setCentralWidget(Splitter1);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    // The details of a message go with it.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
        if (message != statusBar()->property("detailsFor").toString())
            statusBar()->setToolTip(QString());
    });
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The panel keeps the width it was given while the dial has at least half the window;
    // below that the panel gives way.
    const int total = Splitter1->width() - Splitter1->handleWidth();
    if (total <= 0)
        return;
    const int panel = std::max(LeftPanelMinimumWidth, std::min(m_panelWidth, total / 2));
    if (panel != Splitter1->sizes().value(0))
        Splitter1->setSizes({panel, total - panel});
}

void TFormMain::createMenus()
{
    menuFile = menuBar()->addMenu(tr("&File"));
    menuEdit = menuBar()->addMenu(tr("&Edit"));
    menuView = menuBar()->addMenu(tr("&View"));
    menuPreset = menuBar()->addMenu(tr("&Preset"));
    menuHelp = menuBar()->addMenu(tr("&Help"));
    createFileActions();
    createEditActions();
    createViewActions();
    createUnderlayActions();
    createPresetActions();
    createHelpActions();
}

void TFormMain::createPresetActions()
{
    for (const DialPreset &preset : dialPresets()) {
        QAction *action = addAction(nullptr, preset.actionName, preset.caption, "");
        connect(action, &QAction::triggered, this, [this, &preset] { applyPreset(preset); });
        if (&preset == &defaultDialPreset()) {
            actPresetDefault = action; // run at start-up only, no menu item
            continue;
        }
        if (&preset == &dialPresets()[ClassicPresetCount])
            menuPreset->addSeparator();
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

void TFormMain::showStatus(const QString &text, const QString &details)
{
    statusBar()->setProperty("detailsFor", details.isEmpty() ? QString() : text);
    statusBar()->showMessage(text, details.isEmpty() ? StatusMessageMs : StatusDetailsMs);
    statusBar()->setToolTip(details);
}

void TFormMain::updateCaption()
{
    const QString product = QStringLiteral(QUORVEL_DISPLAY_NAME " - " QUORVEL_VERSION);
    const QString path = m_document->filePath();
    const bool modified = m_document->isModified();
    // A design with no file and no changes is the program's alone; once changed, it is named,
    // so that "[*]", the platform's mark of unsaved changes, has a name to stand on.
    if (path.isEmpty() && !modified) {
        setWindowTitle(product);
        setWindowModified(false);
        return;
    }
    const QString name = path.isEmpty() ? tr("Untitled") : QFileInfo(path).fileName();
    setWindowTitle(name + QStringLiteral("[*] - ") + product);
    setWindowModified(modified);
}

void TFormMain::applyPreset(const DialPreset &preset)
{
    // A preset always ends in one update of the dial, even when it changes nothing.
    if (!m_document->applyPreset(preset))
        updateGridParams();
    reportDesignChange(tr("Preset \"%1\" applied").arg(QString::fromUtf8(preset.caption)));
}

void TFormMain::reportDesignChange(const QString &what, const QString &details)
{
    QString text = what;
    // Only a font the design itself names: an empty box keeps the font set before.
    if (!trimControlAndBlanks(m_document->design().rings.front().fontName).isEmpty()) {
        const QString note = resolveLabelFont(m_document->state().labelFont).missingNote();
        if (!note.isEmpty())
            text += QStringLiteral(". ") + note;
    }
    for (const QString &warning : m_warnings)
        text += (text.endsWith(QChar(0x2026)) ? QStringLiteral(" ") : QStringLiteral(". "))
            + warning;
    // A long message runs out of the status bar; its tooltip says it all.
    QStringList all;
    if (!details.isEmpty())
        all << details;
    all << m_warnings;
    // The scan the design names and cannot be read is said once, here or when it arose.
    if (!m_underlayNotice.isEmpty()) {
        text += QStringLiteral(". ") + m_underlayNotice;
        all << std::exchange(m_underlayNotice, QString());
    }
    showStatus(text, all.join(u'\n'));
}

void TFormMain::TrackBarAngleStartChange(const DialKey &key, const DialValue &value)
{
    m_document->editValue(key, value);
}

void TFormMain::updateGridParams()
{
    showDesign();
    checkShownDesign();
    syncUnderlay();
}

void TFormMain::showDesign()
{
    applyDesign(m_document->state(), *m_scene);
    m_panel->setDesign(m_document->design());
    QStringList fonts;
    for (int i = 0; i < m_scene->ringCount(); ++i)
        fonts << m_scene->ring(i).labelsFontName();
    m_panel->showLabelFonts(fonts);
    PaintBox1->requestRepaint();
}

void TFormMain::checkShownDesign()
{
    m_checkPending = false;
    const DesignCheck check = checkDesign(*m_scene, m_document->design());
    m_panel->showCheck(check);
    if (check.beyondEdge != m_beyondEdge)
        PaintBox1->update();
    m_beyondEdge = check.beyondEdge;
    // Each said once when it arises, not after every later edit of the same design.
    QStringList warnings;
    for (const QString &w :
         {m_scene->scaleWarning(), m_scene->logoWarning(), m_scene->plateWarning()})
        if (!w.isEmpty())
            warnings << w;
    warnings << check.sentences();
    QStringList arisen;
    for (const QString &w : warnings)
        if (!m_warnings.contains(w))
            arisen << w;
    if (!arisen.isEmpty())
        showStatus(arisen.join(QStringLiteral("; ")), warnings.join(u'\n'));
    m_warnings = warnings;
}

void TFormMain::editItems(ItemType type)
{
    m_panel->commitTyping();
    TItemsDialog dialog(m_document, type, this);
    dialog.exec();
}

const TGridHelper &TFormMain::gridModel() const
{
    return m_scene->ring(0);
}

void TFormMain::PaintBox1Paint(QPainter &painter)
{
    // The model keeps the drawing area's size, as an export keeps its own until this paint.
    m_scene->updateSize(float(PaintBox1->width()), float(PaintBox1->height()));
    // The window shows the pointer at its preview value; exports draw the scene as it is.
    std::optional<TDialScene> preview;
    if (m_scene->pointer().shape != PointerShape::None && !m_scene->drawsPointer()) {
        preview = *m_scene;
        preview->setPointerPreview(true);
    }
    if (m_underlay->shown()) {
        if (!preview)
            preview = *m_scene;
        showUnderlayThrough(*preview);
    }
    const TDialScene &shown = preview ? *preview : *m_scene;
    const QColor background = PaintBox1->palette().color(QPalette::Base);
    const SurfaceOptions surface = viewSurface();
    const FrameUnderlay underlay = viewUnderlay();
    const QImage &frame = m_frame->render(m_document->state(), shown, PaintBox1->size(),
                                          PaintBox1->devicePixelRatioF(), background, surface,
                                          underlay);
    if (!frame.isNull()) {
        painter.drawImage(QPointF(0, 0), frame);
    } else {
        // No memory for the frame: drawn straight onto the window, as it looks the same.
        painter.fillRect(PaintBox1->rect(), background);
        paintUnderlay(painter, underlay);
        paintDial(shown, painter, QRectF(PaintBox1->rect()), QSizeF(PaintBox1->size()), surface);
    }
    if (m_beyondEdge)
        drawDialEdge(painter);
    paintOverlay(painter);
    if (m_checkPending)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_checkPending)
                    checkShownDesign();
            },
            Qt::QueuedConnection);
}

void TFormMain::drawDialEdge(QPainter &painter)
{
    const CircleGeometry g = m_scene->dialCircle();
    QColor colour = PaintBox1->palette().color(QPalette::Text);
    colour.setAlpha(110);
    QPen pen(colour, 1, Qt::DashLine);
    pen.setCosmetic(true);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(g.centre.X, g.centre.Y), g.radiusPix, g.radiusPix);
    painter.restore();
}
