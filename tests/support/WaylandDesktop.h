#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "support/BusDaemon.h"
#include "support/ChildProcess.h"
#include "support/PrivateSessionBus.h"
#include "support/SavedEnvironment.h"
#include "support/TempHome.h"

namespace olvane::test {

// A real headless Wayland desktop of its own with its Xwayland: GNOME Shell, KWin or Sway, over a
// private system bus and session bus, in a temporary HOME. While it lives, this process's
// environment points at it (the session bus, WAYLAND_DISPLAY, DISPLAY for Xwayland,
// XDG_SESSION_TYPE=wayland, Sway's SWAYSOCK), so that what the test starts meanwhile runs in it.
// The desktop is driven with its own input (a Clutter virtual device through the Shell's Eval;
// KWin's fake input; wlroots' virtual pointer and keyboard), never through Xwayland, which the
// compositor would not hear. Sway refuses to run as root: for a test run as root it runs as
// nobody, whose Xwayland lets root's programs in.
class WaylandDesktop {
  public:
    enum class Kind { gnomeShell, kwin, sway };
    struct Options {
        Kind kind = Kind::gnomeShell;
        std::string size = "1280x800";
        // GNOME: a second monitor of that size, to the right of the first; none when empty.
        std::string secondMonitor{};
        // KWin and Sway: its screen's scale (GNOME's is set once it runs: setMonitorScale).
        double scale = 1;
        // GNOME: OlvaneMac's extension installed and enabled before the Shell starts.
        bool companionExtension = true;
        // GNOME: the program the extension talks to; the test's own when empty.
        std::filesystem::path companionProgram{};
        // GNOME: the system's AppIndicator extension enabled too, when installed.
        bool appIndicator = false;
        // KWin: OlvaneMac's grayscale effect laid in the user's data folder before KWin starts.
        bool grayscaleEffect = false;
        // KWin: its scripted effects applied on the software renderer here, as a GPU allows.
        bool forceEffects = false;
    };
    // The AppIndicator extension installed for the GNOME Shell the desktop runs, its UUID; empty
    // without one that declares that Shell.
    static std::string appIndicatorExtension();

    explicit WaylandDesktop(Options options);
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    // Whether the compositor is installed at all.
    static bool installed(Kind kind);
#ifdef OLVANE_GNOME_EXTENSION_FLAVOURS
    // OlvaneMac's extension as built, in the flavour the installed GNOME Shell loads.
    static std::filesystem::path companionExtensionFlavour();
#endif
    // False when the compositor could not be started: `why` says why.
    bool ready() const {
        return ready_;
    }
    const std::string& why() const {
        return why_;
    }
    Kind kind() const {
        return options_.kind;
    }
    const TempHome& home() const {
        return home_;
    }
    pid_t compositorPid() const {
        return compositor_ ? compositor_->pid() : -1;
    }

    // GNOME Shell: the value of a JavaScript expression, as org.gnome.Shell.Eval gives it (the
    // test's own extension turns the Shell's unsafe mode on); nullopt when it threw.
    std::optional<std::string> shellEval(const std::string& script);
    // GNOME Shell: its monitor at `scale` (the layout in device pixels, as GNOME's default is),
    // once the Shell has taken it.
    bool setMonitorScale(int scale);
    // GNOME: the second monitor, to the right of the first, at `scale` and primary: the top bar
    // stands there.
    bool makeSecondMonitorPrimary(int scale);
    // GNOME Shell: a monitor's area in the Shell's pixels, and how many of them make one of the
    // user's points there: its scale where GNOME lays the monitors out in device pixels (43), 1
    // where it lays them out in points (48 as Debian 13 sets it up).
    struct ShellMonitor {
        platform::Rect area;
        double pixelsPerPoint = 1;
    };
    std::optional<ShellMonitor> shellMonitor(int index);
    // KWin: runs a script; the lines it print()ed, nullopt when it threw.
    std::optional<std::vector<std::string>> kwinScript(const std::string& script);
    // KWin: ends the compositor, and every client of it, then starts it again on the same buses.
    bool restartKWin();
    // Sway: a command of its own (swaymsg); false when it refused it.
    bool swayCommand(const std::string& command);
    // Sway: its layout tree, as get_tree gives it.
    std::string swayTree();

