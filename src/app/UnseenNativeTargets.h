#pragma once

#include <optional>
#include <set>
#include <string>

namespace olvane {

class SettingsManager;

namespace platform {
class Workspace;
}

// Where only the X11 programs are seen, a friction target that comes in front in a window the
// compositor names but OlvaneMac cannot see (a native Wayland one: no X11 window of its) is
// logged once a run: none of its effects reach it.
class UnseenNativeTargets {
  public:
    UnseenNativeTargets(const SettingsManager& settings, platform::Workspace& workspace)
        : settings_(settings), workspace_(workspace) {}

    // The application of the window the compositor has active; nothing while none is.
    void frontChanged(const std::optional<std::string>& applicationId);

  private:
    bool isTarget(const std::string& applicationId) const;

    const SettingsManager& settings_;
    platform::Workspace& workspace_;
    std::set<std::string> told_;
};

}  // namespace olvane
