#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ComposedText.h"
#include "platform/FileWatcher.h"
#include "platform/GrayscaleSwitch.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/linux/kde/KWinVersion.h"
#include "platform/sim/SimGrayscaleSwitch.h"

namespace olvane {

// What the session offers for turning the screen grey, as found when the program starts.
struct GrayscaleDesktop {
    bool ctmOutputs = false;    // some X11 output has a "CTM" property
    bool gnomeShell = false;    // the Shell owns org.gnome.Shell on the session bus
    bool gnomeSchemas = false;  // the zoom's schemas are installed
    std::optional<platform::os::KWinVersion> kwin;  // the version org.kde.KWin states
    // Why the module that reaches GSettings could not be opened; empty when it was, or was not
    // needed.
    platform::ComposedText gsettingsModuleFailure;
    // The tests ask for the simulated display where nothing else greys (kSimulationVariable).
    bool simulationAsked = false;
    // The Wayland compositor (Hyprland) offers its colour matrix to OlvaneMac's connection.
    bool hyprlandCtm = false;
};

// Which colour-remap device and which desktop switch serve the filter, and the words of the log.
struct GrayscaleRoute {
    // The framebuffer path goes through the RandR CTM device whenever neither Hyprland's matrix
    // nor the simulated display serves; without a CTM its probe fails, and the desktop's switch
    // takes over.
    enum class Display : std::uint8_t { RandrCtm, HyprlandCtm, Simulated };
    enum class Switch : std::uint8_t { GnomeZoom, KWinEffect, Simulated, Unavailable };

    Display display = Display::Simulated;
    Switch desktopSwitch = Switch::Simulated;
    platform::ComposedText description;

    // Whether anything can turn this desktop's screen grey.
    bool greys() const { return desktopSwitch != Switch::Unavailable; }

    static GrayscaleRoute choose(const GrayscaleDesktop& desktop);
};

// The desktop's own grayscale switch for this run: GNOME's zoom, OlvaneMac's effect in KWin, or
// the simulated one. Even while a CTM serves the filter, a desktop switch stays chosen, so that
// the forced reset after a crash still gives back a screen that an earlier run left grey. Where
// the switch finds that the screen cannot turn grey at all, the user is told once, in a desktop
// notification.
class DesktopGrayscale {
  public:
    // Set to 1 by the test harness: where nothing can grey the screen, the simulated display
    // (a file the tests read) serves. Nothing else sets it: a real session says it cannot grey.
    static constexpr const char* kSimulationVariable = "OLVANE_SIMULATED_DISPLAY";

    // Looks at the session bus and the installed schemas. The loop and the file watcher let the
    // switch see the user turn the desktop's grayscale off by other means.
    DesktopGrayscale(const platform::Paths& paths, bool ctmOutputs, platform::RunLoop& loop,
                     platform::FileWatcher& files, bool hyprlandCtm = false);

    const GrayscaleRoute& route() const { return route_; }
    // What the session offered when the program started.
    const GrayscaleDesktop& desktop() const { return session_; }
    platform::GrayscaleSwitch& grayscaleSwitch();

    // Where the install of the running program laid KWin's effect; nullopt for a program that
    // was not installed so.
    static std::optional<std::filesystem::path> installedKWinEffect(
        const std::filesystem::path& program);

  private:
    GrayscaleDesktop session_;
    GrayscaleRoute route_;
    std::unique_ptr<platform::GrayscaleSwitch> desktop_;
    platform::sim::SimGrayscaleSwitch simulated_;
    platform::Handle delayedSwitchOn_;
    bool toldUser_ = false;
};

}  // namespace olvane
