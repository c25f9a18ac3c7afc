#pragma once

#include <QPoint>
#include <QRect>

namespace olvane::ui {

// Where the icon stands when only a point of it is known (the point a StatusNotifier host
// names, or the pointer): an icon's width around the point, across the whole strip of the
// screen's edge that holds it (the bar the icon stands in), so that the popover and the warning
// panel hang under the bar and not over it; an icon's square around the point when it lies in the
// usable area.
class StatusIconAnchor {
  public:
    static constexpr int kIconSide = 16;

    static QRect aroundPoint(QPoint point, const QRect& screen, const QRect& available);
    // The same on the screen that holds the point.
    static QRect aroundPoint(QPoint point);
};

}  // namespace olvane::ui
