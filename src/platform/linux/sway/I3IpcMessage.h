#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olvane::platform::os {

// One message of Sway's IPC (i3's framing): "i3-ipc", the payload's length and the message's
// type, each a 32-bit number in the machine's own byte order, then the payload (JSON).
struct I3IpcMessage {
    // Requests and their replies.
    static constexpr std::uint32_t kRunCommand = 0;
    static constexpr std::uint32_t kSubscribe = 2;
    static constexpr std::uint32_t kGetTree = 4;
    static constexpr std::uint32_t kGetVersion = 7;
    // Events carry the high bit, then the kind of event.
    static constexpr std::uint32_t kEventBit = 0x80000000u;
    static constexpr std::uint32_t kWorkspaceEvent = kEventBit | 0;
    static constexpr std::uint32_t kWindowEvent = kEventBit | 3;
    static constexpr std::uint32_t kShutdownEvent = kEventBit | 6;
    // Far beyond the tree of any session: a larger message is no message of Sway's.
    static constexpr std::size_t kMaxPayload = 64 * 1024 * 1024;

    std::uint32_t type = 0;
    std::string payload;

    bool isEvent() const { return (type & kEventBit) != 0; }

    // The message's bytes on the socket.
    static std::string encode(std::uint32_t type, std::string_view payload);
};

// Cuts the bytes read from the socket into messages, whatever pieces they come in.
class I3IpcReader {
  public:
    void add(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole message, if one has come; nullopt as well once the bytes are no message
    // (failed() then).
    std::optional<I3IpcMessage> next();
    bool failed() const { return failed_; }

  private:
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace olvane::platform::os
