#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Paths.h"
#include "platform/PointerLocation.h"
#include "platform/ProcessWatcher.h"
#include "platform/RunLoop.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "platform/linux/compositor/CompanionLink.h"
#include "platform/linux/compositor/CompanionOverview.h"
#include "platform/linux/compositor/CompanionPointer.h"
#include "platform/linux/compositor/CompanionPointerPresses.h"
#include "platform/linux/compositor/CompanionStacking.h"
#include "platform/linux/compositor/CompanionStatusIcon.h"
#include "platform/linux/compositor/CompanionWindowServer.h"
#include "platform/linux/compositor/CompanionWindows.h"
#include "platform/linux/compositor/CompanionWorkspace.h"
#include "platform/linux/compositor/GnomeShellExtension.h"
#include "platform/linux/compositor/KWinCompanionScript.h"
#include "platform/linux/freedesktop/AsyncBus.h"
#include "platform/linux/hyprland/HyprlandLink.h"
#include "platform/linux/sway/SwayLink.h"

namespace olvane {

// The windows of a Wayland session, which only the compositor sees: Sway's own IPC where $SWAYSOCK
// leads to it, Hyprland's where its instance signature does, else OlvaneMac's end of the companion
// inside GNOME Shell (an extension the install puts in place) or KWin (a script loaded at run
// time). Until the compositor's windows come, and without any, the X11 view (Xwayland's programs
// only) serves; the log says which, and the user is told once what keeps GNOME's extension from
// running, or that another program holds the socket it reaches OlvaneMac by.
class CompositorCompanion {
  public:
    static constexpr const char* kGnomeExtensionUuid = OLVANE_GNOME_EXTENSION_UUID;

    struct Fallbacks {
        platform::Workspace* workspace = nullptr;
        platform::WindowServer* windowServer = nullptr;
        platform::PointerLocation* pointer = nullptr;
        platform::PointerPresses* presses = nullptr;
        // What the X server holds of an Xwayland window's program, to name it as the X11
        // view does.
        platform::os::CompanionWorkspace::X11WindowNames x11WindowNames;
    };

    // Null outside a Wayland session, or without a session bus.
    static std::unique_ptr<CompositorCompanion> create(platform::RunLoop& loop,
                                                       platform::ProcessWatcher& processes,
                                                       const platform::Paths& paths,
                                                       Fallbacks fallbacks);
    ~CompositorCompanion();
    CompositorCompanion(const CompositorCompanion&) = delete;
    CompositorCompanion& operator=(const CompositorCompanion&) = delete;

    platform::Workspace& workspace() { return *workspace_; }
    platform::WindowServer& windowServer() { return *windowServer_; }
    // The compositor's where it tells it, else the X11 view's.
    platform::PointerLocation& pointer() {
        return pointer_ ? static_cast<platform::PointerLocation&>(*pointer_) : *fallbackPointer_;
    }
    // The session's mouse-downs, native windows' too.
    platform::PointerPresses& presses() { return *presses_; }
    // OlvaneMac's icon in GNOME Shell's top bar; null under Sway and Hyprland.
    platform::StatusIcon* statusIcon() { return statusIcon_.get(); }
    // GNOME Shell's overview, left before OlvaneMac shows a window; null under Sway and Hyprland.
    platform::DesktopOverview* overview() { return overview_.get(); }
    platform::os::CompositorLink& link() { return *link_; }
    // The companions' end inside GNOME Shell and KWin; null under Sway and Hyprland.
    platform::os::CompanionLink* companionLink() { return companionLink_; }
    platform::os::CompanionWindows& windows() { return *windows_; }
    // Keeps the fogs over native windows under KWin, Sway and Hyprland.
    platform::CompositorStacking& stacking() { return *stacking_; }
    // How the session's windows are seen, for the start-up's log.
    std::string description() const;
    // "sway" or "hyprland" where the compositor's own IPC shows the windows; empty otherwise.
    const std::string& ipcName() const { return ipcName_; }

  private:
    struct OwnIpc {
        std::unique_ptr<platform::os::CompositorLink> link;
        std::string name;
    };
    static OwnIpc ownIpcLink(platform::RunLoop& loop);
    // Sway's or Hyprland's IPC alone, or the companions' end on the session bus (`companionLink`,
    // owned as `link`).
    CompositorCompanion(platform::RunLoop& loop, const platform::Paths& paths,
                        std::unique_ptr<platform::os::CompositorLink> link,
                        std::unique_ptr<platform::os::AsyncBus> bus = nullptr,
                        platform::os::CompanionLink* companionLink = nullptr);
    void build(platform::ProcessWatcher& processes, Fallbacks fallbacks);
    void buildForCompanions();
    // Whether GNOME Shell (0) or KWin (1) is on the session bus.
    void checkCompositor(int index);
    void compositorAppeared(const std::string& name);
    void companionChanged();
    void ownIpcChanged(bool attached);
    void socketWasHeld();
    void tellUser(const std::string& advice);
    void checkGnomeExtension();
    void tellGnomeExtensionState(const platform::os::GnomeExtensionState& state);

    platform::RunLoop& loop_;
    const platform::Paths& paths_;
    std::unique_ptr<platform::os::AsyncBus> bus_;
    std::unique_ptr<platform::os::CompositorLink> link_;
    platform::os::CompanionLink* companionLink_ = nullptr;
    std::string ipcName_;
    std::unique_ptr<platform::os::CompanionWindows> windows_;
    std::unique_ptr<platform::os::CompanionWorkspace> workspace_;
    std::unique_ptr<platform::os::CompanionWindowServer> windowServer_;
    std::unique_ptr<platform::os::CompanionPointer> pointer_;
    platform::PointerLocation* fallbackPointer_ = nullptr;
    std::unique_ptr<platform::os::CompanionPointerPresses> presses_;
    std::unique_ptr<platform::os::CompanionStatusIcon> statusIcon_;
    std::unique_ptr<platform::os::CompanionOverview> overview_;
    std::unique_ptr<platform::CompositorStacking> stacking_;
    std::unique_ptr<platform::os::KWinCompanionScript> kwinScript_;
    bool gnomeShell_ = false;
    // Told once a run that not every application is seen.
    bool toldUser_ = false;
    std::optional<bool> wasAttached_;
    platform::Handle companionWatch_;
    platform::Handle problems_;
    platform::Handle failures_;
    platform::Handle socketHeld_;
    platform::Handle kwinFailures_;
    // The call, or the wait before it is made again.
    platform::Handle compositorChecks_[2];
    platform::Handle gnomeCheckLater_;
    platform::Handle gnomeQuestion_;
};

}  // namespace olvane
