// Hyprland's IPC as OlvaneMac speaks it, against a stand-in of Hyprland on sockets of the test's:
// the link attaches once Hyprland told its version and how its dispatches are written, reports
// its windows, asks anew at the events that may change them, carries out its requests in the
// language of the configuration, and detaches when the event socket closes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/FileDescriptor.h"
#include "platform/Json.h"
#include "platform/OverlayWindow.h"
#include "platform/linux/compositor/CompanionWindows.h"
#include "platform/linux/compositor/UnmanagedFogStacking.h"
#include "platform/linux/hyprland/HyprlandLink.h"
#include "platform/linux/hyprland/HyprlandReplies.h"
#include "platform/linux/kernel/UnixSocketAddress.h"
#include "platform/sim/ManualRunLoop.h"
#include "support/TempHome.h"

namespace olvane::platform::os {
namespace {

using namespace std::chrono_literals;

FileDescriptor listenOn(const std::string& path) {
    const auto address = unixSocketAddress(path);
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    EXPECT_TRUE(address && ::bind(fd.get(), asSockaddr(*address), sizeof *address) == 0 &&
                ::listen(fd.get(), 8) == 0);
    return fd;
}

bool readable(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, 2000) > 0;
}

std::string window(const std::string& address, int x, bool floating = false,
                   const std::string& windowClass = "foot") {
    return json::dumpCompact(Json{{"address", address},
                                  {"at", {x, 0}},
                                  {"size", {100, 100}},
                                  {"workspace", {{"id", 1}}},
                                  {"monitor", 0},
                                  {"floating", floating},
                                  {"class", windowClass},
                                  {"xwayland", windowClass == kUnmanagedOverlayClass},
                                  {"pid", 10}});
}

std::string batch(const std::vector<std::string>& windows, const std::string& active = "{}") {
    std::string list;
    for (const auto& w : windows) {
        list += (list.empty() ? "" : ",") + w;
    }
    return "[" + list + "]\n\n\n" + R"([{"id": 0, "activeWorkspace": {"id": 1}}])" + "\n\n\n" +
           active;
}

// What Hyprland would say and hear: one connection for events, one for each request.
class HyprlandStandIn {
  public:
    explicit HyprlandStandIn(const std::filesystem::path& folder)
        : sockets_{(folder / "requests.sock").string(), (folder / "events.sock").string()},
          requests_(listenOn(sockets_.requests)),
          events_(listenOn(sockets_.events)) {}

    const HyprlandSockets& sockets() const { return sockets_; }
    void acceptEvents() { eventPeer_.reset(::accept4(events_.get(), nullptr, nullptr, 0)); }
    void closeEvents() { eventPeer_.reset(); }
    bool tell(const std::string& lines) {
        return ::send(eventPeer_.get(), lines.data(), lines.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(lines.size());
    }

    // The next request, answered with `reply`; nullopt when none came.
    std::optional<std::string> answer(const std::string& reply) {
        if (!readable(requests_.get())) {
            return std::nullopt;
        }
        FileDescriptor peer(::accept4(requests_.get(), nullptr, nullptr, 0));
        char text[4096];
        const auto got = readable(peer.get()) ? ::recv(peer.get(), text, sizeof text, 0) : -1;
        if (got <= 0) {
            return std::nullopt;
        }
        (void)::send(peer.get(), reply.data(), reply.size(), MSG_NOSIGNAL);
        return std::string(text, static_cast<std::size_t>(got));
    }
    bool quiet() {
        pollfd ready{requests_.get(), POLLIN, 0};
        return ::poll(&ready, 1, 50) == 0;
    }

  private:
    HyprlandSockets sockets_;
    FileDescriptor requests_;
    FileDescriptor events_;
    FileDescriptor eventPeer_;
};

class HyprlandLinkTest : public ::testing::Test {
  protected:
    void settle() {
        for (int i = 0; i < 5; ++i) {
            loop_.processIo(20ms);
            loop_.runPending();
        }
    }
    // Connected, told its version and the language of its configuration.
    void attach(const std::string& status) {
        link_ = HyprlandLink::connect(loop_, hyprland_.sockets());
        ASSERT_TRUE(link_);
        hyprland_.acceptEvents();
        EXPECT_EQ(hyprland_.answer(R"({"version": "0.56.2"})"), "j/version");
        settle();
        EXPECT_EQ(hyprland_.answer(status), "j/status");
        settle();
    }
    void answerWindows(const std::string& reply) {
        EXPECT_EQ(hyprland_.answer(reply), kHyprlandWindowsBatch);
        settle();
    }

