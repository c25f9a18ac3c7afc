#include "support/WaylandDesktop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#ifdef OLVANE_TEST_SCREENSHOTS
#include <QImage>
#include <QString>

#include "support/ScreenPictures.h"
#include "support/SessionBusUse.h"
#endif

#include "platform/FileIO.h"
#include "platform/ProgramSearch.h"

namespace olvane::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A compositor outlives a test that crashed otherwise, its Xwayland and its sockets with it.
constexpr const char* kOrphanless = "/usr/bin/setpriv";
// Who runs Sway for a test run as root, which Sway refuses to be.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr const char* kUnsafeHelper = "unsafe@olvane.test";

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// Runs a program to its end; true when it ended well.
bool runToEnd(const fs::path& program, const std::vector<std::string>& arguments) {
    ChildProcess child(program, arguments);
    const auto ended = child.wait(kPatience);
    return ended && ended->exited && ended->code == 0;
}

// GNOME Shell 45 and later load extensions as ES modules, and refuse those written before.
constexpr int kFirstModulesShell = 45;

// The Shell the desktop runs: the first on PATH, so that one built from source in front of the
// system's is the one tried.
std::optional<fs::path> gnomeShellProgram() {
    return platform::findProgramOnPath("gnome-shell");
}

// That Shell's major version, 0 when it cannot tell.
int gnomeShellMajor() {
    static const int major = [] {
        const auto program = gnomeShellProgram();
        if (!program) {
            return 0;
        }
        ChildProcess shell(*program, {"--version"});
        std::smatch version;
        const auto said = shell.readStdoutToEnd(kPatience);
        return std::regex_search(said, version, std::regex("([0-9]+)\\.[0-9]+"))
                   ? std::stoi(version[1])
                   : 0;
    }();
    return major;
}

// The test's own extension: the Shell's unsafe mode, for Eval.
void installUnsafeHelper(const fs::path& extensions) {
    const auto folder = extensions / kUnsafeHelper;
    const int major = gnomeShellMajor();
    writeText(folder / "metadata.json",
              std::string(R"({"uuid": ")") + kUnsafeHelper +
                  R"(", "name": "unsafe mode for tests", "description": "tests only", )"
                  R"("shell-version": [")" +
                  std::to_string(major) + "\"]}");
    const std::string enable = "enable() { global.context.unsafe_mode = true; }";
    const std::string disable = "disable() { global.context.unsafe_mode = false; }";
    writeText(folder / "extension.js",
              major >= kFirstModulesShell
                  ? "import {Extension} from "
                    "'resource:///org/gnome/shell/extensions/extension.js';\n"
                    "export default class UnsafeMode extends Extension { " +
                        enable + " " + disable + " }\n"
                  : "function init() { return { " + enable + ", " + disable + " }; }\n");
}

// One call, its reply read by `read`.
template <typename Read>
bool callBus(const char* destination, const char* path, const char* interface, const char* member,
             Read&& read, const char* types, auto... arguments) {
    return withSessionBus([&](sd_bus* bus) {
        sd_bus_error error{};  // SD_BUS_ERROR_NULL is a C compound literal
        sd_bus_message* reply = nullptr;
        const bool answered = sd_bus_call_method(bus, destination, path, interface, member, &error,
                                                 &reply, types, arguments...) >= 0 &&
                              read(reply);
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return answered;
    });
}

// Mutter lays its monitors out anew, for the session only: `logicalMonitors` are their count,
// then each one's members, in ApplyMonitorsConfig's own order.
bool applyMonitorsConfig(auto... logicalMonitors) {
    constexpr const char* kService = "org.gnome.Mutter.DisplayConfig";
    constexpr const char* kPath = "/org/gnome/Mutter/DisplayConfig";
    std::uint32_t serial = 0;
    const auto readSerial = [&serial](sd_bus_message* state) {
        return sd_bus_message_read(state, "u", &serial) >= 0;
    };
    const auto none = [](sd_bus_message*) { return true; };
    return callBus(kService, kPath, kService, "GetCurrentState", readSerial, "") &&
           callBus(kService, kPath, kService, "ApplyMonitorsConfig", none,
                   "uua(iiduba(ssa{sv}))a{sv}", serial, 1u, logicalMonitors..., 0);
}

}  // namespace

std::string WaylandDesktop::appIndicatorExtension() {
    // Debian's for GNOME 43 and 44; upstream's name from 45 on. A Shell built from source beside
    // Debian's may be one it does not declare.
    const std::regex declared(R"("shell-version"\s*:\s*\[[^\]]*")" +
                              std::to_string(gnomeShellMajor()) + '"');
    for (const char* uuid :
         {"ubuntu-appindicators@ubuntu.com", "appindicatorsupport@rgcjonas.gmail.com"}) {
        const auto metadata =
            fs::path("/usr/share/gnome-shell/extensions") / uuid / "metadata.json";
        if (std::regex_search(fileText(metadata), declared)) {
            return uuid;
        }
    }
    return {};
}

