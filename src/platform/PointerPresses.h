#pragma once

#include <functional>
#include <optional>

#include "platform/Geometry.h"
#include "platform/Handle.h"

namespace olvane::platform {

enum class PointerButton { left, right };

// A mouse-down, and where it was in the X server's pixels when the source knows better than
// the X server's pointer (which Xwayland leaves still over the compositor's own windows).
struct PointerPress {
    PointerButton button = PointerButton::left;
    std::optional<Point> at;
    // The source knows it was on none of this application's windows (the X server cannot tell
    // where a native window lies over one of them).
    bool elsewhere = false;
};

// Left and right mouse-downs anywhere in the session, in this application's windows and in
// others'. Observers only watch: the click still goes where it was going. Callbacks run on the
// run loop.
class PointerPresses {
  public:
    using Observer = std::function<void(const PointerPress&)>;

    virtual ~PointerPresses() = default;
    virtual Handle observePresses(Observer observer) = 0;
    // Tells now the presses that reached the program but wait their turn on the run loop: what
    // another source tells of the same click (a tray's call) may have come in behind them.
    virtual void deliverArrived() {}
    // Whether every press of the session is told, those on the desktop's own panels included.
    virtual bool seesEveryPress() const { return false; }
};

}  // namespace olvane::platform
