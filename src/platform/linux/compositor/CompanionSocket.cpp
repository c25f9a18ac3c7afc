#include "platform/linux/compositor/CompanionSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>

#include "platform/Paths.h"
#include "platform/linux/kernel/UnixSocketAddress.h"

namespace olvane::platform::os {
namespace {

using namespace std::chrono_literals;

// How soon a socket let go is taken, or one taken from under OlvaneMac is noticed.
constexpr auto kCheck = 2s;

// Whether a program listens there now.
bool answered(const sockaddr_un& address) {
    FileDescriptor probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return probe.valid() && ::connect(probe.get(), asSockaddr(address), sizeof address) == 0;
}

}  // namespace

CompanionSocket::CompanionSocket(RunLoop& loop, std::filesystem::path path, PeerHandler onPeer)
    : loop_(loop), path_(std::move(path)), onPeer_(std::move(onPeer)) {
    listen();
    check_ = loop_.every(kCheck, [this] {
        if (!stillOurs()) {
            listen();
        }
    });
}

CompanionSocket::~CompanionSocket() {
    readable_.cancel();
    if (stillOurs()) {
        ::unlink(path_.c_str());
    }
}

void CompanionSocket::listen() {
    readable_.cancel();
    listener_.reset();
    if (!bindAnew()) {
        listener_.reset();
        if (!std::exchange(wasHeld_, true)) {
            held_.emit();
        }
        return;
    }
    wasHeld_ = false;
    readable_ = loop_.watchReadable(listener_.get(), [this] { accept(); });
}

bool CompanionSocket::bindAnew() {
    const auto address = unixSocketAddress(path_.native());
    if (!ensurePrivateFolder(path_.parent_path()).ok() || !address) {
        return false;
    }
    // What no program listens on is a former run's.
    if (answered(*address)) {
        return false;
    }
    ::unlink(path_.c_str());
    listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    struct stat status {};
    if (!listener_.valid() || ::bind(listener_.get(), asSockaddr(*address), sizeof *address) != 0 ||
        ::chmod(path_.c_str(), 0600) != 0 || ::listen(listener_.get(), 4) != 0 ||
        ::stat(path_.c_str(), &status) != 0) {
        return false;
    }
    inode_ = status.st_ino;
    return true;
}

bool CompanionSocket::stillOurs() const {
    struct stat status {};
    return listener_.valid() && ::stat(path_.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_ino == inode_;
}

void CompanionSocket::accept() {
    int fd = -1;
    while ((fd = ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        FileDescriptor connection(fd);
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            peer.uid == ::getuid()) {
            onPeer_(std::move(connection), peer.pid);
        }
    }
}

}  // namespace olvane::platform::os
