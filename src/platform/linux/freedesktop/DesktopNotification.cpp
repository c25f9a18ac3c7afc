#include "platform/linux/freedesktop/DesktopNotification.h"

#include "platform/linux/freedesktop/BusConnection.h"

#ifdef OLVANE_HAVE_SYSTEMD
#include <systemd/sd-bus.h>

#include <memory>
#endif

namespace olvane::platform::os {

#ifdef OLVANE_HAVE_SYSTEMD

namespace {

// GNOME Shell asks the bus who sent a notification once it arrives, and drops it when the sender
// is gone by then: the connection stays open for the program's life.
sd_bus* notificationBus() {
    static std::unique_ptr<sd_bus, decltype(&sd_bus_flush_close_unref)> bus(
        nullptr, &sd_bus_flush_close_unref);
    if (!bus || sd_bus_is_open(bus.get()) <= 0) {
        bus.reset(openAnsweringSessionBus());
    }
    return bus.get();
}

}  // namespace

bool showDesktopNotification(const std::string& summary, const std::string& body) {
    sd_bus* bus = notificationBus();
    if (!bus) {
        return false;
    }
    sd_bus_message* message = nullptr;
    int result = sd_bus_message_new_method_call(bus, &message, "org.freedesktop.Notifications",
                                                "/org/freedesktop/Notifications",
                                                "org.freedesktop.Notifications", "Notify");
    if (result >= 0) {
        // Application, replaced id, icon, summary, body, actions, hints, timeout (server's).
        result = sd_bus_message_append(message, "susssasa{sv}i", "OlvaneMac", 0u, "",
                                       summary.c_str(), body.c_str(), 0, 0, -1);
    }
    if (result >= 0) {
        // No reply is awaited: a missing or hung service must not hold the program.
        result = sd_bus_message_set_expect_reply(message, 0);
    }
    if (result >= 0) {
        result = sd_bus_send(bus, message, nullptr);
    }
    sd_bus_message_unref(message);
    if (result >= 0) {
        result = sd_bus_flush(bus);
    }
    return result >= 0;
}

#else

bool showDesktopNotification(const std::string& /*summary*/, const std::string& /*body*/) {
    return false;
}

#endif

}  // namespace olvane::platform::os
