#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ColorRemapDevice.h"
#include "platform/ColourMatrix.h"
#include "platform/Handle.h"
#include "platform/RunLoop.h"
#include "platform/Signal.h"
#include "platform/linux/wayland/WaylandConnection.h"

struct hyprland_ctm_control_manager_v1;
struct wl_output;

namespace olvane::platform::os {

// Hyprland's colour matrix, one for each output (hyprland-ctm-control-v1), through a Wayland
// connection of OlvaneMac's own. One service covers every output: mode 2 sets the grayscale
// matrix on each, mode 0 gives the matrix back. Only one client at a time may hold the matrix,
// the first to ask (hyprsunset, say), and Hyprland gives every output the identity again when
// that client lets go or its connection ends, however it ends: the matrix is asked for only
// while the screen is to be grey, and an answer that another program holds it fails the switch.
class HyprlandCtmDevice final : public ColorRemapDevice {
  public:
    static constexpr const char* kService = "hyprland-ctm";

    // `display`: the compositor's socket (WAYLAND_DISPLAY's when empty).
    explicit HyprlandCtmDevice(RunLoop& loop, std::string display = {});
    ~HyprlandCtmDevice() override;
    HyprlandCtmDevice(const HyprlandCtmDevice&) = delete;
    HyprlandCtmDevice& operator=(const HyprlandCtmDevice&) = delete;

    // For later loads: the compositor to connect to.
    void setDisplay(std::string display) { display_ = std::move(display); }
    // Whether the compositor offers the matrix; connects for the time of the call when not
    // loaded.
    bool offered();
    // Each time a switch to grey finds the matrix held by another program.
    Handle observeHeldElsewhere(std::function<void()> observer) {
        return heldElsewhere_.connect([observer] { observer(); });
    }

    RemapLoadResult load() override;
    void unload() override;
    std::optional<std::vector<FramebufferServiceEntry>> matchServices() override;
    RemapStatus open(const std::string& service, RemapConnection& connection) override;
    void close(RemapConnection connection) override;
    RemapStatus setMode(RemapConnection connection, std::uint32_t mode) override;
    // 2 while this device holds the matrix and set grey on it.
    RemapStatus getMode(RemapConnection connection, std::uint32_t& mode) override;
    // Where this device holds no grey, asks for the matrix, gives every output the identity and
    // lets go in one message, which Hyprland carries out whole before any other client's and
    // ignores while another program holds the matrix: a grey left by a run that is gone, should
    // Hyprland not have given the colour back itself, goes; anyone else's matrix stays.
    RemapStatus resetOwnGrayscale(RemapConnection connection, long& reset) override;
    // Mode 0 only: ends the connection, on which Hyprland gives every output the identity.
    SignalSafeSetMode signalSafeSetMode() const override;
    std::optional<TransferTable> readMainDisplayTransfer() override { return std::nullopt; }
    void writeMainDisplayTransfer(const TransferTable&) override {}

  private:
    struct Connection {
        std::atomic<int> socket{-1};
    };

    static RemapStatus endFromSignal(RemapConnection connection, std::uint32_t mode);
    bool connected() const { return wayland_ && wayland_->alive(); }
    Connection* find(RemapConnection connection) const;
    void followOutputs();
    void outputOffered(const WaylandConnection::Global& global);
    void outputWithdrawn(std::uint32_t name);
    // Sets `matrix` on every output and commits it.
    void apply(hyprland_ctm_control_manager_v1* manager, const ColourMatrix& matrix);
    hyprland_ctm_control_manager_v1* bindManager();
    void letGo();
    void unloadConnection();

    RunLoop& loop_;
    std::string display_;
    int loads_ = 0;
    std::unique_ptr<WaylandConnection> wayland_;
    std::map<std::uint32_t, wl_output*> outputs_;
    hyprland_ctm_control_manager_v1* manager_ = nullptr;
    // Hyprland said another program holds the matrix.
    bool blocked_ = false;
    bool grey_ = false;
    std::vector<std::unique_ptr<Connection>> connections_;
    Signal<> heldElsewhere_;
    Handle globals_;
};

}  // namespace olvane::platform::os
