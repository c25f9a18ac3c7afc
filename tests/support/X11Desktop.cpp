#include "support/X11Desktop.h"

#include <systemd/sd-bus.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/FileIO.h"
#include "platform/linux/x11/Ewmh.h"
#include "platform/linux/x11/X11Properties.h"
#include "support/SessionBusUse.h"

namespace olvane::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A desktop's program outlives a test that crashed otherwise.
constexpr const char* kOrphanless = "/usr/bin/setpriv";

// Cinnamon's StatusNotifier watcher, wherever this release puts it (Debian 12 in a folder of its
// own, testing in the architecture's library folder).
std::string snWatcher() {
    std::vector<fs::path> places{"/usr/libexec/xapps/sn-watcher/xapp-sn-watcher",
                                 "/usr/libexec/xapps/xapp-sn-watcher"};
    std::error_code failed;
    for (const auto& library : fs::directory_iterator("/usr/lib", failed)) {
        places.push_back(library.path() / "xapps/xapp-sn-watcher");
    }
    for (const auto& place : places) {
        if (fs::exists(place, failed)) {
            return place;
        }
    }
    return places.front();
}

std::vector<std::string> programsOf(X11Desktop::Kind kind) {
    switch (kind) {
        case X11Desktop::Kind::xfce:
            return {"/usr/bin/xfwm4", "/usr/bin/xfce4-panel"};
        case X11Desktop::Kind::mate:
            return {"/usr/bin/marco", "/usr/bin/mate-panel"};
        case X11Desktop::Kind::cinnamon:
            return {"/usr/bin/cinnamon", snWatcher()};
    }
    return {};
}

const char* desktopName(X11Desktop::Kind kind) {
    switch (kind) {
        case X11Desktop::Kind::xfce:
            return "XFCE";
        case X11Desktop::Kind::mate:
            return "MATE";
        case X11Desktop::Kind::cinnamon:
            return "X-Cinnamon";
    }
    return "";
}

bool hostRegistered() {
    return withSessionBus([](sd_bus* bus) {
        int registered = 0;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const bool read = sd_bus_get_property_trivial(
                              bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                              "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered",
                              &error, 'b', &registered) >= 0;
        sd_bus_error_free(&error);
        return read && registered;
    });
}

// Whether a name of the bus starts with `prefix`.
bool nameOnTheBus(const std::string& prefix) {
    return withSessionBus([&prefix](sd_bus* bus) {
        char** names = nullptr;
        if (sd_bus_list_names(bus, &names, nullptr) < 0) {
            return false;
        }
        bool found = false;
        for (char** name = names; name && *name; ++name) {
            found = found || std::string(*name).starts_with(prefix);
            std::free(*name);
        }
        std::free(names);
        return found;
    });
}

bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

}  // namespace

std::vector<std::string> X11Desktop::missingPrograms(Kind kind) {
    std::vector<std::string> missing;
    for (const auto& program : programsOf(kind)) {
        if (!fs::exists(program)) {
            missing.push_back(fs::path(program).filename());
        }
    }
    return missing;
}

X11Desktop::X11Desktop(Kind kind, const std::string& screen) : kind_(kind) {
    environment_.set("XDG_CURRENT_DESKTOP", desktopName(kind));
    // As a display manager starts an X11 session: Cinnamon 6 refuses to start without it.
    environment_.set("XDG_SESSION_TYPE", "x11");
    server_.emplace(XServer::Options{.screen = screen});
    if (!server_->ready()) {
        why_ = "Xvfb indisponible";
        return;
    }
    bus_ = std::make_unique<PrivateSessionBus>();
    if (!bus_->ready() || !startSystemBus()) {
        why_ = "pas de dbus-daemon";
        return;
    }
    ready_ = start();
}

X11Desktop::~X11Desktop() {
    // The panels and their applets first, the window manager last, then the bus and the server.
    for (auto program = programs_.rbegin(); program != programs_.rend(); ++program) {
        (*program)->signal(SIGTERM);
        if (!(*program)->wait(10s)) {
            (*program)->signal(SIGKILL);
            (*program)->wait(kPatience);
        }
    }
    programs_.clear();
    sd_bus_flush_close_unref(monitor_);
    bus_.reset();
    systemBus_.reset();
    server_.reset();
    environment_.restore();
}

bool X11Desktop::startSystemBus() {
    systemBus_ = std::make_unique<BusDaemon>();
    if (!systemBus_->ready()) {
        return false;
    }
    environment_.set("DBUS_SYSTEM_BUS_ADDRESS", systemBus_->address());
    return true;
}

void X11Desktop::startProgram(const std::string& command) {
    const auto log = home_.root() / "desktop.log";
    programs_.push_back(std::make_unique<ChildProcess>(
        kOrphanless,
        std::vector<std::string>{"--pdeathsig", "KILL", "/bin/sh", "-c",
                                 "exec " + command + " >>'" + log.string() + "' 2>&1"}));
}

