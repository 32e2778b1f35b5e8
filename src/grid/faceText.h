#pragma once

#include "gridTypes.h"

#include <QString>
#include <QStringList>

#include <memory>

class LogoImage;
class TCanvas;
struct CircleGeometry;

// A text on the face as it is drawn. Its place is a radius in percent of the dial's radius and
// an angle (0° at 3 o'clock, clockwise); straight, its block of lines is centred there and
// turned by `turn`; along the arc, each line follows the circle centred on the angle, its
// letters upright to the reader over the top and under the bottom alike.
struct FaceText
{
    QStringList lines;
    QString family;  // the family asked for; the canvas draws missing ones as labels are
    float size = 10; // percent of the dial's radius
    TAlphaColor colour = 0xFFFFFFFFu;
    bool bold = false;
    bool italic = false;
    float radius = 0;
    float angle = 270;
    bool arc = false;
    float turn = 0;    // degrees, straight text only
    float spacing = 0; // percent of the size between letters, arc text only
};

// The lines of a text as typed: "\n" starts a new line and "\\" is a backslash.
QStringList faceTextLines(const QString &typed);

// Whether an arc text at `angle` reads over the top of the dial (clockwise, tops outwards)
// rather than under the bottom (anticlockwise, tops inwards).
bool readsOverTheTop(double angle);

void drawFaceText(TCanvas &canvas, const CircleGeometry &geometry, const FaceText &text,
                  float opacity);

// A logo on the face: its image centred at a radius and angle, `width` percent of the dial's
// radius wide, as high as its proportions make it.
struct FaceLogo
{
    std::shared_ptr<const LogoImage> image; // an image that cannot be read: a grey box
    float radius = 0;
    float angle = 270;
    float width = 30;
    float opacity = 1;
    bool blackInk = false;
};

void drawFaceLogo(TCanvas &canvas, const CircleGeometry &geometry, const FaceLogo &logo,
                  float opacity);
