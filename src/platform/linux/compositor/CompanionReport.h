#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComposedText.h"
#include "platform/Geometry.h"
#include "platform/linux/kernel/WindowApplications.h"

namespace olvane::platform::os {

// One top-level window as the compositor's companion reports it.
struct CompositorWindow {
    // The companion's own name of the window, stable while it lives.
    std::string id;
    // The X11 window of an Xwayland window; 0 for a native Wayland one.
    std::uint32_t x11 = 0;
    std::optional<pid_t> pid;
    WindowNames names;
    // As EWMH names the window types ("NORMAL", "DOCK"…).
    std::string type = "NORMAL";
    bool keptAbove = false;
    // The client area, in the compositor's global logical pixels, and what the window covers
    // (with the frame the compositor draws; the client area when not told).
    Rect client;
    Rect frame;
    // The compositor's pixels to one of the user's points where the window is.
    double pointScale = 1;
    bool shown = true;

    bool operator==(const CompositorWindow&) const = default;
};

// Every top-level window, front to back, and the focused one.
struct CompanionReport {
    std::vector<CompositorWindow> windows;
    std::optional<std::string> focus;
    // Xwayland's pixels per pixel of the compositor, as the compositor converts them; nullopt
    // when it did not say.
    std::optional<double> xwaylandScale;

    bool operator==(const CompanionReport&) const = default;
};

// Reports larger than this are refused whole: a session has a few hundred windows at most.
inline constexpr std::size_t kMaxReportedWindows = 4096;

// The report of `text`; nullopt with `error` said when it is not one. A window whose own
// members are wrong is left out, so that the rest still serves.
std::optional<CompanionReport> parseCompanionReport(std::string_view text, ComposedText& error);

// The pointer of a "Pointer" call.
std::optional<Point> parseCompanionPointer(std::string_view text);

// Where OlvaneMac's icon stands in the compositor's own bar, and whether the user activated it.
struct CompanionIcon {
    Rect area;
    bool activated = false;
};
// The icon of an "Icon" call.
std::optional<CompanionIcon> parseCompanionIcon(std::string_view text);

// A press of a mouse button outside OlvaneMac's windows and icon.
struct CompanionPress {
    Point at;
    // 1: the first button, 3: the third.
    int button = 1;
};
// The press of a "Pressed" call.
std::optional<CompanionPress> parseCompanionPress(std::string_view text);

// What the companion failed to do: an error of its own it caught.
struct CompanionFailure {
    // A request's kind ("fog"…), else the companion's own task ("report"…).
    std::string what;
    bool request = false;
    std::string error;
    // Where it was thrown; empty when unknown.
    std::string at;
};
// The failure of a "Failed" call; its texts cut to kMaxFailureText bytes, whole characters.
inline constexpr std::size_t kMaxFailureText = 1000;
std::optional<CompanionFailure> parseCompanionFailure(std::string_view text);

}  // namespace olvane::platform::os
