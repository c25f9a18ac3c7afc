#include "platform/linux/hyprland/HyprlandCtmDevice.h"

#include <sys/socket.h>
#include <wayland-client.h>

#include <algorithm>
#include <cmath>

#include "hyprland-ctm-control-v1-client-protocol.h"

namespace olvane::platform::os {
namespace {

constexpr std::uint32_t kManagerVersion = 2;
constexpr std::uint32_t kOutputVersion = 3;
constexpr const char* kManagerInterface = "hyprland_ctm_control_manager_v1";

// The matrix in Wayland's fixed point (1/256), each row summing to what it sums to exactly: the
// largest term of a row takes what rounding its terms lost, so that white stays white.
std::array<wl_fixed_t, 9> fixedMatrix(const ColourMatrix& matrix) {
    std::array<wl_fixed_t, 9> fixed{};
    for (std::size_t row = 0; row < 3; ++row) {
        double sum = 0;
        int fixedSum = 0;
        std::size_t largest = row * 3;
        for (std::size_t i = row * 3; i < row * 3 + 3; ++i) {
            fixed[i] = wl_fixed_from_double(matrix[i]);
            sum += matrix[i];
            fixedSum += fixed[i];
            largest = matrix[i] > matrix[largest] ? i : largest;
        }
        fixed[largest] += wl_fixed_from_double(sum) - fixedSum;
    }
    return fixed;
}

void releaseOutput(wl_output* output) {
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(output);
    } else {
        wl_output_destroy(output);
    }
}

}  // namespace

HyprlandCtmDevice::HyprlandCtmDevice(RunLoop& loop, std::string display)
    : loop_(loop), display_(std::move(display)) {}

HyprlandCtmDevice::~HyprlandCtmDevice() {
    loads_ = 1;
    unload();
}

bool HyprlandCtmDevice::offered() {
    if (connected()) {
        return wayland_->global(kManagerInterface).has_value();
    }
    const auto wayland = WaylandConnection::open(loop_, display_);
    return wayland && wayland->global(kManagerInterface).has_value();
}

RemapLoadResult HyprlandCtmDevice::load() {
    ++loads_;
    if (connected()) {
        return RemapLoadResult::loaded(true);
    }
    unloadConnection();
    wayland_ = WaylandConnection::open(loop_, display_);
    if (!wayland_ || !wayland_->global(kManagerInterface)) {
        const bool compositor = wayland_ != nullptr;
        wayland_.reset();
        --loads_;
        return RemapLoadResult::frameworkMissing(
            compositor ? "le compositeur n’offre pas hyprland_ctm_control_manager_v1"
                       : "aucun compositeur Wayland ne répond");
    }
    followOutputs();
    for (const auto& connection : connections_) {
        connection->socket.store(wayland_->socket());
    }
    return RemapLoadResult::loaded(true);
}

void HyprlandCtmDevice::unload() {
    if (loads_ == 0 || --loads_ > 0) {
        return;
    }
    unloadConnection();
}

// What the connection holds goes with it: the matrix too, which Hyprland gives back.
void HyprlandCtmDevice::unloadConnection() {
    for (const auto& connection : connections_) {
        connection->socket.store(-1);
    }
    if (wayland_) {
        letGo();
        globals_.cancel();
        for (const auto& [name, output] : outputs_) {
            releaseOutput(output);
        }
        wayland_->flush();
    }
    outputs_.clear();
    wayland_.reset();
}

void HyprlandCtmDevice::followOutputs() {
    for (const auto& global : wayland_->globals()) {
        outputOffered(global);
    }
    globals_ =
        wayland_->observeGlobals([this](const WaylandConnection::Global& global, bool offered) {
            if (offered) {
                outputOffered(global);
            } else {
                outputWithdrawn(global.name);
            }
        });
    wayland_->flush();
}

// An output that comes while the screen is grey turns grey with the others.
void HyprlandCtmDevice::outputOffered(const WaylandConnection::Global& global) {
    if (global.interface != wl_output_interface.name) {
        return;
    }
    auto* output =
        static_cast<wl_output*>(wayland_->bind(global, wl_output_interface, kOutputVersion));
    if (!output) {
        return;
    }
    outputs_[global.name] = output;
    if (manager_ && grey_) {
        apply(manager_, kGrayscaleMatrix);
    }
    wayland_->flush();
}

void HyprlandCtmDevice::outputWithdrawn(std::uint32_t name) {
    if (const auto found = outputs_.find(name); found != outputs_.end()) {
        releaseOutput(found->second);
        outputs_.erase(found);
        wayland_->flush();
    }
}

std::optional<std::vector<FramebufferServiceEntry>> HyprlandCtmDevice::matchServices() {
    if (!connected()) {
        return std::nullopt;
    }
    return std::vector<FramebufferServiceEntry>{{kService, ExternalProperty::Absent}};
}

