#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Handle.h"
#include "platform/linux/X11Connection.h"

namespace olvane::platform::os {

// Gives a fog's target the focus of a click through the fog, under Xwayland: the compositor,
// which sees no input shape, takes the click for a click on the fog and offers the fog the focus
// (WM_TAKE_FOCUS). Such an offer is passed on to the target, which comes forward with the focus
// as it would without a fog, when the pointer stands on the target as the offer comes. The X
// server may never see the press itself: the first press of a pointer the compositor has just
// been given reaches the compositor alone. A fog is shown with a user time of 0, which no
// compositor focuses at its map, so that showing one offers it nothing.
class X11OverlayClickFocus {
  public:
    // Null when no X server answers.
    static std::unique_ptr<X11OverlayClickFocus> create(const std::string& display = {});
    X11OverlayClickFocus(const X11OverlayClickFocus&) = delete;
    X11OverlayClickFocus& operator=(const X11OverlayClickFocus&) = delete;

    // While the handle lives, the focus a click offers `fog` goes to `target`, both top-level
    // client windows.
    Handle passOn(xcb_window_t fog, xcb_window_t target);
    // The same for a target the X server does not know (a native Wayland window), which
    // `giveFocus` gives the focus: under it, a click counts when the pointer stands within the
    // fog's frame.
    Handle passOn(xcb_window_t fog, std::function<void()> giveFocus);
    // The window manager offered `window` the focus at `time`; false when it is no fog here.
    bool offered(xcb_window_t window, xcb_timestamp_t time);

  private:
    struct Fog {
        xcb_window_t target;
        std::function<void()> giveFocus;
    };

    explicit X11OverlayClickFocus(std::unique_ptr<X11Connection> x);
    Handle follow(xcb_window_t fog, Fog entry);
    // Whether the pointer stands where a click gives the fog's target the focus.
    bool pointerOnTarget(xcb_window_t fog, const Fog& entry) const;

    std::unique_ptr<X11Connection> x_;
    std::map<xcb_window_t, Fog> fogs_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace olvane::platform::os
