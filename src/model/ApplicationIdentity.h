#pragma once

#include <string_view>
#include <vector>

#include "model/BrowserType.h"
#include "platform/RunningApplication.h"
#include "platform/Workspace.h"

namespace olvane {

// Whether an application ID the settings hold (a target, an allowed application: what the
// application picker listed) names the running application `runningId`. A browser's own
// identifier, which earlier versions gave every copy of that browser, still names each of them.
bool namesApplication(std::string_view storedId, std::string_view runningId);

// The running instances of a browser, whatever each is installed as, the earliest launched first.
std::vector<platform::RunningApplication> runningInstances(platform::Workspace& workspace,
                                                           BrowserType browser);

}  // namespace olvane
