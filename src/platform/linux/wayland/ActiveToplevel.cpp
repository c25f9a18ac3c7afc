#include "platform/linux/wayland/ActiveToplevel.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace olvane::platform::os {
namespace {

// What the handles tell, each to the toplevel it belongs to.
void titled(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void entered(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void left(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void parented(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

}  // namespace

std::unique_ptr<ActiveToplevel> ActiveToplevel::create(WaylandConnection& connection) {
    // Version 3 says nothing more of what is in front.
    auto* manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        connection.bind(zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (!manager) {
        return nullptr;
    }
    return std::unique_ptr<ActiveToplevel>(new ActiveToplevel(connection, manager));
}

ActiveToplevel::ActiveToplevel(WaylandConnection& connection,
                               zwlr_foreign_toplevel_manager_v1* manager)
    : connection_(connection), manager_(manager) {
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        [](void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
            static_cast<ActiveToplevel*>(data)->added(handle);
        },
        [](void*, zwlr_foreign_toplevel_manager_v1*) {}};
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
    connection_.flush();
}

ActiveToplevel::~ActiveToplevel() {
    for (const auto& [handle, toplevel] : toplevels_) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }
    zwlr_foreign_toplevel_manager_v1_stop(manager_);
    zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    connection_.flush();
}

void ActiveToplevel::added(zwlr_foreign_toplevel_handle_v1* handle) {
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {
        titled,
        [](void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
            static_cast<Toplevel*>(data)->pendingAppId = appId ? appId : "";
        },
        entered,
        left,
        [](void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
            const auto* first = static_cast<const std::uint32_t*>(states->data);
            const auto* last = first + states->size / sizeof(std::uint32_t);
            static_cast<Toplevel*>(data)->pendingActivated =
                std::find(first, last, ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) != last;
        },
        [](void* data, zwlr_foreign_toplevel_handle_v1*) {
            auto& toplevel = *static_cast<Toplevel*>(data);
            toplevel.appId = toplevel.pendingAppId;
            toplevel.activated = toplevel.pendingActivated;
            toplevel.owner->recount();
        },
        [](void* data, zwlr_foreign_toplevel_handle_v1*) {
            auto& toplevel = *static_cast<Toplevel*>(data);
            toplevel.owner->closed(toplevel);
        },
        parented};
    auto toplevel = std::make_unique<Toplevel>();
    toplevel->owner = this;
    toplevel->handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, toplevel.get());
    toplevels_[handle] = std::move(toplevel);
}

void ActiveToplevel::closed(Toplevel& toplevel) {
    auto* handle = toplevel.handle;
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    toplevels_.erase(handle);
    recount();
}

void ActiveToplevel::recount() {
    std::optional<std::string> active;
    for (const auto& [handle, toplevel] : toplevels_) {
        if (toplevel->activated) {
            active = toplevel->appId;
        }
    }
    if (active != active_) {
        active_ = std::move(active);
        changed_.emit(active_);
    }
}

}  // namespace olvane::platform::os
