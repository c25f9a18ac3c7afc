#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/RunLoop.h"
#include "platform/linux/compositor/CompositorLink.h"
#include "platform/linux/hyprland/HyprlandIpc.h"

namespace olvane::platform::os {

// Hyprland speaking for itself through its IPC: every window of the session from its lists of
// windows and monitors, asked anew after each event that may change where a window stands or
// which has the focus, and at each refresh() (Hyprland tells no move or resize of a window), those
// of a burst asking once. It carries out two requests, "activate" (the window gets the focus) and
// "close", as dispatches in the language of Hyprland's configuration; it has no pointer, icon or
// presses to tell. It keeps OlvaneMac's effects' windows above the window each lies over, which
// Hyprland raises over them when it gets the keyboard.
class HyprlandLink final : public CompositorLink {
  public:
    // Null when nothing answers on the event socket; attached once Hyprland has told its version
    // and its windows.
    static std::unique_ptr<HyprlandLink> connect(RunLoop& loop, const HyprlandSockets& sockets);
    ~HyprlandLink() override = default;
    HyprlandLink(const HyprlandLink&) = delete;
    HyprlandLink& operator=(const HyprlandLink&) = delete;

    void ask(std::string request) override;
    Handle addRequestSource(RequestSource) override { return {}; }
    void requestsWaiting() override {}
    void refresh() override { askWindows(); }

  private:
    explicit HyprlandLink(std::unique_ptr<HyprlandIpc> ipc);
    void start();
    void learnLanguage(std::string version);
    void eventTold(const HyprlandEvent& event);
    void askWindows();
    void windowsArrived(const std::optional<std::string>& replies);
    void raise(const std::vector<std::string>& effects);
    void lost();

    std::unique_ptr<HyprlandIpc> ipc_;
    std::string version_;
    bool lua_ = false;
    // Hyprland has told its version: its windows are asked from then on.
    bool started_ = false;
    bool windowsAsked_ = false;
    bool windowsStale_ = false;
    bool reportRefused_ = false;
    // The effects' windows asked to rise at the last report.
    std::set<std::string> raised_;
    Handle events_;
    Handle closed_;
};

}  // namespace olvane::platform::os
