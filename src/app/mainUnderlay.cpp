// "View" > "Underlay…" and "Fit arc…": a scan of the old plate under the design, in the window
// only, and the old scale found on it.

#include "main.h"

#include "arcFitClicks.h"
#include "dialDocument.h"
#include "dialOutput.h"
#include "dialScene.h"
#include "fitDialog.h"
#include "paintBox.h"
#include "parameterPanel.h"
#include "scaleFit.h"
#include "scanUnderlay.h"
#include "underlayDialog.h"
#include "underlayPlacement.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace {

// Pen colour of the dashed circle and end marks that paintOverlay draws while the fit dialog is
// open.
const QColor FoundColour(0x20, 0xA0, 0xFF);

// Scales only the alpha byte (the top 8 bits) of an ARGB colour by keep and leaves RGB as it is;
// an absent colour stays absent. For example, alpha 0xFF with keep 0.25 becomes lround(63.75) =
// 64.
std::optional<TAlphaColor> thinned(const std::optional<TAlphaColor> &colour, double keep)
{
    if (!colour)
        return colour;
    const auto alpha = TAlphaColor(std::lround((*colour >> 24) * keep));
    return (*colour & 0x00FFFFFFu) | (alpha << 24);
}

} // namespace

// Fit arc starts disabled; syncUnderlay turns it on only while the underlay is shown. The click
// collector on the paint box reports each click, a cancel, and finally the full click list, which
// goes to fitArc.
void TFormMain::createUnderlayActions()
{
    menuView->addSeparator();
    actUnderlay = addAction(menuView, "actUnderlay", "Underlay\u2026",
                            "Show a scan of the old plate under the design, in the window only");
    connect(actUnderlay, &QAction::triggered, this, &TFormMain::actUnderlayExecute);
    actFitArc = addAction(menuView, "actFitArc", "Fit arc\u2026",
                          "Find the old scale's pivot, size and angles from a few clicks on the "
                          "underlay");
    actFitArc->setEnabled(false);
    connect(actFitArc, &QAction::triggered, this, &TFormMain::actFitArcExecute);

    m_fitClicks = new TArcFitClicks(PaintBox1);
    connect(m_fitClicks, &TArcFitClicks::clicked, this,
            [this] { statusBar()->showMessage(m_fitClicks->prompt()); });
    connect(m_fitClicks, &TArcFitClicks::cancelled, this,
            [this] { showStatus(tr("Fit arc cancelled")); });
    connect(m_fitClicks, &TArcFitClicks::finished, this, &TFormMain::fitArc);
}

// Pending typing is committed and any fit in progress is cancelled before the dialog opens, so the
// dialog works on the current design and no half-collected clicks are left behind.
void TFormMain::actUnderlayExecute()
{
    m_panel->commitTyping();
    m_fitClicks->cancel();
    TUnderlayDialog dialog(m_document, m_underlay.get(), this);
    dialog.exec();
}

// Does nothing without a shown underlay, because the clicks are mapped back onto its scan.
void TFormMain::actFitArcExecute()
{
    if (!m_underlay->shown())
        return;
    m_panel->commitTyping();
    m_fitClicks->start();
    PaintBox1->setFocus();
    statusBar()->showMessage(m_fitClicks->prompt());
}

// The notice is kept and also shown in the status bar when it is not empty. Once the underlay is
// hidden, clicks being collected are cancelled, since they would have no scan to land on.
void TFormMain::syncUnderlay()
{
    m_underlayNotice = m_underlay->sync(m_document->design(), m_document->filePath());
    if (!m_underlayNotice.isEmpty())
        showStatus(m_underlayNotice);
    actFitArc->setEnabled(m_underlay->shown());
    if (!m_underlay->shown())
        m_fitClicks->cancel();
}

// When the design has no diameter, DefaultDiameterMm is used.
DialViewFrame TFormMain::viewFrame() const
{
    const DialDesign &design = m_document->design();
    return DialViewFrame::of(m_scene->plate(), design.diameterMm.value_or(DefaultDiameterMm),
                             PaintBox1->width(), PaintBox1->height());
}