#ifdef OLVANE_GNOME_EXTENSION_FLAVOURS
fs::path WaylandDesktop::companionExtensionFlavour() {
    return fs::path(OLVANE_GNOME_EXTENSION_FLAVOURS) /
           (gnomeShellMajor() >= kFirstModulesShell ? "modules" : "legacy");
}
#endif

bool WaylandDesktop::installed(Kind kind) {
    switch (kind) {
        case Kind::gnomeShell:
            return gnomeShellProgram().has_value();
        case Kind::kwin:
            return fs::exists("/usr/bin/kwin_wayland");
        case Kind::sway:
            // Its pictures are grim's.
            return fs::exists("/usr/bin/sway") && fs::exists("/usr/bin/grim");
    }
    return false;
}

WaylandDesktop::WaylandDesktop(Options options) : options_(std::move(options)) {
    if (!installed(options_.kind)) {
        why_ = "compositeur absent";
        return;
    }
    // mutter refuses to start Xwayland without a world-writable socket folder.
    fs::create_directories("/tmp/.X11-unix");
    ::chmod("/tmp/.X11-unix", 01777);
    systemBus_ = std::make_unique<BusDaemon>();
    if (!systemBus_->ready()) {
        why_ = "pas de dbus-daemon";
        return;
    }
    setEnvironment("DBUS_SYSTEM_BUS_ADDRESS", systemBus_->address());
    sessionBus_ = std::make_unique<PrivateSessionBus>();
    if (!sessionBus_->ready()) {
        why_ = "pas de bus de session";
        return;
    }
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "SWAYSOCK"}) {
        environment_.unset(name);
    }
    setEnvironment("XDG_SESSION_TYPE", "wayland");
    waylandName_ = "wl-olvane-" + std::to_string(::getpid());
    log_ = home_.root() / "compositor.log";
    switch (options_.kind) {
        case Kind::gnomeShell:
            ready_ = startGnomeShell();
            break;
        case Kind::kwin:
            ready_ = startKWin();
            break;
        case Kind::sway:
            ready_ = startSway();
            break;
    }
}

WaylandDesktop::~WaylandDesktop() {
    if (compositor_) {
        compositor_->signal(SIGTERM);
        if (!compositor_->wait(10s)) {
            compositor_->signal(SIGKILL);
            compositor_->wait(kPatience);
        }
    }
    compositor_.reset();
    removeStaleX11Locks();
    fakeInput_.reset();
    if (!swayRuntime_.empty()) {
        std::error_code ignored;
        fs::remove_all(swayRuntime_, ignored);
    }
    sessionBus_.reset();
    systemBus_.reset();
    environment_.restore();
}

// mutter 50 leaves its Xwayland displays' locks behind when it is ended, and takes new numbers
// at each start until none is left: those of this session go once their holder is gone.
void WaylandDesktop::removeStaleX11Locks() {
    const auto text = fileText(log_);
    // "Using public X11 display :1, (using :2 for managed services)"
    const std::regex display("(?:X11 display |using ):([0-9]+)");
    for (std::sregex_iterator it(text.begin(), text.end(), display), end; it != end; ++it) {
        const std::string number = (*it)[1];
        const fs::path lock = "/tmp/.X" + number + "-lock";
        std::istringstream holder(fileText(lock));
        pid_t pid = 0;
        if (holder >> pid && pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH)) {
            continue;
        }
        std::error_code ignored;
        fs::remove(lock, ignored);
        fs::remove("/tmp/.X11-unix/X" + number, ignored);
    }
}

void WaylandDesktop::setEnvironment(const char* name, const std::string& value) {
    environment_.set(name, value);
}

bool WaylandDesktop::waitForLog(const std::string& text, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fileText(log_).find(text) != std::string::npos) {
            return true;
        }
        if (compositor_ && compositor_->wait(0ms)) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

