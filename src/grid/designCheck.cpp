/*
 * Collects the problems of a design that still draws, each tied to the key of the row that mends
 * it, together with one-click mends for some of them. checkDesign walks the rings that both the
 * design and the scene hold and reads each ring's own verdicts from the scene. It adds the
 * design's link and band checks, then one dial-wide check of ink beyond the edge. linkProblem and
 * extraBandsProblem are also reached through valueCannotHold, one value at a time. The DesignCheck
 * lookups scan in order and return the first match.
 */
#include "designCheck.h"

#include "dialScene.h"
#include "inkReach.h"
#include "labelRounding.h"
#include "valueCodecs.h"

#include <limits>

namespace {

// dialParameter asserts that the name exists, so only names in the parameter table belong here.
DialKey ringKey(const char *name, int index)
{
    return {&dialParameter(name), index};
}

// Rings are shown counting from 1: index 0 reads "ring 1: …".
QString ringSentence(int index, const QString &text)
{
    return QStringLiteral("ring %1: %2").arg(index + 1).arg(text);
}

} // namespace

QStringList DesignCheck::sentences() const
{
    QStringList all;
    for (const DesignWarning &w : warnings)
        if (!w.sentence.isEmpty())
            all << w.sentence;
    return all;
}

// A dial-wide warning has no parameter and is never returned, not even for an empty key. The
// pointer lasts only while `warnings` is left unchanged.
const DesignWarning *DesignCheck::warningAt(const DialKey &key) const
{
    for (const DesignWarning &w : warnings)
        if (w.key.parameter && w.key == key)
            return &w;
    return nullptr;
}

const RowAction *DesignCheck::actionAt(const DialKey &key) const
{
    for (const RowAction &a : actions)
        if (a.key == key)
            return &a;
    return nullptr;
}

// Links count rings from 1 and 0 means none. A link to a lower number holds at once. For a higher
// one the chain of links is followed upward. Example: ring 2 links to ring 3, which links to 2:
// at=3, next=2 equals number, so a circle is reported. If ring 3 links to nothing, the walk stops
// at 0 and the plain rule is given instead.
QString linkProblem(const DialDesign &design, int index)
{
    const int link = design.rings.at(size_t(index)).linkRing;
    const int number = index + 1; // rings count from 1 in links
    if (link <= 0)
        return {};
    if (link == number)
        return QStringLiteral("a ring cannot follow itself");
    if (link > ringCount(design))
        return QStringLiteral("the dial has no ring %1").arg(link);
    if (link < number)
        return {};
    // Ring `link` lies above; it may lead back here through the rings it follows.
    int at = link;
    // At most MaxRings steps, so a circle among other rings that never reaches this one cannot
    // loop forever; a step out of range also ends the walk.
    for (int step = 0; step < MaxRings && at >= 1 && at <= ringCount(design); ++step) {
        const int next = design.rings[size_t(at - 1)].linkRing;
        if (next == number)
            return QStringLiteral("ring %1 leads back to ring %2: a circle of links")
                .arg(link)
                .arg(number);
        at = next;
    }
    return QStringLiteral("a ring can follow only a ring below it");
}

QString extraBandsProblem(const DialDesign &design, int index)
{
    const QString &text = design.rings.at(size_t(index)).bands;
    // Parsed with no cap, so the count is what the text gives, not what a ring keeps.
    const qsizetype given = parseBands(text, std::numeric_limits<qsizetype>::max()).size();
    if (given <= MaxBands)
        return {};
    return QStringLiteral("%1 bands are given; a ring draws the first %2").arg(given).arg(MaxBands);
}

QString valueCannotHold(const DialDesign &design, const DialKey &key)
{
    if (key.parameter == &dialParameter("cbLinkRing"))
        return linkProblem(design, key.index);
    if (key.parameter == &dialParameter("edBands"))
        return extraBandsProblem(design, key.index);
    return {};
}

DesignCheck checkDesign(const TDialScene &scene, const DialDesign &design)
{
    DesignCheck check;
    // An empty text adds nothing. With ownSentence false the row still shows the text, but no
    // sentence is made. A dial-wide key, having no parameter, uses the bare text as its sentence.
    auto warn = [&](const DialKey &key, const QString &text, bool ownSentence = true) {
        if (text.isEmpty())
            return;
        const QString sentence = !ownSentence ? QString()
            : key.parameter                   ? ringSentence(key.index, text)
                                              : text;
        check.warnings.push_back({key, text, sentence});
    };
    // Bounded by both counts, since the scene may hold fewer rings than the design.
    for (int k = 0; k < ringCount(design) && k < scene.ringCount(); ++k) {
        const TGridHelper &ring = scene.ring(k);
        // The scene's scale warning says it already, in the status bar and on stderr.
        const QString law = ring.lawProblem();
        if (!law.isEmpty())
            warn(ringKey("cbMapping", k), law + QStringLiteral("; drawn linear"), false);
        // A range problem belongs to the End value row when one is given, otherwise to the row of
        // the maximum number it falls back on.
        const bool endGiven = design.rings[size_t(k)].labelEnd.has_value();
        warn(ringKey(endGiven ? "edLabelEnd" : "cbLabelMaxNumber", k), ring.rangeProblem());

        const LabelRounding rounding = checkLabelRounding(ring);
        warn(ringKey("edLabelDecimals", k), labelRoundingText(rounding));
        // Only a positive even count offers a mend; its value goes to the Grid count row.
        if (rounding.evenCount > 0)
            check.actions.push_back(
                {ringKey("edGridCount", k), double(rounding.evenCount),
                 QStringLiteral("Use %1").arg(rounding.evenCount),
                 QStringLiteral("Use %1: on a full circle the last mark falls on the first, so %1 "
                                "marks step the labels evenly.")
                     .arg(rounding.evenCount)});

        const QString link = linkProblem(design, k);
        if (!link.isEmpty())
            warn(ringKey("cbLinkRing", k), link + QStringLiteral("; the link is ignored"));
        warn(ringKey("edBands", k), extraBandsProblem(design, k));
    }
    // The flag is set from the list itself; the warning is attached to the empty key, so it is
    // dial-wide.
    const std::vector<InkReach> beyond = inkBeyondEdge(scene);
    check.beyondEdge = !beyond.empty();
    warn(DialKey{}, inkBeyondEdgeText(beyond));
    return check;
}
