#pragma once

#include "dialScene.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <utility>

// A gauge for round displays and flight simulators: the face without its pointer, the pointer
// alone, and the table that turns a value into the pointer's angle, taken from the same law and
// links the marks are drawn by, so the needle and the printed scale cannot disagree.

inline constexpr auto GaugeFaceFile = "face.png";
inline constexpr auto GaugeNeedleFile = "needle.png";
inline constexpr auto GaugeTableFile = "gauge.json";
// How far straight lines between the table's entries may stray from the law, in degrees.
inline constexpr double GaugeAngleTolerance = 0.05;

struct GaugeSetOptions
{
    int pixels = 1024;     // the face's side
    double diameterMm = 0; // the dial's size on paper, where known: gives pixels per millimetre
    bool blackInk = false; // the face in black ink
};

struct GaugeSet
{
    QImage face;
    QImage needle;       // pointing to 12 o'clock, cropped to what it draws
    QPointF pivot;       // in the face, pixels from its top-left corner
    QPointF needlePivot; // in the needle image
    std::optional<double> pxPerMm;
    // (value, degrees clockwise from 12 o'clock), rising by value.
    QList<std::pair<double, double>> angles;
};

// The pointer's angles along its whole sweep: entries rising by value, dense enough that
// straight lines between them stay within `tolerance` degrees of the law. The angle at the
// sweep's start lies in (−180°, 180°], the others follow on without wrapping. Where the scale
// ends at infinity the table stops where the pointer is within the tolerance of that end.
QList<std::pair<double, double>> gaugeAngles(TDialScene &scene,
                                             double tolerance = GaugeAngleTolerance);

// Draws the set in memory. Fails, with *error saying why, when the design has no pointer or
// its pointer draws nothing.
bool makeGaugeSet(const TDialScene &scene, const GaugeSetOptions &options, GaugeSet *set,
                  QString *error);
// gauge.json: {"pivot": [x, y], "needlePivot": [x, y], "pxPerMm": n or null, "angles": [...]}.
QByteArray gaugeJson(const GaugeSet &set);

// Writes face.png, needle.png and gauge.json into `folder`, made when missing; each file is
// written whole or not at all. On failure sets *error to a sentence naming the file.
bool writeGaugeSet(const TDialScene &scene, const QString &folder, const GaugeSetOptions &options,
                   QString *error);
// Which of the set's files `folder` already holds.
QStringList existingGaugeFiles(const QString &folder);