    test::TempHome home_;
    sim::ManualRunLoop loop_;
    HyprlandStandIn hyprland_{home_.root()};
    std::unique_ptr<HyprlandLink> link_;
};

TEST_F(HyprlandLinkTest, ReportsTheWindowsAsksAnewAtEventsAndCarriesOutItsRequests) {
    std::vector<CompanionReport> reports;
    int changes = 0;
    attach(R"({"configProvider": "hyprlang"})");
    ASSERT_TRUE(link_->companion());
    EXPECT_EQ(link_->companion()->compositor, "hyprland");
    EXPECT_EQ(link_->companion()->version, "0.56.2");
    const auto watch = link_->observeReport([&](const auto& report) { reports.push_back(report); });
    const auto departure = link_->observeCompanion([&] { ++changes; });
    answerWindows(batch({window("0xa", 0)}, window("0xa", 0)));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].focus, "0xa");

    // A title changes nothing; a burst of events asks once, and once more for what came while
    // the windows were awaited; a refresh asks as well.
    ASSERT_TRUE(hyprland_.tell("windowtitlev2>>a,t\nopenwindow>>b,1,foot,t\nactivewindowv2>>b\n"));
    settle();
    answerWindows(batch({window("0xa", 0), window("0xb", 100)}));
    answerWindows(batch({window("0xa", 0), window("0xb", 100)}));
    EXPECT_TRUE(hyprland_.quiet());
    link_->refresh();
    answerWindows(batch({window("0xb", 100)}));
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[3].windows.size(), 1u);

    link_->ask(R"({"activate": "0xb"})");
    EXPECT_EQ(hyprland_.answer("ok"), "dispatch focuswindow address:0xb");
    link_->ask(R"({"activate": "0xb; dispatch exit"})");
    link_->ask(R"({"stack": {"fog": "1", "target": "0xb"}})");
    link_->ask(R"({"close": "0xb"})");
    EXPECT_EQ(hyprland_.answer("ok"), "dispatch closewindow address:0xb");

    hyprland_.closeEvents();
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(link_->companion());
}

TEST_F(HyprlandLinkTest, UnderLuaAFogRisesOnceOverItsTargetAndAClickOnItFocusesIt) {
    attach(R"({"configProvider": "lua", "backend": "drm"})");
    CompanionWindows windows(*link_);
    UnmanagedFogStacking stacking(*link_, windows);
    // The fog lies under its target, which Hyprland raised as it got the keyboard.
    const auto fogUnder = batch({window("0xf", 0, true, kUnmanagedOverlayClass),
                                 window("0xa", 0, true), window("0xb", 300)},
                                window("0xb", 300));
    answerWindows(fogUnder);
    EXPECT_EQ(hyprland_.answer("ok"),
              R"(dispatch hl.dsp.window.alter_zorder({ mode = "top", window = "address:0xf" }))");
    const auto target = windows.numberOf(*windows.withId("0xa"));
    std::vector<bool> keyboard;
    const auto kept = stacking.keepJustAbove(
        42, target, {.raiseToTop = {}, .coveredParts = {}, .targetHasKeyboard = [&](bool has) {
                         keyboard.push_back(has);
                     }});
    // Asked once while it stays so.
    link_->refresh();
    answerWindows(fogUnder);
    EXPECT_TRUE(hyprland_.quiet());

    EXPECT_TRUE(stacking.activateUnderPointer(target, 42));
    EXPECT_EQ(hyprland_.answer("ok"), R"(dispatch hl.dsp.focus({ window = "address:0xa" }))");
    link_->refresh();
    answerWindows(batch({window("0xa", 0, true), window("0xf", 0, true, kUnmanagedOverlayClass),
                         window("0xb", 300)},
                        window("0xa", 0, true)));
    EXPECT_EQ(keyboard, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace olvane::platform::os
