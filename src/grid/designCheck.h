#pragma once

#include "dialDesign.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDialScene;

// What is wrong with a design that still draws: labels that read alike or rounded, a law that
// cannot take its range, a scale that starts and ends at one value, a link that cannot hold,
// bands beyond the most a ring draws, ink beyond the dial's edge. The window shows each at the
// row that mends it and once in the status bar; quorvel-render writes each on stderr.

// One warning: the row it belongs to (no parameter for the dial as a whole), what it says
// there, and the sentence for the status bar and stderr ("ring 1: ..."). A warning another
// sentence already gives (the scale law's, which the scene gives) has no sentence of its own.
struct DesignWarning
{
    DialKey key;
    QString text;
    QString sentence;
};

// A one-click mend on a row: "Use 13" sets Grid count to 13.
struct RowAction
{
    DialKey key;
    DialValue value;
    QString text;    // "Use 13"
    QString toolTip; // why
};

struct DesignCheck
{
    std::vector<DesignWarning> warnings;
    std::vector<RowAction> actions;
    bool beyondEdge = false; // ink reaches beyond 100 % of the radius

    // Every sentence, in order.
    QStringList sentences() const;
    // The warning and the action of a row; null for none.
    const DesignWarning *warningAt(const DialKey &key) const;
    const RowAction *actionAt(const DialKey &key) const;
};

// Checks `design` as `scene` draws it (applyDesign of the design over the scene).
DesignCheck checkDesign(const TDialScene &scene, const DialDesign &design);

// Why ring `index`'s link to another ring is ignored: a ring follows only a ring below it, so
// a link to itself, to a ring above it (a circle of links, when that ring follows it) or to a
// ring the dial does not have cannot hold; "" for none or a link that holds.
QString linkProblem(const DialDesign &design, int index);
// Why some of ring `index`'s bands are not drawn: more than a ring draws; "" when none is lost.
QString extraBandsProblem(const DialDesign &design, int index);
// Why the value `key` names cannot hold in `design` as it is given: a link or bands, as above;
// "" for a value that holds, and for every other value.
QString valueCannotHold(const DialDesign &design, const DialKey &key);
