#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComposedText.h"
#include "platform/linux/compositor/CompanionReport.h"

namespace olvane::platform::os {

// The requests whose replies, asked at once in one batch, make the report of the windows.
inline constexpr const char* kHyprlandWindowsBatch = "[[BATCH]]j/clients;j/monitors;j/activewindow";

// The replies of a batch, in the order asked; nullopt when it holds another count of them.
std::optional<std::vector<std::string>> splitHyprlandBatch(std::string_view reply,
                                                           std::size_t count);

struct HyprlandWindows {
    // Every window, front to back as Hyprland draws them: on each monitor the special workspace
    // shown over the other, on a workspace the windows allowed over its full-screen one, that
    // one, then the others; without one, the pinned windows, the floating ones (the last raised
    // on top), the focused tiled one, the other tiled ones; then those of the workspaces out of
    // sight, not shown. A window is named by its address; none carries an X11 window (Hyprland
    // does not say it), and OlvaneMac's own effects' windows are left out. In front is the
    // window that has the keyboard, or, while one of OlvaneMac's effects' windows has it (a
    // delay's panel, for its buttons), the one that had it last.
    CompanionReport report;
    // OlvaneMac's effects' windows that a window they lie exactly over stands in front of:
    // Hyprland raises a floating window over every other when it gets the keyboard.
    std::vector<std::string> effectsBehindTheirWindow;
};

// The windows of a Hyprland session from its replies to j/clients, j/monitors and
// j/activewindow; nullopt with `error` said when they are not Hyprland's lists.
std::optional<HyprlandWindows> windowsOfHyprland(std::string_view clients,
                                                 std::string_view monitors, std::string_view active,
                                                 ComposedText& error);

// Hyprland's version as j/version says it ("0.56.2").
std::optional<std::string> hyprlandVersion(std::string_view reply);

// Whether j/status says Hyprland runs a Lua configuration, in which a dispatch is Lua; a
// Hyprland older than Lua configurations does not know the request.
bool hyprlandSpeaksLua(std::string_view statusReply);

// A window's address as Hyprland writes it ("0x5612ab34cd00"): nothing else goes into a dispatch.
bool isHyprlandAddress(std::string_view text);

// The dispatch that gives the window at `address` the focus, or closes it, in the language of
// Hyprland's configuration.
std::string hyprlandFocusDispatch(std::string_view address, bool lua);
std::string hyprlandCloseDispatch(std::string_view address, bool lua);
// The dispatch that puts the window at `address` above every other.
std::string hyprlandRaiseDispatch(std::string_view address, bool lua);

}  // namespace olvane::platform::os
