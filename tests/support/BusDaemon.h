#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace olvane::test {

// A dbus-daemon with the session bus's rules, listening in a folder of its own that goes with
// it: the daemon's own temporary folder outlives it from dbus 1.15 on, one per test.
class BusDaemon {
  public:
    BusDaemon();
    ~BusDaemon();
    BusDaemon(const BusDaemon&) = delete;
    BusDaemon& operator=(const BusDaemon&) = delete;

    bool ready() const { return !address_.empty(); }
    const std::string& address() const { return address_; }
    ChildProcess& process() { return *daemon_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
};

}  // namespace olvane::test
