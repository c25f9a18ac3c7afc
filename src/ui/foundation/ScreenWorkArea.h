#pragma once

#include <QRect>

class QScreen;

namespace olvane::ui {

// The part of a screen that windows may cover, in Qt's logical pixels: Qt's available geometry,
// except where KWin names its work area in units that are not X's pixels (see
// ewmh::workAreaInDesktopUnits). Qt reads that area as X pixels and, at 200 % after 100 %, gets a
// quarter of the screen: the popover landed in the middle of it, far from Plasma's bottom panel.
class ScreenWorkArea {
  public:
    static QRect of(const QScreen& screen);

    // The work area, given in X's pixels, that covers a screen at `geometry` (Qt's logical
    // pixels: the top left as X has it, the size divided by `ratio`).
    static QRect onScreen(const QRect& geometry, qreal ratio, const QRect& workAreaPixels);
};

}  // namespace olvane::ui
