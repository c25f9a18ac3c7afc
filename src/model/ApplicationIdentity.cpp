#include "model/ApplicationIdentity.h"

#include <algorithm>

namespace olvane {

bool namesApplication(std::string_view storedId, std::string_view runningId) {
    if (storedId.empty() || runningId.empty()) {
        return false;
    }
    if (storedId == runningId) {
        return true;
    }
    const auto browser = browserWithBundleIdentifier(storedId);
    return browser && browserOfApplication(runningId) == browser;
}

std::vector<platform::RunningApplication> runningInstances(platform::Workspace& workspace,
                                                           BrowserType browser) {
    auto running = workspace.allRunningApplications();
    std::erase_if(running, [browser](const platform::RunningApplication& application) {
        return !application.bundleIdentifier ||
               browserOfApplication(*application.bundleIdentifier) != browser;
    });
    std::ranges::stable_sort(running, {}, [](const platform::RunningApplication& application) {
        return application.launchDate.value_or(0);
    });
    return running;
}

}  // namespace olvane
