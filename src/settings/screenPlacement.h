#pragma once

#include <QList>
#include <QRect>

// A stored window frame that overlaps none of the screens (its monitor unplugged since) is
// moved onto the nearest screen, keeping its size, and as far inside it as that size allows.
// A frame that shows on some screen, even partly, is left where the user put it.
QRect placeOnScreens(const QRect &frame, const QList<QRect> &screens);

// The same against the available geometry of the running application's screens.
QRect placeOnScreens(const QRect &frame);
