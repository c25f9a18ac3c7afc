#pragma once

#include <QPoint>
#include <QRect>

namespace olvane::ui {

// What the popover and the warning panel hang from when only a point of the icon is known (the
// point a StatusNotifier host names, or the pointer): at the point's x, the whole strip of the
// screen's edge that holds it, the bar the icon stands in, so that they hang under the bar and
// not over it; the point itself when it lies in the usable area.
class StatusIconAnchor {
  public:
    static QRect aroundPoint(QPoint point, const QRect& screen, const QRect& available);
    // The same on the screen that holds the point.
    static QRect aroundPoint(QPoint point);
};

}  // namespace olvane::ui
