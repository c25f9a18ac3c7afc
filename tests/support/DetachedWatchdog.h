#pragma once

#include <sys/types.h>

#include <optional>

namespace olvane::test {

// The OlvaneWatchdog that guards `app` alone, as the application starts it without systemd.
std::optional<pid_t> detachedWatchdogOf(pid_t app);

}  // namespace olvane::test
