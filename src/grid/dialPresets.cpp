#include "dialPresets.h"

#include <algorithm>

namespace {

struct Row
{
    double angleStart, angleLength, gridCount, dividersCount;
    bool labels;
    double labelRadius, labelsSize, labelMaxNumber;
    bool autorotate;
    const char *font;
    double gridRadius, gridLength, gridWidth, dividerWidth;
    bool hideFirst, hideLast;
};

RingDesign fromRow(const Row &r)
{
    RingDesign d;
    d.angleStart = r.angleStart;
    d.angleLength = r.angleLength;
    d.gridCount = r.gridCount;
    d.dividersCount = r.dividersCount;
    d.labels = r.labels;
    d.labelRadius = r.labelRadius;
    d.labelsSize = r.labelsSize;
    d.labelMaxNumber = r.labelMaxNumber;
    d.autorotateLabels = r.autorotate;
    d.fontName = QString::fromLatin1(r.font);
    d.gridRadius = r.gridRadius;
    d.gridLength = r.gridLength;
    d.gridWidth = r.gridWidth;
    d.dividerWidth = r.dividerWidth;
    d.hideFirst = r.hideFirst;
    d.hideLast = r.hideLast;
    return d;
}

// A dial of one ring.
DialDesign dialOf(const RingDesign &ring)
{
    DialDesign d;
    d.rings.front() = ring;
    return d;
}

// The classic presets: one ring of the sixteen classic parameters.
DialDesign classic(const Row &r)
{
    return dialOf(fromRow(r));
}

// The unit or name a real instrument carries on its face.
TextDesign legend(const char *text, double size, double radius, double angle)
{
    TextDesign t;
    t.text = QString::fromUtf8(text);
    t.size = size;
    t.radius = radius;
    t.angle = angle;
    return t;
}

constexpr bool on = true;
constexpr bool off = false;

int choiceIndex(const char *parameter, const char *value)
{
    return dialParameter(parameter).choiceIndex(QString::fromLatin1(value));
}

// Twelve hours in Roman numerals, the clockmakers' IIII, with short minute marks hanging from
// the outer edge and one mark at twelve.
DialDesign romanClock()
{
    RingDesign d = fromRow(
        {270, 360, 13, 5, on, 66, 14, 12, on, "Times New Roman", 90, 6, 2.5, 0.6, on, off});
    d.labelStyle = choiceIndex("cbLabelStyle", "roman-iiii");
    d.joinEnds = true;
    d.markAlign = choiceIndex("cbMarkAlign", "outer");
    d.dividerLength = 50;
    return dialOf(d);
}

// The eight winds, every 5 degrees a mark, the southern labels turned to read upright.
DialDesign compassRose()
{
    RingDesign d = fromRow({270, 360, 9, 9, on, 70, 11, 360, on, "Arial", 86, 8, 2, 0.8, off, off});
    d.labelStyle = choiceIndex("cbLabelStyle", "texts");
    d.labelTexts = QStringLiteral("N,NE,E,SE,S,SW,W,NW");
    d.labelTurn = choiceIndex("cbLabelTurn", "tangent-readable");
    d.joinEnds = true;
    d.markAlign = choiceIndex("cbMarkAlign", "outer");
    d.dividerLength = 50;
    return dialOf(d);
}

// A panel meter's half circle from 0.0 to 1.5 in tenths.
DialDesign ammeter()
{
    RingDesign d = fromRow(
        {180, 180, 16, 5, on, 74, 8, 150, off, "Arial", 88, 6, 1.5, 0.6, off, off});
    d.labelEnd = 1.5;
    d.labelDecimals = 1;
    d.markAlign = choiceIndex("cbMarkAlign", "outer");
    d.dividerLength = 50;
    d.mediumEvery = 0;
    DialDesign dial = dialOf(d);
    dial.texts.push_back(legend("A", 14, 40, 270));
    return dial;
}

// A watch's minute track: bars at the five-minute points, dots between, minutes outside.
DialDesign watchMinuteTrack()
{
    RingDesign d = fromRow({270, 360, 13, 5, on, 88, 6, 60, off, "Arial", 80, 6, 2, 1.2, on, off});
    d.joinEnds = true;
    d.markAlign = choiceIndex("cbMarkAlign", "outer");
    d.dividerLength = 20;
    d.mainShape = choiceIndex("cbMainShape", "rectangle");
    d.dividerShape = choiceIndex("cbDividerShape", "dot");
    d.labelPlace = choiceIndex("cbLabelPlace", "outside");
    return dialOf(d);
}

// Speedometer - 01 on a dark face with a red zone from 180 to 220 just inside the marks.
DialDesign speedometerRedBand()
{
    RingDesign r = fromRow({135, 270, 12, 4, on, 76, 13, 220, on, "Impact", 94, 4, 3, 1, off, off});
    r.bands = QStringLiteral("180,220,#E00000");
    r.bandRadius = 89;
    r.bandWidth = 4;
    DialDesign d = dialOf(r);
    d.faceColor = 0xFF202020u;
    d.texts.push_back(legend("km/h", 8, 40, 90));
    return d;
}

// A VU meter on the real amplitude law: Angle start is no signal, 0 VU at 71 % of the sweep.
DialDesign vuMeter()
{
    RingDesign d = fromRow({225, 90, 11, 2, on, 90, 7, 3, on, "Arial", 78, 8, 1.5, 0.8, off, off});
    d.mapping = choiceIndex("cbMapping", "db-amplitude");
    d.markValues = QStringLiteral("-20,-10,-7,-5,-3,-2,-1,0,1,2,3");
    d.labelPlus = true;
    d.labelPlace = choiceIndex("cbLabelPlace", "outside");
    d.bands = QStringLiteral("0,3,#E00000");
    d.bandRadius = 78;
    d.bandWidth = 3;
    d.baseline = choiceIndex("cbBaseline", "inner");
    d.baselineWidth = 0.6;
    DialDesign dial = dialOf(d);
    dial.texts.push_back(legend("VU", 16, 40, 270));
    return dial;
}

// A car's dual speedometer: km/h outside on a dark face with a red zone from 180, mph inside
// in amber. The mph ring follows the km/h ring, so 100 mph stands exactly on 160.9344 km/h.
DialDesign dualSpeedometer()
{
    RingDesign kmh = fromRow(
        {135, 270, 12, 4, on, 86, 10, 220, off, "Impact", 90, 8, 2.5, 1, off, off});
    kmh.labelPlace = choiceIndex("cbLabelPlace", "inside");
    kmh.markAlign = choiceIndex("cbMarkAlign", "outer");
    kmh.dividerLength = 50;
    kmh.mediumEvery = 2;
    kmh.mediumLength = 75;
    kmh.mediumWidth = 1.5;
    kmh.bands = QStringLiteral("180,220,#E00000");
    kmh.bandRadius = 89;
    kmh.bandWidth = 3;

    RingDesign mph = fromRow(
        {135, 270, 14, 2, on, 55, 7, 130, off, "Arial", 58, 4, 1.5, 0.8, off, off});
    mph.labelPlace = choiceIndex("cbLabelPlace", "inside");
    mph.linkRing = 1;
    mph.linkFactor = 1.609344;
    const TAlphaColor amber = 0xFFFF9900u;
    mph.mainColor = amber;
    mph.dividerColor = amber;
    mph.labelColor = amber;
    mph.baseline = choiceIndex("cbBaseline", "outer");
    mph.baselineWidth = 0.5;

    DialDesign dial = dialOf(kmh);
    dial.rings.push_back(mph);
    dial.faceColor = 0xFF202020u;
    dial.texts.push_back(legend("km/h", 7, 22, 270));
    TextDesign miles = legend("mph", 7, 22, 90);
    miles.colour = amber;
    dial.texts.push_back(miles);
    return dial;
}

// A replacement scale for a 0-1 mA panel meter: a 65 x 55 mm plate whose pivot lies 8 mm
// below its bottom edge, a 90 degree arc of tenths, two screw holes.
DialDesign panelMeter()
{
    RingDesign r = fromRow({225, 90, 11, 5, on, 86, 6, 1, on, "Arial", 80, 8, 1.2, 0.6, off, off});
    r.labelEnd = 1;
    r.labelDecimals = 1;
    r.markAlign = choiceIndex("cbMarkAlign", "inner");
    r.dividerLength = 50;
    r.mediumEvery = 0;
    r.labelPlace = choiceIndex("cbLabelPlace", "outside");
    r.baseline = choiceIndex("cbBaseline", "inner");
    r.baselineWidth = 0.5;
    DialDesign d = dialOf(r);
    d.diameterMm = 90;
    d.plateShape = choiceIndex("cbPlateShape", "rectangle");
    d.plateWidth = 65;
    d.plateHeight = 55;
    d.pivotX = 32.5;
    d.pivotY = -8;
    d.plateColor = 0xFFFFFFFFu;
    d.plateOutline = choiceIndex("cbPlateOutline", "cut");
    d.rings.front().mainColor = 0xFF000000u;
    d.rings.front().dividerColor = 0xFF000000u;
    d.rings.front().labelColor = 0xFF000000u;
    d.texts.push_back(legend("mA", 9, 55, 270));
    d.holes.push_back({-27, 10, 3});
    d.holes.push_back({27, 10, 3});
    return d;
}

// A 100 uA movement's plate with an arched top about the pivot, as many meters have.
DialDesign archedMeter()
{
    RingDesign r = fromRow({220, 100, 11, 2, on, 80, 6, 100, on, "Arial", 72, 8, 1, 0.5, off, off});
    r.markAlign = choiceIndex("cbMarkAlign", "inner");
    r.dividerLength = 60;
    r.labelPlace = choiceIndex("cbLabelPlace", "outside");
    r.mainColor = 0xFF000000u;
    r.dividerColor = 0xFF000000u;
    r.labelColor = 0xFF000000u;
    DialDesign d = dialOf(r);
    d.diameterMm = 100;
    d.plateShape = choiceIndex("cbPlateShape", "arched");
    d.plateWidth = 80;
    d.plateHeight = 52;
    d.pivotX = 40;
    d.pivotY = 6;
    d.plateColor = 0xFFF4F0E6u;
    d.plateOutline = choiceIndex("cbPlateOutline", "cut");
    d.centreCross = true;
    d.texts.push_back(legend("\u00b5A", 9, 45, 270));
    d.holes.push_back({-30, -1, 2.5});
    d.holes.push_back({30, -1, 2.5});
    return d;
}

// An ohmmeter with its battery in series: \u221E at the left, 0 at the right and the centre
// resistance, 50 \u03a9, at the middle of the sweep; a pointer shows 50 \u03a9 in the window.
DialDesign ohmmeter()
{
    RingDesign d = fromRow(
        {200, 140, 10, 5, on, 80, 6, 0, off, "Arial", 82, 7, 1.5, 0.6, off, off});
    d.mapping = choiceIndex("cbMapping", "ohm-series");
    // The left end crowds: small labels wholly inside the marks keep apart.
    d.labelPlace = choiceIndex("cbLabelPlace", "inside");
    d.ohmCentre = 50;
    d.markValues = QStringLiteral("\u221E,1000,500,200,100,50,20,10,5,0");
    d.labelStyle = choiceIndex("cbLabelStyle", "si");
    d.markAlign = choiceIndex("cbMarkAlign", "inner");
    d.dividerLength = 50;
    d.baseline = choiceIndex("cbBaseline", "inner");
    d.baselineWidth = 0.6;
    DialDesign dial = dialOf(d);
    dial.pointerShape = choiceIndex("cbPointerShape", "lance");
    dial.pointerLength = 92;
    dial.pointerTail = 12;
    dial.pointerWidth = 1.6;
    dial.pointerValue = 50;
    return dial;
}

// A receiver's S-meter: S1 to S9 at 6 dB a unit over the first 60 % of the sweep, then +10 to
// +60 dB over S9 in a red zone.
DialDesign sMeter()
{
    RingDesign d = fromRow({210, 120, 8, 2, on, 72, 8, 0, off, "Arial", 82, 7, 1.5, 0.6, off, off});
    d.mapping = choiceIndex("cbMapping", "s-meter");
    d.markValues = QStringLiteral("-48,-36,-24,-12,0,20,40,60");
    d.markAlign = choiceIndex("cbMarkAlign", "inner");
    d.dividerLength = 50;
    d.bands = QStringLiteral("0,60,#E00000");
    d.bandRadius = 82;
    d.bandWidth = 2;
    d.baseline = choiceIndex("cbBaseline", "inner");
    d.baselineWidth = 0.6;
    DialDesign dial = dialOf(d);
    dial.pointerShape = choiceIndex("cbPointerShape", "arrow");
    dial.pointerLength = 92;
    dial.pointerTail = 12;
    dial.pointerWidth = 1.4;
    dial.pointerValue = 0;
    return dial;
}

} // namespace

