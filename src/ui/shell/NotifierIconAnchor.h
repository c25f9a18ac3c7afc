#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

namespace olvane::ui {

// Where the icon stands when a StatusNotifier host tells a click on it (global logical
// coordinates). The point a host names is a hint at best: Cinnamon's is the icon's corner,
// XFCE's the pointer, MATE's none of the icon's. On an X11 desktop the pointer stands on the
// icon at its click: on a panel (a dock window) the icon is an icon's width around it, across
// that panel; in the strip a bar keeps out of the work area (a bar the compositor draws), across
// that strip. Elsewhere, and in a Wayland session, where Xwayland's pointer stays where it last
// left an X window, the host's point serves; absent without one.
class NotifierIconAnchor {
  public:
    static std::optional<QRect> ofClick(std::optional<QPoint> hostPoint);

  private:
    static std::optional<QRect> aroundPointerOnABar();
};

}  // namespace olvane::ui
