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

DialDesign fromRow(const Row &r)
{
    DialDesign d;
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

constexpr bool on = true;
constexpr bool off = false;

} // namespace

const std::array<DialPreset, DialPresetCount> &dialPresets()
{
    // clang-format off
    //                                                     start  len  grid div  labels  lRad lSize lMax  rotate  font            gRad gLen gW  dW  hideF hideL
    static const std::array<DialPreset, DialPresetCount> presets{{
        {"actPresetDefault",       "Default",          fromRow({270, 360, 13,  5, on,  79, 11,  60, on,  "",             94, 4, 3, 1, on,  off})},
        {"actPresetClock01",       "Clock - 01",       fromRow({270, 360, 13,  5, on,  67, 23,  12, off, "Arial",        94, 4, 3, 1, on,  off})},
        {"actPresetClock02",       "Clock - 02",       fromRow({270, 360, 13,  5, on,  64, 23,  12, on,  "Impact",       93, 4, 5, 1, on,  off})},
        {"actPresetClock03",       "Clock - 03",       fromRow({270, 360, 13,  5, on,  86, 13,  60, on,  "Arial",        79, 4, 4, 1, on,  off})},
        {"actPresetSpeedometer01", "Speedometer - 01", fromRow({135, 270, 12,  4, on,  76, 13, 220, on,  "Impact",       94, 4, 3, 1, off, off})},
        {"actPresetSpeedometer02", "Speedometer - 02", fromRow({180, 180, 10,  4, on,  75, 11, 180, off, "Arial",        94, 4, 3, 1, off, off})},
        {"actPresetSpeedometer03", "Speedometer - 03", fromRow({135, 270, 17,  5, on,  85, 11, 160, on,  "Impact",       76, 4, 3, 1, off, off})},
        {"actPresetSpeedometer04", "Speedometer - 04", fromRow({ 90, 270, 17, 10, on,  69, 12, 160, off, "Trebuchet MS", 88, 1, 3, 1, off, off})},
        {"actPresetCircle360",     "Grid 360",         fromRow({270, 360, 37,  5, on,  83,  5, 360, on,  "",             90, 4, 2, 1, on,  off})},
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
        return caption == QLatin1String(p.caption);
    });
    return it == presets.end() ? nullptr : &*it;
}