bool WaylandDesktop::startGnomeShell() {
    const auto shell = gnomeShellProgram();
    if (!shell) {
        why_ = "GNOME Shell absent";
        return false;
    }
    setEnvironment("XDG_CURRENT_DESKTOP", "GNOME");
    setEnvironment("GSETTINGS_BACKEND", "dconf");
    const auto extensions = home_.root() / ".local/share/gnome-shell/extensions";
    installUnsafeHelper(extensions);
    std::string enabled = std::string("['") + kUnsafeHelper + "'";
#ifdef OLVANE_GNOME_EXTENSION_FLAVOURS
    if (options_.companionExtension) {
        const auto folder = extensions / OLVANE_GNOME_EXTENSION_UUID;
        fs::create_directories(folder);
        const auto flavour = companionExtensionFlavour();
        fs::copy_file(flavour / "extension.js", folder / "extension.js");
        // Installed for the test's own program, which stands for OlvaneMac.
        auto metadata = platform::readWholeFile(flavour / "metadata.json").value_or("");
        const auto program = options_.companionProgram.empty() ? fs::read_symlink("/proc/self/exe")
                                                               : options_.companionProgram;
        metadata = std::regex_replace(metadata, std::regex(R"("olvane-program": "[^"]*")"),
                                      "\"olvane-program\": \"" + program.string() + "\"");
        writeText(folder / "metadata.json", metadata);
        enabled += std::string(", '") + OLVANE_GNOME_EXTENSION_UUID + "'";
    }
#endif
    if (options_.appIndicator && !appIndicatorExtension().empty()) {
        enabled += ", '" + appIndicatorExtension() + "'";
    }
    enabled += "]";
    const std::vector<std::vector<std::string>> settings = {
        {"org.gnome.shell", "enabled-extensions", enabled},
        {"org.gnome.desktop.interface", "enable-animations", "false"},
        // The virtual pointer starts in the corner, and its first move would open the overview.
        {"org.gnome.desktop.interface", "enable-hot-corners", "false"},
        {"org.gnome.desktop.session", "idle-delay", "uint32 0"},
        {"org.gnome.desktop.screensaver", "lock-enabled", "false"},
        {"org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"},
    };
    for (const auto& setting : settings) {
        std::vector<std::string> arguments{"set"};
        arguments.insert(arguments.end(), setting.begin(), setting.end());
        if (!runToEnd("/usr/bin/gsettings", arguments)) {
            why_ = "gsettings ne répond pas";
            return false;
        }
    }
    compositor_ = std::make_unique<ChildProcess>(
        kOrphanless,
        std::vector<std::string>{
            "--pdeathsig", "KILL", "/bin/sh", "-c",
            "exec '" + shell->string() + "' --headless --wayland --virtual-monitor " +
                options_.size +
                (options_.secondMonitor.empty() ? ""
                                                : " --virtual-monitor " + options_.secondMonitor) +
                " --wayland-display=" + waylandName_ + " >'" + log_.string() + "' 2>&1"});
    if (!waitForLog("GNOME Shell started", kPatience)) {
        why_ = "GNOME Shell ne démarre pas : " + fileText(log_);
        return false;
    }
    std::smatch display;
    const auto text = fileText(log_);
    if (!std::regex_search(text, display, std::regex("Using public X11 display (:[0-9]+)"))) {
        why_ = "GNOME Shell sans Xwayland";
        return false;
    }
    setEnvironment("DISPLAY", display[1]);
    for (const auto& entry : fs::directory_iterator(home_.root() / "runtime")) {
        if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth")) {
            setEnvironment("XAUTHORITY", entry.path().string());
        }
    }
    setEnvironment("WAYLAND_DISPLAY", waylandName_);
    // The Shell starts in its overview, and tells of its unsafe mode in a notification.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto shown = shellEval(
            "Main.overview.hide(); Main.messageTray.getSources().forEach(s => s.destroy()); "
            "!Main.overview.visible && !Main.layoutManager._startingUp");
        if (shown == "true") {
            // mutter 51 no longer has Clutter's default backend: the stage's context has it.
            if (shellEval("const {Clutter, GLib} = imports.gi;"
                          "const seat = (global.stage.get_context?.().get_backend() ?? "
                          "Clutter.get_default_backend()).get_default_seat();"
                          "globalThis.olvanePointer = "
                          "seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
                          "globalThis.olvaneKeyboard = "
                          "seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);"
                          "globalThis.olvaneInput = {Clutter, GLib}; true") == "true") {
                return true;
            }
            why_ = "pas de périphériques virtuels dans GNOME Shell";
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    why_ = "la vue d’ensemble de GNOME Shell reste ouverte";
    return false;
}

