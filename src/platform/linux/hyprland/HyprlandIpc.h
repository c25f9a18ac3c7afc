#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/FileDescriptor.h"
#include "platform/Handle.h"
#include "platform/RunLoop.h"
#include "platform/Signal.h"
#include "platform/linux/hyprland/HyprlandEvents.h"
#include "platform/linux/hyprland/HyprlandSockets.h"

namespace olvane::platform::os {

// Hyprland's IPC on the run loop: its events, on a connection kept open, and requests, each on a
// connection of its own, which Hyprland answers once and closes. Hyprland waits for the request
// of a connection it took before it does anything else, so it is sent with the connection.
class HyprlandIpc {
  public:
    // The reply; nullopt when nothing answered, or no whole reply came in time.
    using Reply = std::function<void(const std::optional<std::string>& reply)>;

    // Far beyond what any session tells.
    static constexpr std::size_t kMaxReply = 64 * 1024 * 1024;
    static constexpr Duration kReplyLimit = std::chrono::seconds(10);

    // Null when nothing answers on the event socket.
    static std::unique_ptr<HyprlandIpc> connect(RunLoop& loop, const HyprlandSockets& sockets);
    ~HyprlandIpc();
    HyprlandIpc(const HyprlandIpc&) = delete;
    HyprlandIpc& operator=(const HyprlandIpc&) = delete;

    bool open() const { return events_.valid(); }
    void request(const std::string& text, Reply onReply);
    Handle observeEvents(std::function<void(const HyprlandEvent&)> observer) {
        return eventTold_.connect(std::move(observer));
    }
    // Once, when the event socket closes.
    Handle observeClosed(std::function<void()> observer) {
        return closed_.connect([observer] { observer(); });
    }

  private:
    struct Pending {
        FileDescriptor socket;
        std::string reply;
        Reply onReply;
        Handle watch;
        Handle limit;
    };

    HyprlandIpc(RunLoop& loop, std::string requests, FileDescriptor events);
    void eventsReadable();
    void replyReadable(std::uint64_t id);
    void finish(std::uint64_t id, bool whole);

    RunLoop& loop_;
    std::string requestSocket_;
    FileDescriptor events_;
    HyprlandEventReader reader_;
    std::map<std::uint64_t, Pending> pending_;
    std::uint64_t nextId_ = 1;
    Signal<HyprlandEvent> eventTold_;
    Signal<> closed_;
    Handle eventsWatch_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace olvane::platform::os
