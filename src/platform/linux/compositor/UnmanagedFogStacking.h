#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/CompositorStacking.h"
#include "platform/Geometry.h"
#include "platform/Handle.h"
#include "platform/linux/compositor/CompanionWindows.h"
#include "platform/linux/compositor/CompositorLink.h"

namespace olvane::platform::os {

// OlvaneMac's fogs over the windows a compositor's own IPC shows (Sway, Hyprland), which draws
// the windows Xwayland keeps out of its hands (a fog, there) above its tiled ones: a fog lies over
// its target wherever the target goes, and leaves out the parts of it that windows in front cover
// (floating or full-screen ones), at each report. A click the fog takes gives the target the
// focus, through the IPC.
class UnmanagedFogStacking final : public CompositorStacking {
  public:
    UnmanagedFogStacking(CompositorLink& link, CompanionWindows& windows);
    UnmanagedFogStacking(const UnmanagedFogStacking&) = delete;
    UnmanagedFogStacking& operator=(const UnmanagedFogStacking&) = delete;

    // A window the IPC numbered, while it reports.
    bool keeps(std::uint32_t target) const override;
    // The handle must not outlive this; `coveredParts` may run before this returns.
    Handle keepJustAbove(std::uint32_t overlay, std::uint32_t target, Callbacks callbacks) override;
    bool activateUnderPointer(std::uint32_t target, std::uint32_t overlay) override;

  private:
    struct Kept {
        std::uint32_t target = 0;
        Callbacks callbacks;
        std::vector<Rect> covered;
        std::optional<bool> hasKeyboard;
    };

    void update(std::uint64_t id);

    CompositorLink& link_;
    CompanionWindows& windows_;
    std::map<std::uint64_t, Kept> kept_;
    std::uint64_t nextId_ = 1;
    Handle windowsWatch_;
};

}  // namespace olvane::platform::os
