#pragma once

#include <QList>
#include <QString>

// Which part of a dial is being drawn, for surfaces that keep the parts apart: a DXF file
// puts each on a layer of its own, so that a cutter can give each its own operation. Rings
// count from 1.
struct DialLayer
{
    enum class Part {
        Face,
        Bands,
        Main,
        Medium,
        Dividers,
        Labels,
        Texts,
        Logos,
        Cut,
        Plate,
        Holes,
        Guides
    };

    Part part = Part::Face;
    int ring = 0; // a ring's own parts only: main, medium and divider marks, labels

    static DialLayer ofRing(int ring, Part part) { return {part, ring}; }
    static DialLayer of(Part part) { return {part, 0}; }

    friend bool operator==(const DialLayer &a, const DialLayer &b)
    {
        return a.part == b.part && a.ring == b.ring;
    }
    friend bool operator!=(const DialLayer &a, const DialLayer &b) { return !(a == b); }
};

// "RING1_MAIN", "RING2_LABELS", "BANDS", "FACE", "TEXTS", "LOGOS", "CUT", "PLATE", "HOLES",
// "GUIDES" (the centre cross and crop marks).
QString dialLayerName(const DialLayer &layer);

// Every layer of a dial of `rings` rings, in the order files list them: the face, the bands,
// each ring's main, medium and divider marks and labels, texts, logos and the cut line; on a
// plate, the plate, its holes and the guides.
QList<DialLayer> dialLayers(int rings, bool plate = false);