    // The compositor's own pointer and keyboard, in its global logical pixels. A click presses
    // and releases the button as a hand does, apart: KWin 6 raises the window it activates at
    // the release, once the window has the focus.
    bool movePointer(double x, double y);
    bool click(double x, double y);
    // GNOME Shell: two clicks a tenth of a second apart.
    bool doubleClick(double x, double y);
    bool type(const std::string& text);
    // KWin: a click where the pointer stands, by a mouse plugged in (or woken) that very moment,
    // the session having none before: KWin alone hears its first press.
    bool clickWithMouseJustPluggedIn();

    // What the compositor wrote so far, for a failure to show.
    std::string compositorLog() const;

    // What the user sees, as a PNG file; empty when it could not be had.
    std::filesystem::path screenshot(const std::string& name);
    // KWin: whether OlvaneMac's grayscale effect is loaded.
    bool grayscaleEffectLoaded();
    // How many pixels of what the user sees have a colour (channels more than 30 apart: more
    // than a grey's rounding), from a screenshot kept as `name`; nullopt without one.
    std::optional<std::size_t> colouredPixels(const std::string& name);
    // KWin, within kPatience: every window grey, or more than a few windows' worth of colour,
    // in screenshots kept as `name`. Where KWin takes none (drawing without OpenGL), whether
    // OlvaneMac's effect is loaded says it instead.
    bool showsGrey(const std::string& name);
    bool showsColour(const std::string& name);

  private:
    bool startGnomeShell();
    bool startKWin();
    bool startSway();
    bool waitForKWinScripting();
    // The program that moves the compositor's own pointer and types on its keyboard.
    std::unique_ptr<ChildProcess> startInputHelper() const;
    bool fakeInput(const std::string& command);
    bool pointerRestsAt(double x, double y);
    bool kwinScreenshot(const std::filesystem::path& file);
    bool takesScreenshots();
    bool waitForLog(const std::string& text, std::chrono::seconds timeout);
    void removeStaleX11Locks();
    void setEnvironment(const char* name, const std::string& value);

    Options options_;
    TempHome home_;
    std::unique_ptr<BusDaemon> systemBus_;
    std::unique_ptr<PrivateSessionBus> sessionBus_;
    std::unique_ptr<ChildProcess> compositor_;
    std::unique_ptr<ChildProcess> fakeInput_;
    // Sway: its own runtime folder (its user's when run as nobody) and IPC socket.
    std::filesystem::path swayRuntime_;
    std::string swaySocket_;
    std::string fakeInputOutput_;
    int kwinScripts_ = 0;
    std::optional<bool> takesScreenshots_;
    std::filesystem::path log_;
    std::string waylandName_;
    SavedEnvironment environment_;
    bool ready_ = false;
    std::string why_;
};

// A GTK 3 window of a program of its own, native Wayland unless on X11 (Xwayland, or an X server
// of the test's), with a text entry; it tells each change of the entry and of its focus, and
// each press below the entry.
class NativeWindow {
  public:
    enum class Backend { wayland, x11 };
    // `colour` ("#000000") fills the window below its entry; the theme's when empty.
    NativeWindow(const std::string& applicationId, const std::string& title,
                 const std::string& size = "640x400", const std::string& colour = {},
                 Backend backend = Backend::wayland);
    // Once it showed its window.
    bool ready() const { return ready_; }
    pid_t pid() const { return process_.pid(); }
    ChildProcess& process() { return process_; }
    // Waits until the entry reads `text`, or the window has the focus (`focused`).
    bool waitForText(const std::string& text, std::chrono::milliseconds timeout = kPatience);
    bool waitForFocus(bool focused, std::chrono::milliseconds timeout = kPatience);
    // Until a press comes that came after the previous one waited for.
    bool waitForPress(std::chrono::milliseconds timeout = kPatience);

  private:
    bool waitForLine(const std::string& line, std::chrono::milliseconds timeout);

    ChildProcess process_;
    std::string output_;
    std::string text_;
    std::optional<bool> focused_;
    int presses_ = 0;
    bool ready_ = false;
};

}  // namespace olvane::test
