#include "platform/linux/hyprland/HyprlandIpc.h"

#include <sys/socket.h>

#include <cerrno>

#include "platform/linux/kernel/UnixSocketAddress.h"

namespace olvane::platform::os {
namespace {

enum class Drained { more, ended, failed };

// Reads what `fd` holds now into `into`; `ended` once the peer closed.
Drained drain(int fd, std::string& into, std::size_t limit) {
    char chunk[65536];
    for (;;) {
        const auto got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            into.append(chunk, static_cast<std::size_t>(got));
            if (into.size() > limit) {
                return Drained::failed;
            }
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Drained::more;
        }
        return got == 0 ? Drained::ended : Drained::failed;
    }
}

bool sendWhole(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const auto written = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::unique_ptr<HyprlandIpc> HyprlandIpc::connect(RunLoop& loop, const HyprlandSockets& sockets) {
    auto events = connectUnixSocket(sockets.events);
    if (!events.valid()) {
        return nullptr;
    }
    return std::unique_ptr<HyprlandIpc>(new HyprlandIpc(loop, sockets.requests, std::move(events)));
}

HyprlandIpc::HyprlandIpc(RunLoop& loop, std::string requests, FileDescriptor events)
    : loop_(loop), requestSocket_(std::move(requests)), events_(std::move(events)) {
    eventsWatch_ = loop_.watchReadable(events_.get(), [this] { eventsReadable(); });
}

HyprlandIpc::~HyprlandIpc() {
    *alive_ = false;
}

void HyprlandIpc::request(const std::string& text, Reply onReply) {
    auto socket = connectUnixSocket(requestSocket_);
    if (!socket.valid() || !sendWhole(socket.get(), text)) {
        onReply(std::nullopt);
        return;
    }
    const auto id = nextId_++;
    Pending& pending = pending_[id];
    pending.socket = std::move(socket);
    pending.onReply = std::move(onReply);
    pending.watch = loop_.watchReadable(pending.socket.get(), [this, id] { replyReadable(id); });
    pending.limit = loop_.after(kReplyLimit, [this, id] { finish(id, false); });
}

void HyprlandIpc::replyReadable(std::uint64_t id) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) {
        return;
    }
    const auto drained = drain(found->second.socket.get(), found->second.reply, kMaxReply);
    if (drained != Drained::more) {
        finish(id, drained == Drained::ended);
    }
}

void HyprlandIpc::finish(std::uint64_t id, bool whole) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) {
        return;
    }
    Pending pending = std::move(found->second);
    pending_.erase(found);
    pending.watch.cancel();
    pending.limit.cancel();
    pending.onReply(whole ? std::optional(std::move(pending.reply)) : std::nullopt);
}

void HyprlandIpc::eventsReadable() {
    std::string bytes;
    const auto drained = drain(events_.get(), bytes, kMaxReply);
    reader_.add(bytes);
    const std::weak_ptr<bool> alive = alive_;
    while (auto event = reader_.next()) {
        eventTold_.emit(*event);
        if (alive.expired() || !open()) {
            return;
        }
    }
    if (drained != Drained::more) {
        eventsWatch_.cancel();
        events_.reset();
        closed_.emit();
    }
}

}  // namespace olvane::platform::os
