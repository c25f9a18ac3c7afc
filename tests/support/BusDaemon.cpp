#include "support/BusDaemon.h"

#include <vector>

#include "support/TempHome.h"

namespace olvane::test {

BusDaemon::BusDaemon() : folder_(makeTemporaryFolder("olvane-bus")) {
    daemon_ = std::make_unique<ChildProcess>(
        "/usr/bin/dbus-daemon",
        std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--print-address=1",
                                 "--address=unix:path=" + (folder_ / "bus").string()});
    std::string address;
    while (address.empty() || address.back() != '\n') {
        const auto byte = daemon_->readStdout(1, kPatience);
        if (byte.empty()) {
            return;
        }
        address += byte;
    }
    address.pop_back();
    address_ = address;
}

BusDaemon::~BusDaemon() {
    daemon_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace olvane::test