FrameUnderlay TFormMain::viewUnderlay()
{
    return m_underlay->frameUnderlay(m_document->design(), viewFrame(),
                                     PaintBox1->devicePixelRatioF());
}

// The opacity percentage is divided by 100 and clamped to 0..1, and keep is what is left. For
// example, opacity 30 gives keep 0.7, so the face and plate colours keep 70 % of their alpha and
// the scan shows through.
void TFormMain::showUnderlayThrough(TDialScene &scene) const
{
    const double keep = 1 - std::clamp(m_document->design().underlayOpacity / 100, 0.0, 1.0);
    DialFace face = scene.face();
    face.colour = thinned(face.colour, keep);
    scene.setFace(face);
    if (std::optional<DialPlate> plate = scene.plate()) {
        plate->colour = thinned(plate->colour, keep);
        scene.setPlate(plate);
    }
}

// Clicks arrive in view coordinates and go back to scan coordinates through the inverted underlay
// transform. The first ArcClicks clicks lie on the arc, and clicks 3 and 4 are passed as the two
// end marks. Each failure leaves the design untouched and explains itself in the status bar.
void TFormMain::fitArc(const QList<QPointF> &clicks)
{
    const DialDesign design = m_document->design();
    const QTransform toView = underlayTransform(UnderlayPlacement::of(design), viewFrame());
    const QTransform toScan = toView.inverted();
    QList<QPointF> arc;
    for (int i = 0; i < TArcFitClicks::ArcClicks; ++i)
        arc << toScan.map(clicks.at(i));
    const std::optional<ScaleOnScan> scale = fitScale(
        m_underlay->scan(), arc, toScan.map(clicks.at(3)), toScan.map(clicks.at(4)));
    if (!scale) {
        showStatus(tr("Fit arc: no arc of ink was found along the clicks; click on the arc's "
                      "line and try again"));
        return;
    }
    QString why;
    const std::optional<ScaleFit> fit = scaleFitOf(design, *scale, &why);
    if (!fit) {
        showStatus(tr("Fit arc: %1").arg(why));
        return;
    }
    // The circle and the two marks found, over the dial while the numbers are asked about.
    const QPointF centre = toView.map(scale->circle.centre);
    // The scan radius becomes view pixels through the transform's m11 factor.
    const double radius = scale->circle.radius * toView.m11();
    m_fitFound = QPainterPath();
    m_fitFound.addEllipse(centre, radius, radius);
    // One spoke runs from the centre at the start angle and one at start + sweep, both in degrees,
    // reaching 10 % past the circle.
    for (const double angle : {scale->start, scale->start + scale->sweep}) {
        m_fitFound.moveTo(centre);
        m_fitFound.lineTo(centre
                          + QPointF(std::cos(angle * Pi / 180), std::sin(angle * Pi / 180)) * radius
                              * 1.1);
    }
    PaintBox1->requestRepaint();
    statusBar()->clearMessage();
    TFitDialog dialog(*fit, design.plateShape != 0, tracedArcPercent(design.rings.front()), this);
    const bool apply = dialog.exec() == QDialog::Accepted;
    // The found path is cleared whether or not the dialog was accepted, so it is shown only while
    // the numbers are being asked about.
    m_fitFound = QPainterPath();
    PaintBox1->requestRepaint();
    if (!apply) {
        showStatus(tr("Fit arc: nothing changed"));
        return;
    }
    // The fit is applied to the document's current design rather than to the copy taken above.
    m_document->editDesign(tr("Fit arc"), withScaleFit(m_document->design(), *fit));
    showStatus(tr("Fit arc applied"));
}

// Clicks are drawn first, then the found path if there is one. save and restore give the painter
// back to the caller unchanged.
void TFormMain::paintOverlay(QPainter &painter) const
{
    m_fitClicks->paint(painter);
    if (m_fitFound.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FoundColour, 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(m_fitFound);
    painter.restore();
}
