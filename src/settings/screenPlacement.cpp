/*
 * Brings a stored window frame onto the available screens. When the union of screens covers the
 * frame, it is returned unchanged. Otherwise the target is the screen with the largest overlap
 * area, or, when none overlaps, the screen nearest the frame's centre. The frame is then shrunk to
 * at most that screen's size and moved inside it. The overload without a screen list gathers each
 * `QScreen`'s available geometry.
 */
#include "screenPlacement.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace {

// Zero when the point lies inside. The values are 64-bit so that squaring large coordinates cannot
// overflow `int`.
qint64 squaredDistance(const QPoint &point, const QRect &rect)
{
    const qint64 dx = point.x() < rect.left() ? rect.left() - point.x()
        : point.x() > rect.right()            ? point.x() - rect.right()
                                              : 0;
    const qint64 dy = point.y() < rect.top() ? rect.top() - point.y()
        : point.y() > rect.bottom()          ? point.y() - rect.bottom()
                                             : 0;
    return dx * dx + dy * dy;
}

// The start of a span of length inside [first, first + available), or first when it is
// longer than that.
int clampedStart(int start, int length, int first, int available)
{
    // For example, with first 0, available 1920, length 800 and start 1500: min(1500, 1120) =
    // 1120, and max(0, 1120) = 1120.
    return std::max(first, std::min(start, first + available - length));
}

} // namespace

QRect placeOnScreens(const QRect &frame, const QList<QRect> &screens)
{
    QRegion all;
    for (const QRect &screen : screens)
        all += screen;
    // Subtracting the union lets a frame spanning two adjacent screens count as covered.
    if (screens.isEmpty() || QRegion(frame).subtracted(all).isEmpty())
        return frame;
    const QRect *target = nullptr;
    qint64 largestOverlap = 0;
    for (const QRect &screen : screens) {
        const QRect overlap = screen.intersected(frame);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        // Strict `>` means that on a tie the earlier screen in the list wins.
        if (area > largestOverlap) {
            largestOverlap = area;
            target = &screen;
        }
    }
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        const qint64 distance = squaredDistance(frame.center(), screen);
        // Chooses only when nothing overlapped; the strict `<` keeps the earliest of equally near
        // screens.
        if (!largestOverlap && distance < nearestDistance) {
            nearestDistance = distance;
            target = &screen;
        }
    }
    // `boundedTo` caps width and height separately.
    QRect placed(frame.topLeft(), frame.size().boundedTo(target->size()));
    placed.moveTo(clampedStart(frame.left(), placed.width(), target->left(), target->width()),
                  clampedStart(frame.top(), placed.height(), target->top(), target->height()));
    return placed;
}

QRect placeOnScreens(const QRect &frame)
{
    QList<QRect> screens;
    const QList<QScreen *> all = QGuiApplication::screens();
    for (const QScreen *screen : all)
        screens.append(screen->availableGeometry());
    return placeOnScreens(frame, screens);
}
