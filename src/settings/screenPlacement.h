#pragma once

#include <QList>
#include <QRect>

// A stored window frame that lies wholly on the screens, even across two of them, is left where
// the user put it. Any other is brought onto the screen it overlaps most, or the nearest when it
// overlaps none (its monitor unplugged since, or a larger scale factor shrinking the screen):
// no larger than that screen, and wholly inside it.
QRect placeOnScreens(const QRect &frame, const QList<QRect> &screens);

// The same against the available geometry of the running application's screens.
QRect placeOnScreens(const QRect &frame);
