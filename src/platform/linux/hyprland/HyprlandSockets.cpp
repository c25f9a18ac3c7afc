#include "platform/linux/hyprland/HyprlandSockets.h"

#include <cstdlib>

namespace olvane::platform::os {

std::optional<HyprlandSockets> HyprlandSockets::ofSession() {
    const char* signature = std::getenv("HYPRLAND_INSTANCE_SIGNATURE");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!signature || !runtime || *runtime != '/') {
        return std::nullopt;
    }
    return in(runtime, signature);
}

std::optional<HyprlandSockets> HyprlandSockets::in(const std::filesystem::path& runtimeFolder,
                                                   std::string_view signature) {
    if (signature.empty() || signature == "." || signature == ".." ||
        signature.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return std::nullopt;
    }
    const auto folder = runtimeFolder / "hypr" / signature;
    return HyprlandSockets{(folder / ".socket.sock").string(), (folder / ".socket2.sock").string()};
}

}  // namespace olvane::platform::os
