#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ComposedText.h"
#include "platform/linux/compositor/CompanionReport.h"

namespace olvane::platform::os {

// Every window of Sway's layout tree (its reply to get_tree), front to back as Sway draws them:
// on each output's visible workspace the full-screen window, the floating ones (the last floated
// on top), the tiled ones; then those of the workspaces out of sight, not shown. A window is
// named by its container's id; an Xwayland one carries its X11 window. Nullopt with `error` said
// when the text is no tree.
std::optional<CompanionReport> reportOfSwayTree(std::string_view tree, ComposedText& error);

// Sway's version as it says it ("1.7", "1.10.1"), from its reply to get_version.
std::optional<std::string> swayVersion(std::string_view reply);

}  // namespace olvane::platform::os
