#include "platform/linux/sway/SwayIpc.h"

#include <sys/socket.h>

#include <cerrno>

#include "platform/linux/kernel/UnixSocketAddress.h"

namespace olvane::platform::os {

std::unique_ptr<SwayIpc> SwayIpc::connect(RunLoop& loop, std::string_view socket) {
    auto fd = connectUnixSocket(socket);
    if (!fd.valid()) {
        return nullptr;
    }
    return std::unique_ptr<SwayIpc>(new SwayIpc(loop, std::move(fd)));
}

SwayIpc::SwayIpc(RunLoop& loop, FileDescriptor socket) : socket_(std::move(socket)) {
    watch_ = loop.watchReadable(socket_.get(), [this] { readable(); });
}

SwayIpc::~SwayIpc() {
    *alive_ = false;
}

void SwayIpc::request(std::uint32_t type, std::string_view payload, Reply onReply) {
    if (!open()) {
        onReply(std::nullopt);
        return;
    }
    const auto bytes = I3IpcMessage::encode(type, payload);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto written =
            ::send(socket_.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            onReply(std::nullopt);
            close();
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
    waiting_.push_back(std::move(onReply));
}

void SwayIpc::readable() {
    char chunk[65536];
    bool ended = false;
    for (;;) {
        const auto got = ::recv(socket_.get(), chunk, sizeof chunk, 0);
        if (got > 0) {
            reader_.add({chunk, static_cast<std::size_t>(got)});
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The end of the connection, or an error: what came before it still counts.
        ended = !(got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        break;
    }
    const std::weak_ptr<bool> alive = alive_;
    while (auto message = reader_.next()) {
        if (message->isEvent()) {
            events_.emit(*message);
        } else if (!waiting_.empty()) {
            auto reply = std::move(waiting_.front());
            waiting_.pop_front();
            reply(message->payload);
        }
        if (alive.expired() || !open()) {
            return;
        }
    }
    if (ended || reader_.failed()) {
        close();
    }
}

void SwayIpc::close() {
    if (!open()) {
        return;
    }
    watch_.cancel();
    socket_.reset();
    auto waiting = std::move(waiting_);
    waiting_.clear();
    const std::weak_ptr<bool> alive = alive_;
    for (auto& reply : waiting) {
        reply(std::nullopt);
        if (alive.expired()) {
            return;
        }
    }
    closed_.emit();
}

}  // namespace olvane::platform::os
