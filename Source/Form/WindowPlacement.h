#pragma once

#include <QList>
#include <QRect>

class TWindowSizeDefault;

// Where the main window opens, from its stored placement and the screens'
// available areas (the primary's first). The stored placement is kept
// while its title bar is on a screen. At the first start (the placement is
// still the preference's default) and when its screen is gone, the window
// takes a share of the primary screen that suits it, centred there.
QRect MainWindowPlacement(const TWindowSizeDefault& stored, const QList<QRect>& screenAreas);
