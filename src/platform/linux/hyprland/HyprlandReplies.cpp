#include "platform/linux/hyprland/HyprlandReplies.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "platform/Json.h"
#include "platform/OverlayWindow.h"

namespace olvane::platform::os {
namespace {

// Beyond any desktop.
constexpr double kMaxCoordinate = 1'000'000;
constexpr double kMaxScale = 16;
constexpr std::string_view kBatchDelimiter = "\n\n\n";

// Hyprland passes titles on as the programs give them, which may not be UTF-8: each byte that
// starts no valid sequence reads '?', so that one title does not cost the whole list.
std::string validUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                           ? 1
                                   : (lead >> 5) == 0x06 && lead >= 0xC2 ? 2
                                   : (lead >> 4) == 0x0E                 ? 3
                                   : (lead >> 3) == 0x1E && lead <= 0xF4 ? 4
                                                                         : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (whole && length == 3) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Neither an overlong form nor a surrogate.
            whole = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0);
        } else if (whole && length == 4) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            whole = !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
        }
        if (!whole) {
            valid.push_back('?');
            ++i;
            continue;
        }
        valid.append(text.substr(i, length));
        i += length;
    }
    return valid;
}

std::optional<double> coordinate(const Json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    return std::isfinite(number) && std::abs(number) <= kMaxCoordinate ? std::optional(number)
                                                                       : std::nullopt;
}

// "at": [x, y] or "size": [width, height].
std::optional<Point> pairMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array() || found->size() != 2) {
        return std::nullopt;
    }
    const auto first = coordinate((*found)[0]);
    const auto second = coordinate((*found)[1]);
    if (!first || !second) {
        return std::nullopt;
    }
    return Point{*first, *second};
}

std::optional<std::int64_t> wholeMember(const Json& object, const char* key) {
    const auto value = json::numberMember(object, key);
    if (!value || std::floor(*value) != *value || std::abs(*value) > 1e15) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

// "workspace": {"id": N, …}, as every window and monitor names one.
std::optional<std::int64_t> workspaceOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? wholeMember(*found, "id") : std::nullopt;
}

struct Monitor {
    std::int64_t workspace = 0;
    // 0 while no special workspace shows there.
    std::int64_t special = 0;
    double scale = 1;
};

std::map<std::int64_t, Monitor> monitorsOf(const Json& list) {
    std::map<std::int64_t, Monitor> monitors;
    for (const auto& entry : list) {
        const auto id = entry.is_object() ? wholeMember(entry, "id") : std::nullopt;
        if (!id) {
            continue;
        }
        Monitor monitor;
        monitor.workspace = workspaceOf(entry, "activeWorkspace").value_or(0);
        monitor.special = workspaceOf(entry, "specialWorkspace").value_or(0);
        const auto scale = json::numberMember(entry, "scale");
        monitor.scale = scale && *scale > 0 && *scale <= kMaxScale ? *scale : 1;
        monitors[*id] = monitor;
    }
    return monitors;
}

// Where a window stands in its monitor's drawing, front first.
enum class Layer { overFullScreen, fullScreen, pinned, floating, focusedTiled, tiled };

struct Listed {
    CompositorWindow window;
    // The workspace it is on, and whether that one shows.
    std::int64_t workspace = 0;
    bool special = false;
    bool inSight = false;
    bool floating = false;
    bool pinned = false;
    bool fullScreen = false;
    bool overFullScreen = false;
    // Its place in Hyprland's list, which is its stacking order, bottom first.
    std::size_t order = 0;
    // How many windows had the keyboard since it last had it; none when it never had.
    std::optional<std::int64_t> focusAge;
    Layer layer = Layer::tiled;
};

std::string classOf(const Json& window) {
    auto windowClass = json::stringMember(window, "class").value_or("");
    return windowClass.empty() ? json::stringMember(window, "initialClass").value_or("")
                               : windowClass;
}

// One of OlvaneMac's own effects' windows, which Hyprland lists with the others.
bool isEffectWindow(const Json& window) {
    return json::boolMember(window, "xwayland").value_or(false) &&
           classOf(window) == kUnmanagedOverlayClass;
}

