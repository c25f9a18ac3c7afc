#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/ProcessWatcher.h"

namespace olvane {

// The X display a process draws on, from its environment, and the Wayland compositor of its
// session.
struct ApplicationDisplay {
    std::string display;
    // The authority file it connects with; empty for the default one.
    std::string authority;
    // The compositor's socket, by its path; empty outside a Wayland session.
    std::string wayland;
};

// DISPLAY and XAUTHORITY of the process; absent when it has no DISPLAY or its environment
// cannot be read.
std::optional<ApplicationDisplay> applicationDisplayOf(
    pid_t pid, const std::filesystem::path& procRoot = "/proc");

// A process watcher that, whenever it starts watching the application, points the devices at
// the application's own display (`follow`): the user's service manager may not know it, and once
// the application is gone its environment can no longer be read.
class DisplayFollowingProcessWatcher final : public platform::ProcessWatcher {
  public:
    using Follow = std::function<void(const ApplicationDisplay& display)>;

    DisplayFollowingProcessWatcher(platform::ProcessWatcher& inner, Follow follow)
        : inner_(inner), follow_(std::move(follow)) {}

    bool isAlive(pid_t pid) override { return inner_.isAlive(pid); }
    bool runsProgram(pid_t pid, const std::string& name) override {
        return inner_.runsProgram(pid, name);
    }
    platform::Handle watchExit(pid_t pid, platform::Task onExit) override;

  private:
    platform::ProcessWatcher& inner_;
    Follow follow_;
};

}  // namespace olvane
