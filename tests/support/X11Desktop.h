#pragma once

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
#include "support/XServer.h"

struct sd_bus;

namespace olvane::test {

// A real X11 desktop of its own under Xvfb, as Linux Mint runs them: XFCE (xfwm4 and
// xfce4-panel), MATE (marco and mate-panel) or Cinnamon (with xapp-sn-watcher, its
// StatusNotifier watcher), over a private session bus in a temporary HOME, with the panels their
// packages lay out. While it lives, this process's environment points at it (DISPLAY, the session
// and system buses, XDG_CURRENT_DESKTOP, HOME), so that what the test starts meanwhile runs in
// it.
class X11Desktop {
  public:
    enum class Kind { xfce, mate, cinnamon };

    X11Desktop(Kind kind, const std::string& screen);
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // The programs of the desktop that are not installed; empty when all are.
    static std::vector<std::string> missingPrograms(Kind kind);

    // Once its window manager runs and its panel's StatusNotifier watcher has a host; else `why`
    // says what failed.
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    Kind kind() const { return kind_; }
    const std::string& display() const { return server_->display(); }

    // Where the panel's tray draws its icons, in the root's pixels: the window of the tray's own
    // process in XFCE's and MATE's panels, the right half of Cinnamon's (the window list holds
    // the left); absent before it shows.
    std::optional<platform::Rect> trayArea();

    // How many calls of a StatusNotifier item's Activate (a click the tray tells) the item has
    // taken in so far: seen on the session bus, then followed by a call of the test's that the
    // item answered. A tray may ask for no answer, and the item reads its calls in turn.
    int activationsTaken();

  private:
    bool startSystemBus();
    bool start();
    void startProgram(const std::string& command);
    bool waitForWindowManager();
    bool waitForStatusNotifierHost();
    bool monitorActivations();

    Kind kind_;
    SavedEnvironment environment_;
    TempHome home_;
    std::optional<XServer> server_;
    // A stand-in for the system bus, which Cinnamon's applets ask for (printers).
    std::unique_ptr<BusDaemon> systemBus_;
    std::unique_ptr<PrivateSessionBus> bus_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
    // A monitor of the session bus, for the Activate calls.
    sd_bus* monitor_ = nullptr;
    int taken_ = 0;
    bool ready_ = false;
    std::string why_;
};

}  // namespace olvane::test
