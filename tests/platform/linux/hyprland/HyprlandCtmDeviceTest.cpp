// Hyprland's colour matrix as OlvaneMac asks for it, against a compositor of the test's own (on a
// thread of its own) that keeps the matrix as Hyprland does: the first client to ask holds it,
// any other is told it is blocked and ignored, and the identity comes back when the holder lets
// go or its connection ends.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <wayland-server.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <thread>

#include "hyprland-ctm-control-v1-server-protocol.h"
#include "platform/linux/hyprland/HyprlandCtmDevice.h"
#include "platform/linux/kernel/UnixSocketAddress.h"
#include "platform/sim/ManualRunLoop.h"
#include "support/TempHome.h"

namespace olvane::platform::os {
namespace {

using namespace std::chrono_literals;
using Matrix = std::array<wl_fixed_t, 9>;

const Matrix kIdentity = {256, 0, 0, 0, 256, 0, 0, 0, 256};

class MatrixCompositor {
  public:
    // `resetsOnLeaving` false: a holder's end leaves its matrix, as no compositor should.
    MatrixCompositor(const std::filesystem::path& socket, bool resetsOnLeaving = true)
        : display_(wl_display_create()), resetsOnLeaving_(resetsOnLeaving) {
        const auto address = unixSocketAddress(socket.string());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_TRUE(address && ::bind(fd, asSockaddr(*address), sizeof *address) == 0 &&
                    ::listen(fd, 8) == 0 && wl_display_add_socket_fd(display_, fd) == 0);
        wl_global_create(display_, &wl_output_interface, 3, this, bindOutput);
        wl_global_create(display_, &hyprland_ctm_control_manager_v1_interface, 2, this,
                         bindManager);
        thread_ = std::thread([this] {
            while (!stop_) {
                wl_event_loop_dispatch(wl_display_get_event_loop(display_), 20);
                wl_display_flush_clients(display_);
            }
        });
    }
    ~MatrixCompositor() {
        stop_ = true;
        thread_.join();
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
    }

