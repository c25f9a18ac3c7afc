#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <optional>
#include <string_view>

#include "platform/FileDescriptor.h"

namespace olvane::platform::os {

// The address of the Unix socket at `path`; nothing when the path does not fit in one.
std::optional<sockaddr_un> unixSocketAddress(std::string_view path);

// A stream connection to the socket at `path`, non-blocking and closed on exec; none when nothing
// listens there.
FileDescriptor connectUnixSocket(std::string_view path);

inline const sockaddr* asSockaddr(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

}  // namespace olvane::platform::os
