#pragma once

#include <QString>

#include <vector>

class TDialScene;

// How far the ink of each part of a dial reaches from its centre, in percent of the dial's
// radius: the face, each ring's bands, arc line, marks (with their width) and the boxes of its
// labels, the texts' and the logos' boxes. Images and pages end at 100 %: a square image cuts
// what lies beyond, a vector page runs it off its edge.
struct InkReach
{
    QString part; // "ring 1's marks", "the texts"
    double percent = 0;
};
std::vector<InkReach> inkReaches(const TDialScene &scene);

// The parts that reach beyond 100 % of the radius, by more than a pixel of a large image could
// show; none for a dial that stays within it, and none for a dial on a plate, whose pages end
// at the plate's edge.
std::vector<InkReach> inkBeyondEdge(const TDialScene &scene);
// One sentence for them: "ink reaches beyond the dial's edge: ring 1's marks to 102 % of its
// radius; images and pages end at 100 %"; "" for none.
QString inkBeyondEdgeText(const std::vector<InkReach> &beyond);
