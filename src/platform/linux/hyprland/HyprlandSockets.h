#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace olvane::platform::os {

// Where a Hyprland session's two sockets lie, in the folder its instance signature names under
// $XDG_RUNTIME_DIR/hypr: one answers a request a connection, the other tells events.
struct HyprlandSockets {
    std::string requests;
    std::string events;

    // Those of the session OlvaneMac runs in; nothing outside a Hyprland session.
    static std::optional<HyprlandSockets> ofSession();
    // Nothing for a signature that names no folder of its own.
    static std::optional<HyprlandSockets> in(const std::filesystem::path& runtimeFolder,
                                             std::string_view signature);
};

}  // namespace olvane::platform::os
