#pragma once

#include <span>
#include <string>

#include "platform/linux/compositor/GnomeShellExtension.h"

namespace olvane {

// What the user is told of GNOME Shell's extension in `state`, empty when there is nothing for
// them to do. `declaredShells`: the Shells' major versions the extension declares, oldest first.
std::string gnomeExtensionAdvice(const platform::os::GnomeExtensionState& state,
                                 std::span<const int> declaredShells);

}  // namespace olvane
