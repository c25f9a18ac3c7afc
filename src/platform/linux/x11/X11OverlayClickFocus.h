#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Handle.h"
#include "platform/linux/x11/X11Connection.h"

namespace olvane::platform::os {

// Gives a fog's target the focus of a click through the fog, under Xwayland: the compositor,
// which sees no input shape, takes the click for a click on the fog and offers the fog the focus
// (WM_TAKE_FOCUS). Such an offer is passed on to the target, which comes forward with the focus
// as it would without a fog, when the pointer stands on the fog: as the compositor's companion
// sees it where one serves, since the X server may see neither the press nor the moves before it
// (those of a mouse plugged in at that moment reach the compositor alone); else as the X server
// last saw it. A fog is shown with a user time of 0, which no compositor focuses at its map, so
// that showing one offers it nothing.
class X11OverlayClickFocus {
  public:
    // Asks the compositor's companion to give the target the focus if its pointer stands on the
    // fog; false when no companion can.
    using ByCompositor = std::function<bool()>;

    // Null when no X server answers.
    static std::unique_ptr<X11OverlayClickFocus> create(const std::string& display = {});
    X11OverlayClickFocus(const X11OverlayClickFocus&) = delete;
    X11OverlayClickFocus& operator=(const X11OverlayClickFocus&) = delete;

    // While the handle lives, the focus a click offers `fog` goes to its target: through
    // `byCompositor` when given and able, else to `target`, a top-level client window, or
    // nowhere for a target the X server does not know (XCB_NONE: a native Wayland window).
    Handle passOn(xcb_window_t fog, xcb_window_t target, ByCompositor byCompositor);
    // The window manager offered `window` the focus at `time`; false when it is no fog here.
    bool offered(xcb_window_t window, xcb_timestamp_t time);

  private:
    struct Fog {
        xcb_window_t target;
        ByCompositor byCompositor;
    };

    explicit X11OverlayClickFocus(std::unique_ptr<X11Connection> x);
    bool pointerWithin(xcb_window_t fog) const;

    std::unique_ptr<X11Connection> x_;
    std::map<xcb_window_t, Fog> fogs_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace olvane::platform::os
