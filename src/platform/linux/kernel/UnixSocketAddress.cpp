#include "platform/linux/kernel/UnixSocketAddress.h"

#include <fcntl.h>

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

FileDescriptor connectUnixSocket(std::string_view path) {
    const auto address = unixSocketAddress(path);
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!address || !fd.valid() ||
        ::connect(fd.get(), asSockaddr(*address), sizeof *address) != 0) {
        return {};
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        return {};
    }
    return fd;
}

}  // namespace olvane::platform::os
