#include "platform/linux/kernel/WindowApplications.h"

#include "platform/ApplicationAliases.h"

namespace olvane::platform::os {

WindowApplications::WindowApplications(std::vector<std::filesystem::path> applicationFolders,
                                       std::filesystem::path procRoot)
    : proc_(std::move(procRoot)), desktopEntries_(std::move(applicationFolders)) {}

RunningApplication WindowApplications::describe(pid_t pid, const WindowNames& names) {
    RunningApplication application;
    application.processIdentifier = pid;
    application.launchDate = proc_.launchDate(pid);
    const auto executable = proc_.executableName(pid);
    application.bundleIdentifier = applicationId(pid, names, executable);
    if (!names.name.empty()) {
        application.localizedName = names.name;
    } else {
        application.localizedName =
            names.windowClass.empty() ? executable : std::optional(names.windowClass);
    }
    return application;
}

// The ID the application picker lists for the program, whichever view named its window: an entry
// wins whatever named it; the alias table and the bare names serve programs without one.
std::optional<std::string> WindowApplications::applicationId(
    pid_t pid, const WindowNames& names, const std::optional<std::string>& executable) {
    auto id = desktopEntries_.entryNamed(names.gtkApplicationId);
    if (!id) {
        id = proc_.flatpakId(pid);
    }
    if (!id) {
        id = desktopEntries_.entryNamed(names.desktopId);
    }
    if (!id) {
        id = desktopEntries_.applicationId(names.windowClass, names.instance);
    }
    for (const auto& name :
         {names.desktopId, names.windowClass, names.instance, executable.value_or(std::string())}) {
        if (id) {
            break;
        }
        if (const auto alias = applicationIdForAlias(name)) {
            id = std::string(*alias);
        }
    }
    // Without an entry, the names as their program wrote them: KWin 5 lowercases the class.
    for (const auto& name : {names.desktopId, names.gtkApplicationId, names.windowClass,
                             executable.value_or(std::string())}) {
        if (!id && !name.empty()) {
            id = name;
        }
    }
    return id;
}

}  // namespace olvane::platform::os