    // What the output shows.
    Matrix shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    int managersBound() {
        std::lock_guard lock(mutex_);
        return bound_;
    }
    bool held() {
        std::lock_guard lock(mutex_);
        return holder_ != nullptr;
    }
    bool showsWithin(const Matrix& matrix, std::chrono::milliseconds limit) {
        for (auto waited = 0ms; waited < limit; waited += 10ms) {
            if (shown() == matrix) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

  private:
    struct Manager {
        MatrixCompositor* compositor = nullptr;
        bool blocked = false;
        Matrix pending = kIdentity;
    };

    static void bindOutput(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
        static const struct wl_output_interface implementation = {
            [](wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }};
        auto* resource = wl_resource_create(client, &wl_output_interface, int(version), id);
        wl_resource_set_implementation(resource, &implementation, nullptr, nullptr);
    }

    static void bindManager(wl_client* client, void* data, std::uint32_t version,
                            std::uint32_t id) {
        static const struct hyprland_ctm_control_manager_v1_interface implementation = {
            [](wl_client*, wl_resource* resource, wl_resource*, wl_fixed_t m0, wl_fixed_t m1,
               wl_fixed_t m2, wl_fixed_t m3, wl_fixed_t m4, wl_fixed_t m5, wl_fixed_t m6,
               wl_fixed_t m7, wl_fixed_t m8) {
                auto* manager = static_cast<Manager*>(wl_resource_get_user_data(resource));
                manager->pending = {m0, m1, m2, m3, m4, m5, m6, m7, m8};
            },
            [](wl_client*, wl_resource* resource) {
                auto* manager = static_cast<Manager*>(wl_resource_get_user_data(resource));
                if (!manager->blocked) {
                    std::lock_guard lock(manager->compositor->mutex_);
                    manager->compositor->shown_ = manager->pending;
                }
            },
            [](wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }};
        auto& compositor = *static_cast<MatrixCompositor*>(data);
        auto* resource = wl_resource_create(client, &hyprland_ctm_control_manager_v1_interface,
                                            int(version), id);
        auto* manager = new Manager{&compositor};
        wl_resource_set_implementation(resource, &implementation, manager, [](wl_resource* r) {
            auto* gone = static_cast<Manager*>(wl_resource_get_user_data(r));
            gone->compositor->left(gone);
            delete gone;
        });
        std::lock_guard lock(compositor.mutex_);
        ++compositor.bound_;
        if (compositor.holder_) {
            manager->blocked = true;
            hyprland_ctm_control_manager_v1_send_blocked(resource);
        } else {
            compositor.holder_ = manager;
        }
    }

    void left(Manager* manager) {
        std::lock_guard lock(mutex_);
        if (manager != holder_) {
            return;
        }
        holder_ = nullptr;
        if (resetsOnLeaving_) {
            shown_ = kIdentity;
        }
    }

    wl_display* display_;
    bool resetsOnLeaving_;
    std::mutex mutex_;
    Matrix shown_ = kIdentity;
    Manager* holder_ = nullptr;
    int bound_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class HyprlandCtmDeviceTest : public ::testing::Test {
  protected:
    // A device connected to the compositor, with its service open.
    struct Opened {
        std::unique_ptr<HyprlandCtmDevice> device;
        RemapConnection connection = 0;
    };
    Opened open() {
        Opened opened{std::make_unique<HyprlandCtmDevice>(loop_, socket_.string())};
        EXPECT_EQ(opened.device->load().outcome, RemapLoadResult::Outcome::Loaded);
        EXPECT_EQ(opened.device->open(HyprlandCtmDevice::kService, opened.connection),
                  remap::kSuccess);
        return opened;
    }
    // Each row the luma's weights (green's the most, blue's the least), summing to one exactly.
    static bool isGrey(const Matrix& m) {
        for (std::size_t row = 0; row < 9; row += 3) {
            if (!std::equal(m.begin(), m.begin() + 3, m.begin() + row) ||
                m[row] + m[row + 1] + m[row + 2] != 256) {
                return false;
            }
        }
        return m[1] > m[0] && m[0] > m[2] && m[2] > 0;
    }

    test::TempHome home_;
    sim::ManualRunLoop loop_;
    std::filesystem::path socket_ = home_.root() / "wayland-test";
};

TEST_F(HyprlandCtmDeviceTest, GreyOnlyWhileAskedAndTheMatrixLetGoWithIt) {
    MatrixCompositor compositor(socket_);
    auto app = open();
    EXPECT_TRUE(app.device->offered());
    std::uint32_t mode = 9;
    ASSERT_EQ(app.device->getMode(app.connection, mode), remap::kSuccess);
    EXPECT_EQ(mode, kRemapModeColour);
    EXPECT_EQ(compositor.managersBound(), 0);

    ASSERT_EQ(app.device->setMode(app.connection, kRemapModeGrayscale), remap::kSuccess);
    EXPECT_TRUE(isGrey(compositor.shown()));
    ASSERT_EQ(app.device->getMode(app.connection, mode), remap::kSuccess);
    EXPECT_EQ(mode, kRemapModeGrayscale);

    ASSERT_EQ(app.device->setMode(app.connection, kRemapModeColour), remap::kSuccess);
    EXPECT_EQ(compositor.shown(), kIdentity);
    EXPECT_FALSE(compositor.held());
}

TEST_F(HyprlandCtmDeviceTest, AMatrixHeldByAnotherProgramStaysItsOwn) {
    MatrixCompositor compositor(socket_);
    auto sunset = open();
    ASSERT_EQ(sunset.device->setMode(sunset.connection, kRemapModeGrayscale), remap::kSuccess);
    const auto theirs = compositor.shown();

    auto app = open();
    int told = 0;
    const auto watch = app.device->observeHeldElsewhere([&] { ++told; });
    EXPECT_EQ(app.device->setMode(app.connection, kRemapModeGrayscale), remap::kHeldElsewhere);
    EXPECT_EQ(told, 1);
    long reset = -1;
    EXPECT_EQ(app.device->resetOwnGrayscale(app.connection, reset), remap::kSuccess);
    EXPECT_EQ(reset, 0);
    EXPECT_EQ(compositor.shown(), theirs);
    EXPECT_TRUE(compositor.held());
}

// The crash handlers end the connection, and the compositor gives the colour back.
TEST_F(HyprlandCtmDeviceTest, TheCrashLineEndsTheConnection) {
    MatrixCompositor compositor(socket_);
    auto app = open();
    ASSERT_EQ(app.device->setMode(app.connection, kRemapModeGrayscale), remap::kSuccess);
    const auto endConnection = app.device->signalSafeSetMode();
    EXPECT_EQ(endConnection(app.connection, kRemapModeGrayscale), remap::kUnsupported);
    EXPECT_EQ(endConnection(app.connection, kRemapModeColour), remap::kSuccess);
    EXPECT_TRUE(compositor.showsWithin(kIdentity, 5s));
}

// Where a grey outlived its program, the reset of another gives the colour back and lets go of
// the matrix in the same message, so that a new run may take it at once.
TEST_F(HyprlandCtmDeviceTest, TheResetTakesBackAGreyLeftBehind) {
    MatrixCompositor compositor(socket_, false);
    {
        auto gone = open();
        ASSERT_EQ(gone.device->setMode(gone.connection, kRemapModeGrayscale), remap::kSuccess);
    }
    ASSERT_FALSE(compositor.showsWithin(kIdentity, 100ms));
    auto watchdog = open();
    long reset = -1;
    EXPECT_EQ(watchdog.device->resetOwnGrayscale(watchdog.connection, reset), remap::kSuccess);
    EXPECT_TRUE(compositor.showsWithin(kIdentity, 5s));
    auto next = open();
    EXPECT_EQ(next.device->setMode(next.connection, kRemapModeGrayscale), remap::kSuccess);
}

TEST_F(HyprlandCtmDeviceTest, NothingToLoadWithoutTheMatrix) {
    HyprlandCtmDevice device(loop_, socket_.string());
    const auto loaded = device.load();
    EXPECT_EQ(loaded.outcome, RemapLoadResult::Outcome::FrameworkMissing);
    EXPECT_FALSE(loaded.error.empty());
    EXPECT_FALSE(device.offered());
    EXPECT_FALSE(device.matchServices());
}

}  // namespace
}  // namespace olvane::platform::os
