#include "platform/linux/kernel/UnixSocketAddress.h"

#include <cstring>

namespace olvane::platform::os {

std::optional<sockaddr_un> unixSocketAddress(std::string_view path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

}  // namespace olvane::platform::os