bool X11Desktop::start() {
    const auto programs = programsOf(kind_);
    if (const auto missing = missingPrograms(kind_); !missing.empty()) {
        why_ = "absent : " + missing.front();
        return false;
    }
    switch (kind_) {
        case Kind::xfce: {
            // The layout XFCE's packages give a new user, without the panel's first-run question.
            const auto channels = home_.root() / ".config/xfce4/xfconf/xfce-perchannel-xml";
            fs::create_directories(channels);
            std::error_code failed;
            fs::copy_file("/etc/xdg/xfce4/panel/default.xml", channels / "xfce4-panel.xml", failed);
            startProgram(programs[0]);
            if (!waitForWindowManager()) {
                return false;
            }
            startProgram(programs[1]);
            break;
        }
        case Kind::mate:
            startProgram(programs[0]);
            if (!waitForWindowManager()) {
                return false;
            }
            startProgram(programs[1]);
            break;
        case Kind::cinnamon:
            startProgram(programs[0] + " --replace");
            if (!waitForWindowManager()) {
                return false;
            }
            // As Mint starts it, once the panel's applet watches the XApp icons: before, the
            // icons it makes would go to X11's tray.
            if (!waitUntil([] { return nameOnTheBus("org.x.StatusIconMonitor."); })) {
                why_ = "l’applet des icônes de Cinnamon ne vient pas";
                return false;
            }
            startProgram(programs[1]);
            break;
    }
    if (!waitForStatusNotifierHost()) {
        return false;
    }
    if (!monitorActivations()) {
        why_ = "le bus de session refuse d’être écouté";
        return false;
    }
    return true;
}

bool X11Desktop::monitorActivations() {
    if (sd_bus_new(&monitor_) < 0 || sd_bus_set_address(monitor_, bus_->address().c_str()) < 0 ||
        sd_bus_set_bus_client(monitor_, 1) < 0 || sd_bus_set_monitor(monitor_, 1) < 0 ||
        sd_bus_start(monitor_) < 0) {
        return false;
    }
    sd_bus_message* call = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const bool monitoring =
        sd_bus_message_new_method_call(monitor_, &call, "org.freedesktop.DBus",
                                       "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
                                       "BecomeMonitor") >= 0 &&
        sd_bus_message_append(call, "asu", 1,
                              "type='method_call',interface='org.kde.StatusNotifierItem',"
                              "member='Activate'",
                              0u) >= 0 &&
        sd_bus_call(monitor_, call, 0, &error, nullptr) >= 0;
    sd_bus_message_unref(call);
    sd_bus_error_free(&error);
    return monitoring;
}

int X11Desktop::activationsTaken() {
    sd_bus_message* message = nullptr;
    while (monitor_ && sd_bus_process(monitor_, &message) > 0) {
        const char* item = message ? sd_bus_message_get_destination(message) : nullptr;
        if (item &&
            sd_bus_message_is_method_call(message, "org.kde.StatusNotifierItem", "Activate")) {
            const bool answered = withSessionBus([item](sd_bus* bus) {
                char* id = nullptr;
                sd_bus_error error = SD_BUS_ERROR_NULL;
                const bool read = sd_bus_get_property_string(bus, item, "/StatusNotifierItem",
                                                             "org.kde.StatusNotifierItem", "Id",
                                                             &error, &id) >= 0;
                std::free(id);
                sd_bus_error_free(&error);
                return read;
            });
            taken_ += answered;
        }
        message = sd_bus_message_unref(message);
    }
    return taken_;
}

std::optional<platform::Rect> X11Desktop::trayArea() {
    const auto x = platform::os::X11Connection::open(display());
    if (!x) {
        return std::nullopt;
    }
    if (kind_ == Kind::cinnamon) {
        const auto value =
            platform::os::readProperty(*x, x->root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL);
        const auto area = value ? value->words() : std::vector<std::uint32_t>{};
        const double width = x->screen().width_in_pixels;
        const double bottom = area.size() >= 4 ? area[1] + area[3] : 0;
        const double panel = x->screen().height_in_pixels - bottom;
        return panel > 0 ? std::optional(platform::Rect{width / 2, bottom, width / 2, panel})
                         : std::nullopt;
    }
    const std::string tray = kind_ == Kind::xfce ? "libsystray.so" : "notification-area-applet";
    std::optional<platform::Rect> found;
    std::vector<xcb_window_t> windows{x->root()};
    while (!windows.empty()) {
        const xcb_window_t window = windows.back();
        windows.pop_back();
        const platform::os::XcbPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(x->get(), xcb_query_tree(x->get(), window), nullptr));
        if (!tree) {
            continue;
        }
        const auto* children = xcb_query_tree_children(tree.get());
        windows.insert(windows.end(), children,
                       children + xcb_query_tree_children_length(tree.get()));
        const auto pid =
            window == x->root() ? std::nullopt : platform::os::ewmh::windowPid(*x, window);
        const auto command =
            pid ? platform::readWholeFile("/proc/" + std::to_string(*pid) + "/cmdline")
                : std::nullopt;
        const auto bounds = command && command->find(tray) != std::string::npos
                                ? platform::os::ewmh::windowBounds(*x, window)
                                : std::nullopt;
        if (bounds && !bounds->isEmpty() &&
            (!found || bounds->width * bounds->height > found->width * found->height)) {
            found = bounds;
        }
    }
    return found;
}

bool X11Desktop::waitForWindowManager() {
    const auto x = platform::os::X11Connection::open(display());
    if (!x || !waitUntil([&x] { return platform::os::ewmh::hasWindowManager(*x); })) {
        why_ = "le gestionnaire de fenêtres ne démarre pas";
        return false;
    }
    return true;
}

bool X11Desktop::waitForStatusNotifierHost() {
    if (!waitUntil(hostRegistered)) {
        why_ = "pas d’hôte StatusNotifier";
        return false;
    }
    return true;
}

}  // namespace olvane::test