bool WaylandDesktop::startKWin() {
    const auto cross = options_.size.find('x');
    const auto width = options_.size.substr(0, cross);
    const auto height = cross == std::string::npos ? width : options_.size.substr(cross + 1);
    // A copy has no file capability: one the test's user may not hold fails the exec, and it
    // would run KWin in secure-execution mode, without the environment given it here.
    const auto kwin = home_.root() / "kwin_wayland";
    std::error_code copied;
    fs::copy_file("/usr/bin/kwin_wayland", kwin, fs::copy_options::overwrite_existing, copied);
    if (copied) {
        why_ = "kwin_wayland ne se copie pas";
        return false;
    }
    if (options_.grayscaleEffect) {
        const auto effects = home_.paths().dataHome() / "kwin" / "effects";
        fs::create_directories(effects);
        fs::copy(OLVANE_KWIN_EFFECT_PACKAGE, effects / OLVANE_KWIN_EFFECT_ID,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    if (options_.forceEffects) {
        setEnvironment("KWIN_EFFECTS_FORCE_ANIMATIONS", "1");
    }
    setEnvironment("KWIN_COMPOSE", "O2");
    setEnvironment("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");
    setEnvironment("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1");
    // KWin starts its trailing program once Xwayland is up, with Xwayland's display.
    const auto display = home_.root() / "kwin-display";
    fs::remove(display);
    const std::string tellDisplay = "sh -c 'echo \"$DISPLAY $XAUTHORITY\" > " + display.string() +
                                    ".new && mv " + display.string() + ".new " + display.string() +
                                    "'";
    compositor_ = std::make_unique<ChildProcess>(
        kOrphanless,
        std::vector<std::string>{"--pdeathsig", "KILL", "/bin/sh", "-c",
                                 "exec \"$0\" \"$@\" >'" + log_.string() + "' 2>&1", kwin.string(),
                                 "--virtual", "--xwayland", "--socket", waylandName_, "--width",
                                 width, "--height", height, "--scale",
                                 std::to_string(options_.scale), "--no-lockscreen", tellDisplay});
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!fs::exists(display)) {
        if (compositor_->wait(0ms) || std::chrono::steady_clock::now() > deadline) {
            why_ = "KWin ne démarre pas Xwayland : " + fileText(log_);
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    std::istringstream told(fileText(display));
    std::string x11Display;
    std::string authority;
    told >> x11Display >> authority;
    setEnvironment("DISPLAY", x11Display);
    if (!authority.empty()) {
        setEnvironment("XAUTHORITY", authority);
    }
    setEnvironment("WAYLAND_DISPLAY", waylandName_);
    // Xwayland answers once KWin, its window manager, has said so on its root window.
    while (true) {
        ChildProcess xprop("/usr/bin/xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        if (xprop.readStdoutToEnd(kPatience).find("window id") != std::string::npos) {
            break;
        }
        if (compositor_->wait(0ms) || std::chrono::steady_clock::now() > deadline) {
            why_ = "Xwayland ne répond pas : " + fileText(log_);
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    if (!waitForKWinScripting()) {
        why_ = "KWin ne charge pas de script : " + fileText(log_);
        return false;
    }
    return true;
}

bool WaylandDesktop::startSway() {
    const bool asNobody = ::geteuid() == 0;
    swayRuntime_ = makeTemporaryFolder("olvane-sway");
    if (asNobody && ::chown(swayRuntime_.c_str(), kNobody, kNoGroup) != 0) {
        why_ = "le dossier de sway ne passe pas à nobody";
        return false;
    }
    log_ = swayRuntime_ / "compositor.log";
    const auto display = swayRuntime_ / "display";
    const auto cross = options_.size.find('x');
    // Its Xwayland, which it starts at the first X client, tells its display; a test run as root
    // is let in.
    const std::string tellDisplay = "echo \"$DISPLAY\" > " + display.string() + ".new && mv " +
                                    display.string() + ".new " + display.string() +
                                    (asNobody ? " && xhost +si:localuser:root" : "");
    const auto config = swayRuntime_ / "config";
    writeText(config, "output * resolution " + options_.size.substr(0, cross) + "x" +
                          options_.size.substr(cross + 1) + " scale " +
                          std::to_string(options_.scale) +
                          " background #336699 solid_color\n"
                          "focus_follows_mouse no\n"
                          "xwayland enable\n"
                          "exec sh -c '" +
                          tellDisplay + "'\n");
    std::vector<std::string> arguments{"--pdeathsig", "KILL"};
    if (asNobody) {
        arguments.insert(arguments.end(), {"--reuid", std::to_string(kNobody), "--regid",
                                           std::to_string(kNoGroup), "--clear-groups"});
        ::chown(config.c_str(), kNobody, kNoGroup);
    }
    arguments.insert(arguments.end(),
                     {"/bin/sh", "-c",
                      "exec env XDG_RUNTIME_DIR='" + swayRuntime_.string() +
                          "' WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "
                          "sway -c '" +
                          config.string() + "' >'" + log_.string() + "' 2>&1"});
    compositor_ = std::make_unique<ChildProcess>(kOrphanless, arguments);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!fs::exists(display)) {
        if (compositor_->wait(0ms) || std::chrono::steady_clock::now() > deadline) {
            why_ = "sway ne démarre pas : " + fileText(log_);
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    for (const auto& entry : fs::directory_iterator(swayRuntime_)) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("sway-ipc.")) {
            swaySocket_ = entry.path().string();
        } else if (name.starts_with("wayland-") && !name.ends_with(".lock")) {
            waylandName_ = entry.path().string();
        }
    }
    std::string x11Display;
    std::istringstream(fileText(display)) >> x11Display;
    if (swaySocket_.empty() || waylandName_.empty() || x11Display.empty()) {
        why_ = "sway sans socket IPC, Wayland ou X11";
        return false;
    }
    setEnvironment("DISPLAY", x11Display);
    setEnvironment("WAYLAND_DISPLAY", waylandName_);
    setEnvironment("SWAYSOCK", swaySocket_);
    setEnvironment("XDG_CURRENT_DESKTOP", "sway");
    // Xwayland answers once sway, its window manager, has said so on its root window.
    while (true) {
        ChildProcess xprop("/usr/bin/xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        if (xprop.readStdoutToEnd(kPatience).find("window id") != std::string::npos) {
            return true;
        }
        if (compositor_->wait(0ms) || std::chrono::steady_clock::now() > deadline) {
            why_ = "Xwayland ne répond pas : " + fileText(log_);
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
}

bool WaylandDesktop::swayCommand(const std::string& command) {
    ChildProcess swaymsg("/usr/bin/swaymsg", {"-s", swaySocket_, command});
    const auto said = swaymsg.readStdoutToEnd(kPatience);
    const auto ended = swaymsg.wait(kPatience);
    return ended && ended->exited && ended->code == 0 &&
           said.find("\"success\": false") == std::string::npos;
}

std::string WaylandDesktop::swayTree() {
    ChildProcess swaymsg("/usr/bin/swaymsg", {"-s", swaySocket_, "-r", "-t", "get_tree"});
    return swaymsg.readStdoutToEnd(kPatience);
}

bool WaylandDesktop::waitForKWinScripting() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    const auto answers = [](sd_bus_message*) { return true; };
    while (!callBus("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded",
                    answers, "s", "olvane-test")) {
        if (compositor_->wait(0ms) || std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

bool WaylandDesktop::restartKWin() {
    fakeInput_.reset();
    fakeInputOutput_.clear();
    if (compositor_) {
        compositor_->signal(SIGTERM);
        if (!compositor_->wait(kPatience)) {
            compositor_->signal(SIGKILL);
            compositor_->wait(kPatience);
        }
    }
    compositor_.reset();
    ready_ = startKWin();
    return ready_;
}

bool WaylandDesktop::setMonitorScale(int scale) {
    const std::string mode = options_.size + "@60.000";
    // The only logical monitor, on the virtual monitor's one mode.
    return applyMonitorsConfig(1, 0, 0, double(scale), 0u, 1, 1, "Meta-0", mode.c_str(), 0) &&
           eventually([&] {
               return shellEval("global.display.get_monitor_scale(0)") == std::to_string(scale);
           });
}

bool WaylandDesktop::makeSecondMonitorPrimary(int scale) {
    const int firstWidth = std::stoi(options_.size.substr(0, options_.size.find('x')));
    const std::string firstMode = options_.size + "@60.000";
    const std::string secondMode = options_.secondMonitor + "@60.000";
    const std::string primary =
        "const m = global.display.get_primary_monitor(); "
        "[global.display.get_monitor_geometry(m).x, global.display.get_monitor_scale(m)].join()";
    const std::string primaryThere =
        "\"" + std::to_string(firstWidth) + "," + std::to_string(scale) + "\"";
    if (!applyMonitorsConfig(2, 0, 0, 1.0, 0u, 0, 1, "Meta-0", firstMode.c_str(), 0, firstWidth, 0,
                             double(scale), 0u, 1, 1, "Meta-1", secondMode.c_str(), 0) ||
        !eventually([&] { return shellEval(primary) == primaryThere; })) {
        return false;
    }
    // The pointer is taken there: the Shell holds a pointer left where the monitors changed
    // back at the edge it stood on, for its first move.
    const std::string pointerThere = "\"" + std::to_string(firstWidth + 100) + ",100\"";
    return eventually([&] {
        if (shellEval("global.get_pointer().slice(0, 2).join()") == pointerThere) {
            return true;
        }
        movePointer(firstWidth + 100, 100);
        return false;
    });
}

std::optional<WaylandDesktop::ShellMonitor> WaylandDesktop::shellMonitor(int index) {
    // Monitors laid out in points are drawn through scaled views.
    const auto answer = shellEval(
        "const m = " + std::to_string(index) +
        "; const r = global.display.get_monitor_geometry(m); "
        "const inPoints = global.stage.peek_stage_views().some(v => v.get_scale() !== 1); "
        "[r.x, r.y, r.width, r.height, inPoints ? 1 : global.display.get_monitor_scale(m)].join(' "
        "')");
    std::istringstream numbers(answer && answer->size() >= 2 ? answer->substr(1, answer->size() - 2)
                                                             : std::string());
    ShellMonitor monitor;
    auto& r = monitor.area;
    if (!(numbers >> r.x >> r.y >> r.width >> r.height >> monitor.pixelsPerPoint)) {
        return std::nullopt;
    }
    return monitor;
}

std::string WaylandDesktop::compositorLog() const {
    return fileText(log_);
}

std::optional<std::string> WaylandDesktop::shellEval(const std::string& script) {
    std::optional<std::string> result;
    const auto read = [&result](sd_bus_message* reply) {
        int succeeded = 0;
        const char* value = nullptr;
        if (sd_bus_message_read(reply, "bs", &succeeded, &value) < 0 || !succeeded) {
            return false;
        }
        result = value ? value : "";
        return true;
    };
    if (!callBus("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval", read, "s",
                 script.c_str())) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::vector<std::string>> WaylandDesktop::kwinScript(const std::string& script) {
    const auto name = "olvane-test-" + std::to_string(++kwinScripts_);
    const auto file = home_.root() / (name + ".js");
    // Each line it prints comes in KWin's log after its name; its end, or its error, says so.
    writeText(file, "(function () { const olvaneSay = print; try { (function (print) {\n" + script +
                        "\n})(function () { olvaneSay('" + name +
                        " ' + Array.prototype.join.call(arguments, ' ')); }); olvaneSay('" + name +
                        "-done'); } catch (e) { olvaneSay('" + name + "-error ' + e); } })();\n");
    const auto logged = fileText(log_).size();
    int id = -1;
    const auto readId = [&id](sd_bus_message* reply) {
        return sd_bus_message_read(reply, "i", &id) >= 0 && id >= 0;
    };
    const auto answers = [](sd_bus_message*) { return true; };
    // start() runs every script loaded and not running: KWin may give a new script the id of an
    // older one, whose object run() would start again.
    if (!callBus("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript", readId, "ss",
                 file.c_str(), name.c_str()) ||
        !callBus("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start", answers, "")) {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> printed;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto text = fileText(log_);
        std::istringstream lines(text.size() > logged ? text.substr(logged) : std::string());
        std::vector<std::string> said;
        std::string line;
        bool ended = false;
        bool threw = false;
        while (std::getline(lines, line)) {
            const auto at = line.find(name);
            if (at == std::string::npos) {
                continue;
            }
            const auto rest = line.substr(at + name.size());
            ended = ended || rest == "-done";
            threw = threw || rest.starts_with("-error");
            if (rest.starts_with(" ")) {
                said.push_back(rest.substr(1));
            }
        }
        if (ended || threw) {
            if (ended) {
                printed = std::move(said);
            }
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    callBus("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", answers, "s",
            name.c_str());
    return printed;
}

bool WaylandDesktop::movePointer(double x, double y) {
    if (options_.kind == Kind::gnomeShell) {
        return shellEval(
                   "olvanePointer.notify_absolute_motion(olvaneInput.GLib.get_monotonic_time(), " +
                   std::to_string(x) + ", " + std::to_string(y) + "); true") == "true";
    }
    return fakeInput("move " + std::to_string(x) + " " + std::to_string(y));
}

bool WaylandDesktop::click(double x, double y) {
    if (options_.kind == Kind::gnomeShell) {
        return movePointer(x, y) && pointerRestsAt(x, y) &&
               shellEval(
                   "const {Clutter, GLib} = olvaneInput; const t = GLib.get_monotonic_time();"
                   "olvanePointer.notify_button(t, Clutter.BUTTON_PRIMARY, "
                   "Clutter.ButtonState.PRESSED);"
                   "olvanePointer.notify_button(t + 1000, Clutter.BUTTON_PRIMARY, "
                   "Clutter.ButtonState.RELEASED); true") == "true";
    }
    return movePointer(x, y) && fakeInput("press") && fakeInput("release");
}

bool WaylandDesktop::clickWithMouseJustPluggedIn() {
    // KWin's fake input is one device, pointer and keyboard, for as long as its helper runs.
    fakeInput_.reset();
    fakeInputOutput_.clear();
    return fakeInput("press") && fakeInput("release");
}

bool WaylandDesktop::doubleClick(double x, double y) {
    return options_.kind == Kind::gnomeShell && movePointer(x, y) && pointerRestsAt(x, y) &&
           shellEval(
               "const {Clutter, GLib} = olvaneInput; const t = GLib.get_monotonic_time();"
               "for (const at of [t, t + 100000]) {"
               "olvanePointer.notify_button(at, Clutter.BUTTON_PRIMARY, "
               "Clutter.ButtonState.PRESSED);"
               "olvanePointer.notify_button(at + 1000, Clutter.BUTTON_PRIMARY, "
               "Clutter.ButtonState.RELEASED); } true") == "true";
}

// A hand's pointer rests before it presses: the Shell has found what lies under it, which a
// press that comes with the move in one frame would miss, going to what was under it before.
// mutter 50 picks it as it moves the pointer's sprite, whose place it tells; earlier ones tell
// the actor under the seat's pointer.
bool WaylandDesktop::pointerRestsAt(double x, double y) {
    const std::string at = std::to_string(x) + ", " + std::to_string(y);
    const std::string found =
        "const {Clutter} = olvaneInput; "
        "const sprite = global.stage.get_context?.().get_backend?.().get_pointer_sprite?.("
        "global.stage); const p = sprite?.get_coords(); sprite ? "
        "Math.abs(p.x - " +
        std::to_string(x) + ") < 0.5 && Math.abs(p.y - " + std::to_string(y) +
        ") < 0.5 : global.stage.get_device_actor(Clutter.get_default_backend()"
        ".get_default_seat().get_pointer(), null) === "
        "global.stage.get_actor_at_pos(Clutter.PickMode.REACTIVE, " +
        at + ")";
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (shellEval(found) != "true") {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    // mutter 51 moves the sprite at once but finds what lies under it only in the next frame's
    // update: a press before that still goes to the actor of the last place.
    const std::string updated =
        "global.olvaneUpdated = false; try { const id = global.stage.connect('after-update', "
        "() => { global.stage.disconnect(id); global.olvaneUpdated = true; }); "
        "global.stage.queue_redraw(); } catch (e) { global.olvaneUpdated = true; } true";
    if (shellEval(updated) != "true") {
        return false;
    }
    while (shellEval("global.olvaneUpdated") != "true") {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

bool WaylandDesktop::type(const std::string& text) {
    if (options_.kind == Kind::gnomeShell) {
        for (const char letter : text) {
            const std::string keyval = std::to_string(static_cast<unsigned char>(letter));
            if (shellEval(
                    "const {Clutter, GLib} = olvaneInput; const t = GLib.get_monotonic_time();"
                    "olvaneKeyboard.notify_keyval(t, " +
                    keyval +
                    ", Clutter.KeyState.PRESSED);"
                    "olvaneKeyboard.notify_keyval(t + 1000, " +
                    keyval + ", Clutter.KeyState.RELEASED); true") != "true") {
                return false;
            }
        }
        return true;
    }
    return fakeInput("type " + text);
}

std::unique_ptr<ChildProcess> WaylandDesktop::startInputHelper() const {
    if (options_.kind == Kind::sway) {
#ifdef OLVANE_WLR_VIRTUAL_INPUT
        // Moves are made in the layout: the output's size in points.
        const auto cross = options_.size.find('x');
        const auto points = [&](const std::string& pixels) {
            return std::to_string(static_cast<int>(std::stoi(pixels) / options_.scale));
        };
        return std::make_unique<ChildProcess>(
            OLVANE_WLR_VIRTUAL_INPUT,
            std::vector<std::string>{points(options_.size.substr(0, cross)),
                                     points(options_.size.substr(cross + 1))});
#endif
        return nullptr;
    }
#ifdef OLVANE_WAYLAND_FAKE_INPUT
    return std::make_unique<ChildProcess>(OLVANE_WAYLAND_FAKE_INPUT);
#endif
    return nullptr;
}

bool WaylandDesktop::fakeInput(const std::string& command) {
    if (!fakeInput_) {
        fakeInput_ = startInputHelper();
    }
    if (!fakeInput_ || command.find('\n') != std::string::npos ||
        !fakeInput_->writeStdin(command + "\n")) {
        return false;
    }
    // Answered once the compositor has taken it.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::size_t end = 0;
    while ((end = fakeInputOutput_.find('\n')) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || fakeInput_->wait(0ms)) {
            return false;
        }
        fakeInputOutput_ += fakeInput_->readStdout(256, 100ms);
    }
    const auto answer = fakeInputOutput_.substr(0, end);
    fakeInputOutput_.erase(0, end + 1);
    return answer == "ok";
}

fs::path WaylandDesktop::screenshot(const std::string& name) {
    const auto file = home_.root() / (name + ".png");
    if (options_.kind == Kind::kwin) {
        return kwinScreenshot(file) ? file : fs::path();
    }
    if (options_.kind == Kind::sway) {
        return runToEnd("/usr/bin/grim", {file.string()}) && fs::exists(file) ? file : fs::path();
    }
    // The Shell takes screenshots for a few names only (in its unsafe mode, for any): GNOME's
    // media keys' is one from 43 to 51 at least, where org.gnome.Screenshot's went with 50.
    const bool taken = withSessionBus([&file](sd_bus* bus) {
        sd_bus_error error{};  // SD_BUS_ERROR_NULL is a C compound literal
        sd_bus_request_name(bus, "org.gnome.SettingsDaemon.MediaKeys", 0);
        const bool shot = sd_bus_call_method(bus, "org.gnome.Shell", "/org/gnome/Shell/Screenshot",
                                             "org.gnome.Shell.Screenshot", "Screenshot", &error,
                                             nullptr, "bbs", 0, 0, file.c_str()) >= 0;
        sd_bus_error_free(&error);
        return shot;
    });
    if (!taken) {
        return {};
    }
    return fs::exists(file) ? file : fs::path();
}

bool WaylandDesktop::grayscaleEffectLoaded() {
    int loaded = 0;
    const auto read = [&loaded](sd_bus_message* reply) {
        return sd_bus_message_read(reply, "b", &loaded) >= 0;
    };
    return callBus("org.kde.KWin", "/Effects", "org.kde.kwin.Effects", "isEffectLoaded", read, "s",
                   OLVANE_KWIN_EFFECT_ID) &&
           loaded;
}

std::optional<std::size_t> WaylandDesktop::colouredPixels(const std::string& name) {
#ifdef OLVANE_TEST_SCREENSHOTS
    return test::colouredPixels(screenshot(name));
#else
    (void)name;
    return std::nullopt;
#endif
}

bool WaylandDesktop::takesScreenshots() {
    if (!takesScreenshots_) {
        takesScreenshots_ = colouredPixels("first").has_value();
    }
    return *takesScreenshots_;
}

bool WaylandDesktop::showsGrey(const std::string& name) {
#ifdef OLVANE_TEST_SCREENSHOTS
    if (takesScreenshots()) {
        return picturesShowGrey([&] { return screenshot(name); });
    }
#endif
    (void)name;
    return eventually([&] { return grayscaleEffectLoaded(); });
}

bool WaylandDesktop::showsColour(const std::string& name) {
#ifdef OLVANE_TEST_SCREENSHOTS
    if (takesScreenshots()) {
        return picturesShowColour([&] { return screenshot(name); });
    }
#endif
    (void)name;
    return eventually([&] { return !grayscaleEffectLoaded(); });
}

// KWin's picture of its whole workspace comes as raw pixels down a pipe, beside its reply.
bool WaylandDesktop::kwinScreenshot(const fs::path& file) {
#ifdef OLVANE_TEST_SCREENSHOTS
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) < 0) {
        return false;
    }
    std::string pixels;
    std::thread reader([&pixels, from = pipe[0]] {
        char chunk[65536];
        ssize_t got = 0;
        pollfd readable{from, POLLIN, 0};
        while (::poll(&readable, 1, int(kPatience.count() * 1000)) > 0 &&
               (got = ::read(from, chunk, sizeof chunk)) > 0) {
            pixels.append(chunk, std::size_t(got));
        }
    });
    std::map<std::string, std::uint32_t> numbers;
    const auto read = [&numbers](sd_bus_message* reply) {
        if (sd_bus_message_enter_container(reply, 'a', "{sv}") < 0) {
            return false;
        }
        while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
            const char* key = nullptr;
            char type = 0;
            const char* contents = nullptr;
            if (sd_bus_message_read(reply, "s", &key) < 0 ||
                sd_bus_message_peek_type(reply, &type, &contents) < 0) {
                return false;
            }
            std::uint32_t number = 0;
            if (contents && (contents == std::string("u") || contents == std::string("i")) &&
                sd_bus_message_read(reply, "v", contents, &number) >= 0) {
                numbers[key] = number;
            } else if (sd_bus_message_skip(reply, "v") < 0) {
                return false;
            }
            sd_bus_message_exit_container(reply);
        }
        return sd_bus_message_exit_container(reply) >= 0;
    };
    const bool answered =
        callBus("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                "CaptureWorkspace", read, "a{sv}h", 0, pipe[1]);
    ::close(pipe[1]);
    reader.join();
    ::close(pipe[0]);
    const int width = int(numbers["width"]);
    const int height = int(numbers["height"]);
    const auto stride = qsizetype(numbers["stride"]);
    if (!answered || width <= 0 || height <= 0 ||
        pixels.size() < std::size_t(stride) * std::size_t(height)) {
        return false;
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height, stride,
                       QImage::Format(numbers["format"]));
    return image.save(QString::fromStdString(file.string()), "PNG");
#else
    (void)file;
    return false;
#endif
}

NativeWindow::NativeWindow(const std::string& applicationId, const std::string& title,
                           const std::string& size, const std::string& colour, Backend backend)
    : process_("/usr/bin/env",
               {backend == Backend::wayland ? "GDK_BACKEND=wayland" : "GDK_BACKEND=x11",
                "NO_AT_BRIDGE=1", "/usr/bin/python3",
                OLVANE_SOURCE_DIR "/tests/support/native-window.py", applicationId, title, size,
                colour}) {
    ready_ = waitForLine("ready", kPatience);
}

bool NativeWindow::waitForLine(const std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::size_t end = 0;
        while ((end = output_.find('\n')) != std::string::npos) {
            const auto next = output_.substr(0, end);
            output_.erase(0, end + 1);
            if (next.starts_with("text ")) {
                text_ = next.substr(5);
            } else if (next == "focus in" || next == "focus out") {
                focused_ = next == "focus in";
            } else if (next == "press") {
                ++presses_;
            }
            if (next == line) {
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms) {
            return false;
        }
        const auto more = process_.readStdout(4096, std::min(left, 100ms));
        output_ += more;
    }
}

bool NativeWindow::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
    return text_ == text || waitForLine("text " + text, timeout);
}

bool NativeWindow::waitForFocus(bool focused, std::chrono::milliseconds timeout) {
    return focused_ == focused || waitForLine(focused ? "focus in" : "focus out", timeout);
}

bool NativeWindow::waitForPress(std::chrono::milliseconds timeout) {
    if (presses_ > 0 || waitForLine("press", timeout)) {
        presses_ = 0;
        return true;
    }
    return false;
}

}  // namespace olvane::test
