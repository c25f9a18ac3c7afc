#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Handle.h"
#include "platform/Signal.h"
#include "platform/linux/wayland/WaylandConnection.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace olvane::platform::os {

// The application ID of the window the compositor has active (Wayland's app_id; an Xwayland
// window's class), as the compositors built on wlroots tell every client of theirs
// (wlr-foreign-toplevel-management: Sway, Hyprland, labwc, Wayfire, niri…). Neither its process
// nor its place: it names what is in front, nothing more.
class ActiveToplevel {
  public:
    // Null where the compositor does not offer it.
    static std::unique_ptr<ActiveToplevel> create(WaylandConnection& connection);
    ~ActiveToplevel();
    ActiveToplevel(const ActiveToplevel&) = delete;
    ActiveToplevel& operator=(const ActiveToplevel&) = delete;

    // Nothing while no window is active.
    const std::optional<std::string>& appId() const { return active_; }
    // At each change of the active window's application ID.
    Handle observe(std::function<void(const std::optional<std::string>&)> observer) {
        return changed_.connect(std::move(observer));
    }

  private:
    struct Toplevel {
        ActiveToplevel* owner = nullptr;
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        std::string appId;
        bool activated = false;
        // As told since the last "done".
        std::string pendingAppId;
        bool pendingActivated = false;
    };

    ActiveToplevel(WaylandConnection& connection, zwlr_foreign_toplevel_manager_v1* manager);
    void added(zwlr_foreign_toplevel_handle_v1* handle);
    void closed(Toplevel& toplevel);
    void recount();

    WaylandConnection& connection_;
    zwlr_foreign_toplevel_manager_v1* manager_;
    std::map<zwlr_foreign_toplevel_handle_v1*, std::unique_ptr<Toplevel>> toplevels_;
    std::optional<std::string> active_;
    Signal<std::optional<std::string>> changed_;
};

}  // namespace olvane::platform::os
