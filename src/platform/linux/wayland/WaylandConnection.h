#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/RunLoop.h"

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

    // Null without a compositor at WAYLAND_DISPLAY, or one that does not answer.
    static std::unique_ptr<WaylandConnection> open(RunLoop& loop);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    // What the compositor offered when the connection opened.
    std::optional<Global> global(const std::string& interface) const;
    // The global bound at `version` at most; null when it is not offered.
    void* bind(const wl_interface& interface, std::uint32_t version);
    // Sends what was asked.
    void flush();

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
    Handle watch_;
};

}  // namespace olvane::platform::os
