#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Handle.h"

namespace olvane::platform {

// The application's icon drawn 16 points square at one scale of the user's points: `size` =
// 16 × `scale` pixels, row after row, each 0xAARRGGBB (not premultiplied).
struct StatusIconImage {
    int scale = 1;
    int size = 16;
    std::vector<std::uint32_t> argb;
};

// The user's click on the icon, with where the desktop says the icon is, in the X server's
// pixels: its own area, or a point of it (a StatusNotifier host's Activate); neither when the
// desktop does not say.
struct StatusIconClick {
    std::optional<Rect> icon;
    std::optional<Point> point;
};

// One place the application's status icon may go: the compositor's own bar, a StatusNotifier
// host on the session bus, X11's system tray. A place may come and go with the desktop.
class StatusIcon {
  public:
    using ClickObserver = std::function<void(const StatusIconClick&)>;

    virtual ~StatusIcon() = default;
    // Whether the place takes the icon now.
    virtual bool available() = 0;
    // Not available yet, but expected to be within moments (a compositor's companion that
    // attaches): the places after it wait rather than show the icon for a moment.
    virtual bool pending() { return false; }
    // At each change of available() or pending().
    virtual Handle observeAvailability(std::function<void()> observer) = 0;
    // Shows the icon there until hide(), while the place is available and again each time it
    // comes back; `name` is what the desktop tells of it (tooltip, screen reader).
    virtual void show(const std::vector<StatusIconImage>& images, const std::string& name) = 0;
    virtual void hide() = 0;
    // Where the icon stands now, when the place says so.
    virtual std::optional<Rect> area() = 0;
    virtual Handle observeClicks(ClickObserver observer) = 0;
};

}  // namespace olvane::platform
