#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>

#include "platform/FileDescriptor.h"
#include "platform/Handle.h"
#include "platform/RunLoop.h"
#include "platform/Signal.h"

namespace olvane::platform::os {

// Where the companion inside GNOME Shell reaches OlvaneMac: a socket in OlvaneMac's private
// runtime folder, for the user's own processes only. One that another program holds there
// delays it only: it is listened on again once that program lets it go, and taken back when it
// was taken from under it.
class CompanionSocket {
  public:
    // A connection from a process of the user's, before anything is read from it.
    using PeerHandler = std::function<void(FileDescriptor connection, pid_t pid)>;

    CompanionSocket(RunLoop& loop, std::filesystem::path path, PeerHandler onPeer);
    ~CompanionSocket();
    CompanionSocket(const CompanionSocket&) = delete;
    CompanionSocket& operator=(const CompanionSocket&) = delete;

    bool listening() const { return listener_.valid(); }
    // Each time another program is found holding it.
    Handle observeHeld(std::function<void()> observer) {
        return held_.connect([observer] { observer(); });
    }

  private:
    void listen();
    bool bindAnew();
    bool stillOurs() const;
    void accept();

    RunLoop& loop_;
    std::filesystem::path path_;
    PeerHandler onPeer_;
    FileDescriptor listener_;
    ino_t inode_ = 0;
    bool wasHeld_ = false;
    Signal<> held_;
    Handle readable_;
    Handle check_;
};

}  // namespace olvane::platform::os