// The window in front: the one that has the keyboard, or while an effect's window of OlvaneMac's
// has it (a delay's panel, for its buttons), the one that had it last.
std::optional<std::string> frontWindow(const Json& active, const std::vector<Listed>& listed) {
    if (!isEffectWindow(active)) {
        return json::stringMember(active, "address");
    }
    const Listed* latest = nullptr;
    for (const auto& window : listed) {
        if (window.focusAge && (!latest || *window.focusAge < *latest->focusAge)) {
            latest = &window;
        }
    }
    return latest ? std::optional(latest->window.id) : std::nullopt;
}

std::optional<Listed> listedWindow(const Json& entry,
                                   const std::map<std::int64_t, Monitor>& monitors) {
    const auto address = json::stringMember(entry, "address");
    const auto at = pairMember(entry, "at");
    const auto size = pairMember(entry, "size");
    const auto workspace = workspaceOf(entry, "workspace");
    if (!address || !isHyprlandAddress(*address) || !at || !size || !workspace || size->x < 0 ||
        size->y < 0 || !json::boolMember(entry, "mapped").value_or(true)) {
        return std::nullopt;
    }
    Listed listed;
    CompositorWindow& window = listed.window;
    window.id = *address;
    if (const auto pid = wholeMember(entry, "pid");
        pid && *pid > 0 && *pid <= std::numeric_limits<pid_t>::max()) {
        window.pid = static_cast<pid_t>(*pid);
    }
    window.names.windowClass = classOf(entry);
    window.client = {at->x, at->y, size->x, size->y};
    window.frame = window.client;
    const auto monitor = monitors.find(wholeMember(entry, "monitor").value_or(-1));
    if (monitor != monitors.end()) {
        window.pointScale = monitor->second.scale;
        listed.special = *workspace == monitor->second.special && *workspace != 0;
        listed.inSight = listed.special || *workspace == monitor->second.workspace;
    }
    listed.workspace = *workspace;
    window.shown = listed.inSight && !json::boolMember(entry, "hidden").value_or(false);
    listed.floating = json::boolMember(entry, "floating").value_or(false);
    listed.pinned = json::boolMember(entry, "pinned").value_or(false);
    listed.fullScreen = wholeMember(entry, "fullscreen").value_or(0) != 0;
    listed.overFullScreen = json::boolMember(entry, "allowedOverFullscreen").value_or(false);
    if (const auto age = wholeMember(entry, "focusHistoryID"); age && *age >= 0) {
        listed.focusAge = age;
    }
    return listed;
}

// Within a pixel or two: Hyprland rounds what Xwayland and it say of a place.
bool samePlace(const Rect& a, const Rect& b) {
    constexpr double kSlack = 2;
    return std::abs(a.x - b.x) <= kSlack && std::abs(a.y - b.y) <= kSlack &&
           std::abs(a.width - b.width) <= kSlack && std::abs(a.height - b.height) <= kSlack;
}

std::vector<std::string> behindTheirWindow(const std::vector<Listed>& effects,
                                           const std::vector<Listed>& windows) {
    std::vector<std::string> behind;
    for (const auto& effect : effects) {
        if (std::ranges::any_of(windows, [&](const Listed& window) {
                return window.order > effect.order && window.workspace == effect.workspace &&
                       samePlace(window.window.client, effect.window.client);
            })) {
            behind.push_back(effect.window.id);
        }
    }
    return behind;
}

Layer layerOf(const Listed& listed, bool workspaceHasFullScreen, bool focused) {
    if (workspaceHasFullScreen) {
        if (listed.fullScreen) {
            return Layer::fullScreen;
        }
        if (listed.floating && (listed.overFullScreen || listed.pinned)) {
            return Layer::overFullScreen;
        }
    }
    if (listed.floating) {
        return listed.pinned ? Layer::pinned : Layer::floating;
    }
    return focused ? Layer::focusedTiled : Layer::tiled;
}

}  // namespace

