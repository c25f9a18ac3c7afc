#pragma once

#include <QRect>

class QScreen;

namespace olvane::ui {

// The part of a screen that windows may cover, in Qt's logical pixels. Qt's available geometry,
// except under a window manager that gives its work area in units larger than X's pixels: KWin 6,
// while Xwayland's clients scale themselves, states its desktop geometry and work area in its own
// logical pixels over a root window in device pixels, and Qt's area comes out that many times too
// small (the popover then lands in the middle of the screen, far from a bottom panel).
class ScreenWorkArea {
  public:
    static QRect of(const QScreen& screen);

    // The work area, given in X's pixels, that covers a screen at `geometry` (Qt's logical
    // pixels: the top left as X has it, the size divided by `ratio`).
    static QRect onScreen(const QRect& geometry, qreal ratio, const QRect& workAreaPixels);
};

}  // namespace olvane::ui