RemapStatus HyprlandCtmDevice::open(const std::string& service, RemapConnection& connection) {
    if (!connected()) {
        return remap::kBadArgument;
    }
    if (service != kService) {
        return remap::kNotFound;
    }
    auto opened = std::make_unique<Connection>();
    opened->socket.store(wayland_->socket());
    connection = reinterpret_cast<RemapConnection>(opened.get());
    connections_.push_back(std::move(opened));
    return remap::kSuccess;
}

void HyprlandCtmDevice::close(RemapConnection connection) {
    std::erase_if(connections_, [connection](const auto& open) {
        return reinterpret_cast<RemapConnection>(open.get()) == connection;
    });
}

HyprlandCtmDevice::Connection* HyprlandCtmDevice::find(RemapConnection connection) const {
    for (const auto& open : connections_) {
        if (reinterpret_cast<RemapConnection>(open.get()) == connection) {
            return open.get();
        }
    }
    return nullptr;
}

hyprland_ctm_control_manager_v1* HyprlandCtmDevice::bindManager() {
    const auto offered = wayland_->global(kManagerInterface);
    if (!offered) {
        return nullptr;
    }
    return static_cast<hyprland_ctm_control_manager_v1*>(
        wayland_->bind(*offered, hyprland_ctm_control_manager_v1_interface, kManagerVersion));
}

void HyprlandCtmDevice::apply(hyprland_ctm_control_manager_v1* manager,
                              const ColourMatrix& matrix) {
    const auto m = fixedMatrix(matrix);
    for (const auto& [name, output] : outputs_) {
        hyprland_ctm_control_manager_v1_set_ctm_for_output(manager, output, m[0], m[1], m[2], m[3],
                                                           m[4], m[5], m[6], m[7], m[8]);
    }
    hyprland_ctm_control_manager_v1_commit(manager);
}

RemapStatus HyprlandCtmDevice::setMode(RemapConnection connection, std::uint32_t mode) {
    if (!find(connection) || !connected()) {
        return remap::kBadArgument;
    }
    if (mode == kRemapModeColour) {
        if (manager_) {
            apply(manager_, kIdentityMatrix);
            letGo();
        }
        grey_ = false;
        return wayland_->roundtrip() ? remap::kSuccess : remap::kFailed;
    }
    if (mode != kRemapModeGrayscale) {
        return remap::kBadArgument;
    }
    if (!manager_) {
        manager_ = bindManager();
        if (!manager_) {
            return remap::kNotFound;
        }
        blocked_ = false;
        static const hyprland_ctm_control_manager_v1_listener listener = {
            [](void* data, hyprland_ctm_control_manager_v1*) {
                static_cast<HyprlandCtmDevice*>(data)->blocked_ = true;
            }};
        hyprland_ctm_control_manager_v1_add_listener(manager_, &listener, this);
    }
    apply(manager_, kGrayscaleMatrix);
    // Hyprland says at once, on binding, whether another program holds the matrix.
    if (!wayland_->roundtrip()) {
        return remap::kFailed;
    }
    if (blocked_) {
        letGo();
        wayland_->flush();
        heldElsewhere_.emit();
        return remap::kHeldElsewhere;
    }
    grey_ = true;
    return remap::kSuccess;
}

void HyprlandCtmDevice::letGo() {
    if (manager_) {
        hyprland_ctm_control_manager_v1_destroy(manager_);
        manager_ = nullptr;
    }
    grey_ = false;
}

RemapStatus HyprlandCtmDevice::getMode(RemapConnection connection, std::uint32_t& mode) {
    if (!find(connection)) {
        return remap::kBadArgument;
    }
    mode = manager_ && grey_ && connected() ? kRemapModeGrayscale : kRemapModeColour;
    return remap::kSuccess;
}

RemapStatus HyprlandCtmDevice::resetOwnGrayscale(RemapConnection connection, long& reset) {
    reset = 0;
    if (!find(connection) || !connected()) {
        return remap::kBadArgument;
    }
    if (manager_ && grey_) {
        const auto status = setMode(connection, kRemapModeColour);
        reset = status == remap::kSuccess ? 1 : 0;
        return status;
    }
    auto* manager = bindManager();
    if (!manager) {
        return remap::kNotFound;
    }
    apply(manager, kIdentityMatrix);
    hyprland_ctm_control_manager_v1_destroy(manager);
    return wayland_->roundtrip() ? remap::kSuccess : remap::kFailed;
}

SignalSafeSetMode HyprlandCtmDevice::signalSafeSetMode() const {
    return &HyprlandCtmDevice::endFromSignal;
}

RemapStatus HyprlandCtmDevice::endFromSignal(RemapConnection connection, std::uint32_t mode) {
    const auto* open = reinterpret_cast<const Connection*>(connection);
    const int socket = open ? open->socket.load() : -1;
    if (mode != kRemapModeColour || socket < 0) {
        return remap::kUnsupported;
    }
    return ::shutdown(socket, SHUT_RDWR) == 0 ? remap::kSuccess : remap::kFailed;
}

}  // namespace olvane::platform::os
