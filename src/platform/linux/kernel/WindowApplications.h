#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunningApplication.h"
#include "platform/WindowClassApplications.h"
#include "platform/linux/kernel/ProcessInfo.h"

namespace olvane::platform::os {

// What a window says of the program behind it; each empty when it says nothing.
struct WindowNames {
    // GTK's application ID (_GTK_APPLICATION_ID on X11).
    std::string gtkApplicationId;
    // WM_CLASS's class, or a Wayland window's app_id.
    std::string windowClass;
    // WM_CLASS's instance.
    std::string instance;
    // The desktop-file ID the desktop shell filed the window under, when it found one.
    std::string desktopId;
    // The application's name as the desktop shell shows it.
    std::string name;

    bool operator==(const WindowNames&) const = default;
};

// The application of a window's process, named as the application picker names it: the entry
// its GTK application ID names, its Flatpak's ID, the entry the desktop shell filed it under, the
// entry matching its class or instance; without an entry, a name the alias table knows, else
// the compositor's ID, the GTK ID, the class or the executable. Every view of a window (X11, a
// compositor's) goes through here.
class WindowApplications {
  public:
    explicit WindowApplications(std::vector<std::filesystem::path> applicationFolders,
                                std::filesystem::path procRoot = "/proc");

    RunningApplication describe(pid_t pid, const WindowNames& names);

  private:
    std::optional<std::string> applicationId(pid_t pid, const WindowNames& names,
                                             const std::optional<std::string>& executable);

    ProcessInfo proc_;
    WindowClassApplications desktopEntries_;
};

}  // namespace olvane::platform::os
