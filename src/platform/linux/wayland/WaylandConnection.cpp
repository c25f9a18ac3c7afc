#include "platform/linux/wayland/WaylandConnection.h"

#include <wayland-client.h>

#include <algorithm>

namespace olvane::platform::os {

std::unique_ptr<WaylandConnection> WaylandConnection::open(RunLoop& loop,
                                                           const std::string& display) {
    wl_display* connected = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (!connected) {
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(loop, connected));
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
    auto& connection = *static_cast<WaylandConnection*>(data);
    const Global global{name, interface, version};
    connection.globals_.push_back(global);
    connection.globalsChanged_.emit(global, true);
}

void WaylandConnection::withdrawn(void* data, wl_registry*, std::uint32_t name) {
    auto& connection = *static_cast<WaylandConnection*>(data);
    const auto found = std::ranges::find(connection.globals_, name, &Global::name);
    if (found == connection.globals_.end()) {
        return;
    }
    const Global global = *found;
    connection.globals_.erase(found);
    connection.globalsChanged_.emit(global, false);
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
    return bind(*offered, interface, version);
}

void* WaylandConnection::bind(const Global& global, const wl_interface& interface,
                              std::uint32_t version) {
    return wl_registry_bind(registry_, global.name, &interface, std::min(version, global.version));
}

void WaylandConnection::flush() {
    (void)wl_display_flush(display_);
}

bool WaylandConnection::roundtrip() {
    return wl_display_roundtrip(display_) >= 0;
}

bool WaylandConnection::alive() const {
    return wl_display_get_error(display_) == 0;
}

int WaylandConnection::socket() const {
    return wl_display_get_fd(display_);
}

// A connection the compositor closed reads no more: its proxies stay, silent.
void WaylandConnection::readable() {
    if (wl_display_dispatch(display_) < 0) {
        watch_.cancel();
    }
    flush();
}

}  // namespace olvane::platform::os