std::optional<std::vector<std::string>> splitHyprlandBatch(std::string_view reply,
                                                           std::size_t count) {
    std::vector<std::string> replies;
    for (;;) {
        const auto end = reply.find(kBatchDelimiter);
        replies.emplace_back(reply.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        reply.remove_prefix(end + kBatchDelimiter.size());
    }
    if (replies.size() != count) {
        return std::nullopt;
    }
    return replies;
}

std::optional<HyprlandWindows> windowsOfHyprland(std::string_view clients,
                                                 std::string_view monitors, std::string_view active,
                                                 ComposedText& error) {
    const auto windowList = json::parse(validUtf8(clients));
    const auto monitorList = json::parse(validUtf8(monitors));
    const auto focused = json::parse(validUtf8(active));
    if (!windowList || !windowList->is_array() || !monitorList || !monitorList->is_array() ||
        !focused || !focused->is_object()) {
        error = "les listes de Hyprland ne sont pas ses fenêtres, ses écrans et la fenêtre active";
        return std::nullopt;
    }
    if (windowList->size() > kMaxReportedWindows) {
        error = "Hyprland compte trop de fenêtres";
        return std::nullopt;
    }
    const auto screens = monitorsOf(*monitorList);
    std::vector<Listed> listed;
    std::vector<Listed> effects;
    for (const auto& entry : *windowList) {
        auto window = entry.is_object() ? listedWindow(entry, screens) : std::nullopt;
        if (!window) {
            continue;
        }
        window->order = listed.size() + effects.size();
        (isEffectWindow(entry) ? effects : listed).push_back(std::move(*window));
    }
    const auto focus = frontWindow(*focused, listed);
    std::set<std::int64_t> withFullScreen;
    for (const auto& window : listed) {
        if (window.fullScreen) {
            withFullScreen.insert(window.workspace);
        }
    }
    for (auto& window : listed) {
        window.layer =
            layerOf(window, withFullScreen.contains(window.workspace), window.window.id == focus);
    }
    // Front first: what shows before what does not, a special workspace over the other.
    std::ranges::sort(listed, [](const Listed& a, const Listed& b) {
        if (a.inSight != b.inSight) {
            return a.inSight;
        }
        if (a.special != b.special) {
            return a.special;
        }
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        return a.order > b.order;
    });
    HyprlandWindows windows;
    windows.effectsBehindTheirWindow = behindTheirWindow(effects, listed);
    CompanionReport& report = windows.report;
    for (auto& window : listed) {
        report.windows.push_back(std::move(window.window));
    }
    if (focus &&
        std::ranges::any_of(report.windows, [&](const auto& w) { return w.id == *focus; })) {
        report.focus = focus;
    }
    return windows;
}

std::optional<std::string> hyprlandVersion(std::string_view reply) {
    const auto version = json::parseObject(validUtf8(reply), 4);
    auto text = version ? json::stringMember(*version, "version") : std::nullopt;
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}

bool hyprlandSpeaksLua(std::string_view statusReply) {
    const auto status = json::parseObject(validUtf8(statusReply), 4);
    return status && json::stringMember(*status, "configProvider") == "lua";
}

bool isHyprlandAddress(std::string_view text) {
    return text.size() > 2 && text.size() <= 18 && text.starts_with("0x") &&
           std::all_of(text.begin() + 2, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string hyprlandFocusDispatch(std::string_view address, bool lua) {
    const std::string window(address);
    return lua ? "dispatch hl.dsp.focus({ window = \"address:" + window + "\" })"
               : "dispatch focuswindow address:" + window;
}

std::string hyprlandRaiseDispatch(std::string_view address, bool lua) {
    const std::string window(address);
    return lua ? "dispatch hl.dsp.window.alter_zorder({ mode = \"top\", window = \"address:" +
                     window + "\" })"
               : "dispatch alterzorder top,address:" + window;
}

std::string hyprlandCloseDispatch(std::string_view address, bool lua) {
    const std::string window(address);
    return lua ? "dispatch hl.dsp.window.close({ window = \"address:" + window + "\" })"
               : "dispatch closewindow address:" + window;
}

}  // namespace olvane::platform::os
