#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/linux/x11/X11Connection.h"

namespace olvane::platform::os {

// The X server's time now, as window managers weigh requests against the user's last action and
// their own last change of focus: the time the server gives a change made to a window of its own,
// over a connection of its own that nothing else reads.
class X11ServerTime {
  public:
    // Null when no X server answers.
    static std::unique_ptr<X11ServerTime> create(const std::string& display = {});
    ~X11ServerTime();
    X11ServerTime(const X11ServerTime&) = delete;
    X11ServerTime& operator=(const X11ServerTime&) = delete;

    // Absent once the server no longer answers.
    std::optional<xcb_timestamp_t> now();
    // The connection, for requests that must reach the server after the time was taken.
    X11Connection& connection() { return *x_; }

  private:
    X11ServerTime(std::unique_ptr<X11Connection> x, xcb_window_t window);

    std::unique_ptr<X11Connection> x_;
    xcb_window_t window_;
};

}  // namespace olvane::platform::os
