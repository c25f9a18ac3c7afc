#include "support/DetachedWatchdog.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/FileIO.h"

namespace olvane::test {

std::optional<pid_t> detachedWatchdogOf(pid_t app) {
    const std::string wanted = std::string("--pid") + '\0' + std::to_string(app) + '\0';
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const auto cmdline = platform::readWholeFile(entry.path() / "cmdline").value_or("");
        const auto first = cmdline.find('\0');
        if (first != std::string::npos &&
            std::filesystem::path(cmdline.substr(0, first)).filename() == "OlvaneWatchdog" &&
            cmdline.substr(first + 1) == wanted) {
            return std::atoi(entry.path().filename().c_str());
        }
    }
    return std::nullopt;
}

}  // namespace olvane::test
