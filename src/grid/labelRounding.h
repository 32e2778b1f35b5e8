#pragma once

#include <QString>

#include <optional>

class TGridHelper;

// Whether the numbers a ring writes say what its marks' values are: two neighbouring labels
// that read alike (0–2 over 9 marks at 0 decimals reads 0 0 0 1 1 1 2 2 2), or a value written
// rounded (12 marks from 0 to 12 on a full circle step by 1.0909, and 6.545 reads 7). The
// labels are worked out as the renderer works them out, from the ring's division.
struct LabelRounding
{
    int decimals = 0; // the decimals the ring writes
    // The first two neighbouring labels that read alike, and their text.
    std::optional<double> alikeFirst;
    std::optional<double> alikeSecond;
    QString alikeText;
    // The first label whose value is written rounded, and its text.
    std::optional<double> rounded;
    QString roundedText;
    // The fewest decimals, up to 3, that write every label as it is and apart from its
    // neighbours; else the fewest that at least tell neighbours apart; -1 for none.
    int exactDecimals = -1;
    int apartDecimals = -1;
    // On a full circle, the Grid count next to the ring's whose labels step evenly at the
    // ring's decimals; 0 for none.
    int evenCount = 0;

    bool fine() const { return !alikeFirst && !rounded; }
};

// Checks the labels of a ring that writes numbers; fine for one that writes none.
LabelRounding checkLabelRounding(const TGridHelper &ring);

// What is wrong and what mends it, as one sentence without the ring's name: "labels 0 and 0.25
// both read "0" at 0 decimals; 2 decimals write every label as it is"; "" when fine.
QString labelRoundingText(const LabelRounding &rounding);