const std::array<DialPreset, DialPresetCount> &dialPresets()
{
    // clang-format off
    //                                                     start  len  grid div  labels  lRad lSize lMax  rotate  font            gRad gLen gW  dW  hideF hideL
    static const std::array<DialPreset, DialPresetCount> presets{{
        {"actPresetDefault",       "Default",          classic({270, 360, 13,  5, on,  79, 11,  60, on,  "",             94, 4, 3, 1, on,  off})},
        {"actPresetClock01",       "Clock - 01",       classic({270, 360, 13,  5, on,  67, 23,  12, off, "Arial",        94, 4, 3, 1, on,  off})},
        {"actPresetClock02",       "Clock - 02",       classic({270, 360, 13,  5, on,  64, 23,  12, on,  "Impact",       93, 4, 5, 1, on,  off})},
        {"actPresetClock03",       "Clock - 03",       classic({270, 360, 13,  5, on,  86, 13,  60, on,  "Arial",        79, 4, 4, 1, on,  off})},
        {"actPresetSpeedometer01", "Speedometer - 01", classic({135, 270, 12,  4, on,  76, 13, 220, on,  "Impact",       94, 4, 3, 1, off, off})},
        {"actPresetSpeedometer02", "Speedometer - 02", classic({180, 180, 10,  4, on,  75, 11, 180, off, "Arial",        94, 4, 3, 1, off, off})},
        {"actPresetSpeedometer03", "Speedometer - 03", classic({135, 270, 17,  5, on,  85, 11, 160, on,  "Impact",       76, 4, 3, 1, off, off})},
        {"actPresetSpeedometer04", "Speedometer - 04", classic({ 90, 270, 17, 10, on,  69, 12, 160, off, "Trebuchet MS", 88, 1, 3, 1, off, off})},
        {"actPresetCircle360",     "Grid 360",         classic({270, 360, 37,  5, on,  83,  5, 360, on,  "",             90, 4, 2, 1, on,  off})},
        {"actPresetClockRoman",    "Clock - Roman",    romanClock()},
        {"actPresetCompassRose",   "Compass rose",     compassRose()},
        {"actPresetAmmeter",       "Ammeter 1.5 A",    ammeter()},
        {"actPresetWatchTrack",    "Watch minute track", watchMinuteTrack()},
        {"actPresetSpeedometerRedBand", "Speedometer 220 red band", speedometerRedBand()},
        {"actPresetVuMeter",       "VU meter",         vuMeter()},
        {"actPresetSpeedometerDual", "Speedometer km/h + mph", dualSpeedometer()},
        {"actPresetPanelMeter",    "Panel meter 0\u20131 mA", panelMeter()},
        {"actPresetArchedMeter",   "Panel meter 100 \u00b5A, arched", archedMeter()},
        {"actPresetOhmmeter",      "Ohmmeter 50 \u03a9",  ohmmeter()},
        {"actPresetSMeter",        "S-meter",          sMeter()},
    }};
    // clang-format on
    return presets;
}

const DialPreset &defaultDialPreset()
{
    return dialPresets().front();
}

const DialPreset *findDialPreset(const QString &caption)
{
    const auto &presets = dialPresets();
    auto it = std::find_if(presets.begin(), presets.end(), [&](const DialPreset &p) {
        return caption == QString::fromUtf8(p.caption);
    });
    return it == presets.end() ? nullptr : &*it;
}
