#include "platform/linux/wayland/WaylandConnection.h"

#include <wayland-client.h>

#include <algorithm>

namespace olvane::platform::os {

std::unique_ptr<WaylandConnection> WaylandConnection::open(RunLoop& loop) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(loop, display));
    if (!connection->listGlobals()) {
        return nullptr;
    }
    return connection;
}

WaylandConnection::WaylandConnection(RunLoop& loop, wl_display* display)
    : loop_(loop), display_(display) {}

WaylandConnection::~WaylandConnection() {
    watch_.cancel();
    if (registry_) {
        wl_registry_destroy(registry_);
    }
    wl_display_disconnect(display_);
}

bool WaylandConnection::listGlobals() {
    static const wl_registry_listener listener = {announced, withdrawn};
    registry_ = wl_display_get_registry(display_);
    if (!registry_ || wl_registry_add_listener(registry_, &listener, this) != 0 ||
        wl_display_roundtrip(display_) < 0) {
        return false;
    }
    watch_ = loop_.watchReadable(wl_display_get_fd(display_), [this] { readable(); });
    return true;
}

void WaylandConnection::announced(void* data, wl_registry*, std::uint32_t name,
                                  const char* interface, std::uint32_t version) {
    static_cast<WaylandConnection*>(data)->globals_.push_back({name, interface, version});
}

void WaylandConnection::withdrawn(void* data, wl_registry*, std::uint32_t name) {
    std::erase_if(static_cast<WaylandConnection*>(data)->globals_,
                  [name](const Global& global) { return global.name == name; });
}

std::optional<WaylandConnection::Global> WaylandConnection::global(
    const std::string& interface) const {
    const auto found = std::ranges::find(globals_, interface, &Global::interface);
    return found == globals_.end() ? std::nullopt : std::optional(*found);
}

void* WaylandConnection::bind(const wl_interface& interface, std::uint32_t version) {
    const auto offered = global(interface.name);
    if (!offered) {
        return nullptr;
    }
    void* bound =
        wl_registry_bind(registry_, offered->name, &interface, std::min(version, offered->version));
    flush();
    return bound;
}

void WaylandConnection::flush() {
    (void)wl_display_flush(display_);
}

// A connection the compositor closed reads no more: its proxies stay, silent.
void WaylandConnection::readable() {
    if (wl_display_dispatch(display_) < 0) {
        watch_.cancel();
    }
    flush();
}

}  // namespace olvane::platform::os
