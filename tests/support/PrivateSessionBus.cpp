#include "support/PrivateSessionBus.h"

#include <cstdlib>

namespace olvane::test {
namespace {

constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    if (const char* value = std::getenv(kVariable)) {
        previous_ = value;
    }
    if (bus_.ready()) {
        ::setenv(kVariable, bus_.address().c_str(), 1);
    }
}

PrivateSessionBus::~PrivateSessionBus() {
    if (previous_) {
        ::setenv(kVariable, previous_->c_str(), 1);
    } else {
        ::unsetenv(kVariable);
    }
}

}  // namespace olvane::test
