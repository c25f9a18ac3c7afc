#pragma once

#include <systemd/sd-bus.h>

namespace olvane::test {

// `use` on a connection of its own to the session bus of the moment.
template <typename Use>
bool withSessionBus(Use&& use) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        return false;
    }
    const bool used = use(bus);
    sd_bus_flush_close_unref(bus);
    return used;
}

}  // namespace olvane::test
