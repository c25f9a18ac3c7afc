// Sway's IPC as OlvaneMac speaks it, against a stand-in of Sway on a socket of the test's: the
// link attaches once Sway told its version and took the subscription, reports each tree, asks
// anew at each event, carries out its two requests and nothing else, and detaches when Sway goes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "platform/FileDescriptor.h"
#include "platform/Json.h"
#include "platform/linux/compositor/CompanionWindows.h"
#include "platform/linux/compositor/UnmanagedFogStacking.h"
#include "platform/linux/kernel/UnixSocketAddress.h"
#include "platform/linux/sway/I3IpcMessage.h"
#include "platform/linux/sway/SwayLink.h"
#include "platform/sim/ManualRunLoop.h"
#include "support/TempHome.h"

namespace olvane::platform::os {
namespace {

using namespace std::chrono_literals;

std::string treeWith(const std::string& views) {
    return R"({"nodes": [{"name": "OUT", "current_workspace": "1", "nodes": [{"name": "1", )"
           R"("nodes": [)" +
           views + "]}]}]}";
}

std::string view(int id, int x, bool focused = false) {
    return R"({"id": )" + std::to_string(id) +
           R"(, "pid": 10, "app_id": "a", "shell": "xdg_shell", "visible": true, "focused": )" +
           (focused ? "true" : "false") + R"(, "rect": {"x": )" + std::to_string(x) +
           R"(, "y": 0, "width": 100, "height": 100}, "window_rect": {"x": 0, "y": 0, "width": )"
           R"(100, "height": 100}})";
}

// What Sway would say and hear, on the test's own socket.
class SwayStandIn {
  public:
    explicit SwayStandIn(const std::filesystem::path& path) : path_(path.string()) {
        const auto address = unixSocketAddress(path_);
        listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        EXPECT_TRUE(address &&
                    ::bind(listener_.get(), asSockaddr(*address), sizeof *address) == 0 &&
                    ::listen(listener_.get(), 1) == 0);
    }
    const std::string& path() const { return path_; }
    void accept() { peer_.reset(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC)); }
    void close() { peer_.reset(); }

    // The next request OlvaneMac sent; nullopt when none came.
    std::optional<I3IpcMessage> request() {
        for (;;) {
            if (auto message = reader_.next()) {
                return message;
            }
            pollfd readable{peer_.get(), POLLIN, 0};
            char chunk[4096];
            if (::poll(&readable, 1, 2000) <= 0) {
                return std::nullopt;
            }
            const auto got = ::recv(peer_.get(), chunk, sizeof chunk, 0);
            if (got <= 0) {
                return std::nullopt;
            }
            reader_.add({chunk, static_cast<std::size_t>(got)});
        }
    }
    // Answers the next request when it is of `type`.
    bool answer(std::uint32_t type, const std::string& payload) {
        const auto asked = request();
        return asked && asked->type == type && send(type, payload);
    }
    bool send(std::uint32_t type, const std::string& payload) {
        const auto bytes = I3IpcMessage::encode(type, payload);
        return ::send(peer_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Nothing more was asked.
    bool quiet() {
        pollfd readable{peer_.get(), POLLIN, 0};
        return reader_.next() == std::nullopt && ::poll(&readable, 1, 50) == 0;
    }

  private:
    std::string path_;
    FileDescriptor listener_;
    FileDescriptor peer_;
    I3IpcReader reader_;
};

class SwayLinkTest : public ::testing::Test {
  protected:
    void settle() {
        for (int i = 0; i < 5; ++i) {
            loop_.processIo(20ms);
            loop_.runPending();
        }
    }
    // Connected, told its version and subscribed.
    void attach() {
        link_ = SwayLink::connect(loop_, sway_.path());
        ASSERT_TRUE(link_);
        sway_.accept();
        ASSERT_TRUE(sway_.answer(I3IpcMessage::kGetVersion, R"({"human_readable": "1.7"})"));
        settle();
        const auto subscription = sway_.request();
        ASSERT_TRUE(subscription && subscription->type == I3IpcMessage::kSubscribe);
        EXPECT_EQ(subscription->payload, R"(["window","workspace","shutdown"])");
        ASSERT_TRUE(sway_.send(I3IpcMessage::kSubscribe, R"({"success": true})"));
        settle();
    }

    test::TempHome home_;
    sim::ManualRunLoop loop_;
    SwayStandIn sway_{home_.root() / "sway.sock"};
    std::unique_ptr<SwayLink> link_;
};

TEST_F(SwayLinkTest, ReportsEachTreeAsksAnewAtEventsAndCarriesOutItsRequests) {
    attach();
    ASSERT_TRUE(link_->companion());
    EXPECT_EQ(link_->companion()->compositor, "sway");
    EXPECT_EQ(link_->companion()->version, "1.7");
    std::vector<CompanionReport> reports;
    const auto watch = link_->observeReport([&](const auto& report) { reports.push_back(report); });
    ASSERT_TRUE(sway_.answer(I3IpcMessage::kGetTree, treeWith(view(4, 0, true))));
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].focus, "4");

