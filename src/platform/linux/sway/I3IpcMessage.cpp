#include "platform/linux/sway/I3IpcMessage.h"

#include <cstring>

namespace olvane::platform::os {
namespace {

constexpr std::string_view kMagic = "i3-ipc";
constexpr std::size_t kHeaderSize = kMagic.size() + 2 * sizeof(std::uint32_t);

void appendNumber(std::string& bytes, std::uint32_t number) {
    char raw[sizeof number];
    std::memcpy(raw, &number, sizeof number);
    bytes.append(raw, sizeof number);
}

std::uint32_t numberAt(const std::string& bytes, std::size_t at) {
    std::uint32_t number = 0;
    std::memcpy(&number, bytes.data() + at, sizeof number);
    return number;
}

}  // namespace

std::string I3IpcMessage::encode(std::uint32_t type, std::string_view payload) {
    std::string bytes(kMagic);
    appendNumber(bytes, static_cast<std::uint32_t>(payload.size()));
    appendNumber(bytes, type);
    bytes.append(payload);
    return bytes;
}

std::optional<I3IpcMessage> I3IpcReader::next() {
    if (failed_ || buffer_.size() < kHeaderSize) {
        return std::nullopt;
    }
    const std::uint32_t length = numberAt(buffer_, kMagic.size());
    if (buffer_.compare(0, kMagic.size(), kMagic) != 0 || length > I3IpcMessage::kMaxPayload) {
        failed_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < kHeaderSize + length) {
        return std::nullopt;
    }
    I3IpcMessage message{numberAt(buffer_, kMagic.size() + sizeof length),
                         buffer_.substr(kHeaderSize, length)};
    buffer_.erase(0, kHeaderSize + length);
    return message;
}

}  // namespace olvane::platform::os
