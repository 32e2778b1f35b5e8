/*
 * Names a dial's drawing layers and lists them in drawing order. Parts that belong to a ring are
 * prefixed with RING and the ring's number.
 */
#include "dialLayer.h"

namespace {
const char *partName(DialLayer::Part part)
{
    switch (part) {
    case DialLayer::Part::Face:
        return "FACE";
    case DialLayer::Part::Bands:
        return "BANDS";
    case DialLayer::Part::Main:
        return "MAIN";
    case DialLayer::Part::Medium:
        return "MEDIUM";
    case DialLayer::Part::Dividers:
        return "DIVIDERS";
    case DialLayer::Part::Labels:
        return "LABELS";
    case DialLayer::Part::Texts:
        return "TEXTS";
    case DialLayer::Part::Logos:
        return "LOGOS";
    case DialLayer::Part::Plate:
        return "PLATE";
    case DialLayer::Part::Holes:
        return "HOLES";
    case DialLayer::Part::Guides:
        return "GUIDES";
    case DialLayer::Part::Cut:
        // Cut falls through to the final return, which also serves any value outside the enum.
        break;
    }
    return "CUT";
}
} // namespace

QString dialLayerName(const DialLayer &layer)
{
    const QString part = QString::fromLatin1(partName(layer.part));
    // A ring of zero or below marks a part of no ring. For example, ring 2 with Labels gives
    // "RING2_LABELS".
    if (layer.ring <= 0)
        return part;
    return QStringLiteral("RING%1_").arg(layer.ring) + part;
}

QList<DialLayer> dialLayers(int rings, bool plate)
{
    using Part = DialLayer::Part;
    QList<DialLayer> layers{DialLayer::of(Part::Face), DialLayer::of(Part::Bands)};
    // Two rings give 2 + 8 + 3 = 13 layers, or 16 on a plate.
    for (int ring = 1; ring <= rings; ++ring)
        for (Part part : {Part::Main, Part::Medium, Part::Dividers, Part::Labels})
            layers << DialLayer::ofRing(ring, part);
    layers << DialLayer::of(Part::Texts) << DialLayer::of(Part::Logos) << DialLayer::of(Part::Cut);
    if (plate)
        layers << DialLayer::of(Part::Plate) << DialLayer::of(Part::Holes)
               << DialLayer::of(Part::Guides);
    return layers;
}