    // A burst of events asks once, and once more for what came while the tree was awaited.
    const auto both = treeWith(view(4, 0) + "," + view(5, 100, true));
    ASSERT_TRUE(sway_.send(I3IpcMessage::kWindowEvent, R"({"change": "new"})"));
    ASSERT_TRUE(sway_.send(I3IpcMessage::kWorkspaceEvent, R"({"change": "focus"})"));
    settle();
    ASSERT_TRUE(sway_.answer(I3IpcMessage::kGetTree, both));
    settle();
    ASSERT_TRUE(sway_.answer(I3IpcMessage::kGetTree, both));
    settle();
    EXPECT_TRUE(sway_.quiet());
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].windows.size(), 2u);

    link_->ask(R"({"activate": "5"})");
    link_->ask(R"({"activate": "5] exec rm -rf ~; [con_id=5"})");
    link_->ask(R"({"stack": {"fog": "1", "target": "5"}})");
    link_->ask(R"({"close": "4"})");
    auto command = sway_.request();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->type, I3IpcMessage::kRunCommand);
    EXPECT_EQ(command->payload, "[con_id=5] focus");
    command = sway_.request();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->payload, "[con_id=4] kill");

    int changes = 0;
    const auto departure = link_->observeCompanion([&] { ++changes; });
    sway_.close();
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(link_->companion());
}

TEST_F(SwayLinkTest, AFogLeavesOutWhatLiesInFrontOfItsTargetAndAClickOnItFocusesIt) {
    attach();
    CompanionWindows windows(*link_);
    UnmanagedFogStacking stacking(*link_, windows);
    ASSERT_TRUE(sway_.answer(I3IpcMessage::kGetTree, treeWith(view(7, 0))));
    settle();
    const auto target = windows.numberOf(*windows.withId("7"));
    EXPECT_TRUE(stacking.keeps(target));
    EXPECT_FALSE(stacking.keeps(0x1234));  // an X11 window: X11 keeps it

    std::vector<std::vector<Rect>> covered;
    const auto kept = stacking.keepJustAbove(
        42, target,
        {.raiseToTop = {},
         .coveredParts = [&](const std::vector<Rect>& parts) { covered.push_back(parts); },
         .targetHasKeyboard = {}});
    // A floating window comes over half of it, then goes.
    const std::string floating = R"({"nodes": [{"name": "OUT", "current_workspace": "1", "nodes": )"
                                 R"([{"name": "1", "nodes": [)" +
                                 view(7, 0) + R"(], "floating_nodes": [)" + view(8, 50) + "]}]}]}";
    ASSERT_TRUE(sway_.send(I3IpcMessage::kWindowEvent, "{}"));
    settle();
    ASSERT_TRUE(sway_.answer(I3IpcMessage::kGetTree, floating));
    settle();
    ASSERT_TRUE(sway_.send(I3IpcMessage::kWindowEvent, "{}"));
    settle();
    ASSERT_TRUE(sway_.answer(I3IpcMessage::kGetTree, treeWith(view(7, 0))));
    settle();
    EXPECT_EQ(covered, (std::vector<std::vector<Rect>>{{{50, 0, 50, 100}}, {}}));

    EXPECT_TRUE(stacking.activateUnderPointer(target, 42));
    const auto command = sway_.request();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->payload, "[con_id=7] focus");
}

}  // namespace
}  // namespace olvane::platform::os
