#pragma once

namespace olvane::platform {

// The desktop's own view over every application's windows (GNOME Shell's overview, where every
// session starts), which hides them while it shows: a window of the application's shown then
// would open out of sight.
class DesktopOverview {
  public:
    virtual ~DesktopOverview() = default;
    // Leaves it where it shows: a window of the application's is about to be shown.
    virtual void leave() = 0;
};

}  // namespace olvane::platform
