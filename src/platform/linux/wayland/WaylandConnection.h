#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/RunLoop.h"
#include "platform/Signal.h"

struct wl_display;
struct wl_registry;
struct wl_interface;

namespace olvane::platform::os {

// A Wayland connection of OlvaneMac's own (its windows go through Xwayland), on the run loop:
// for what the compositor offers every client through its globals. Its events are read and
// handled as they come; what is asked goes out at once.
class WaylandConnection {
  public:
    struct Global {
        std::uint32_t name = 0;
        std::string interface;
        std::uint32_t version = 0;
    };

    // Null without a compositor at `display` (a socket's name in $XDG_RUNTIME_DIR, or its path;
    // WAYLAND_DISPLAY's when empty), or one that does not answer.
    static std::unique_ptr<WaylandConnection> open(RunLoop& loop, const std::string& display = {});
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    // What the compositor offers now.
    std::optional<Global> global(const std::string& interface) const;
    const std::vector<Global>& globals() const { return globals_; }
    // At each global the compositor offers from now on, or withdraws (`offered` false).
    Handle observeGlobals(std::function<void(const Global& global, bool offered)> observer) {
        return globalsChanged_.connect(std::move(observer));
    }
    // The global bound at `version` at most, asked with the next flush; null when it is not
    // offered.
    void* bind(const wl_interface& interface, std::uint32_t version);
    // That very global (one of several outputs, say), bound at `version` at most.
    void* bind(const Global& global, const wl_interface& interface, std::uint32_t version);
    // Sends what was asked.
    void flush();
    // Sends what was asked and handles what the compositor answered to it; false once the
    // connection is lost.
    bool roundtrip();
    // Until the compositor closes the connection, or ends it for a fault of ours.
    bool alive() const;
    // The socket, for the crash handlers, which may only end the connection.
    int socket() const;

  private:
    WaylandConnection(RunLoop& loop, wl_display* display);
    bool listGlobals();
    void readable();

    static void announced(void* data, wl_registry* registry, std::uint32_t name,
                          const char* interface, std::uint32_t version);
    static void withdrawn(void* data, wl_registry* registry, std::uint32_t name);

    RunLoop& loop_;
    wl_display* display_;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
    Signal<Global, bool> globalsChanged_;
    Handle watch_;
};

}  // namespace olvane::platform::os
