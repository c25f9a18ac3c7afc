#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileDescriptor.h"
#include "platform/Handle.h"
#include "platform/RunLoop.h"
#include "platform/Signal.h"
#include "platform/linux/sway/I3IpcMessage.h"

namespace olvane::platform::os {

// A connection to Sway's IPC socket on the run loop: requests answered in their order, and the
// events of what it subscribed to. Sway reads what it is sent at once: a write it would not take
// whole means it hangs, and ends the connection as a lost one does.
class SwayIpc {
  public:
    // The reply's payload; nullopt when the connection went first.
    using Reply = std::function<void(const std::optional<std::string>& payload)>;

    // Null when nothing answers on `socket`.
    static std::unique_ptr<SwayIpc> connect(RunLoop& loop, std::string_view socket);
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    bool open() const { return socket_.valid(); }
    void request(std::uint32_t type, std::string_view payload, Reply onReply);
    Handle observeEvents(std::function<void(const I3IpcMessage&)> observer) {
        return events_.connect(std::move(observer));
    }
    // Once, when the connection ends.
    Handle observeClosed(std::function<void()> observer) {
        return closed_.connect([observer] { observer(); });
    }

  private:
    SwayIpc(RunLoop& loop, FileDescriptor socket);
    void readable();
    void close();

    FileDescriptor socket_;
    I3IpcReader reader_;
    std::deque<Reply> waiting_;
    Signal<I3IpcMessage> events_;
    Signal<> closed_;
    Handle watch_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace olvane::platform::os
