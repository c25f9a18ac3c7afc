// The StatusNotifier tray and the application's own item in it, from a stand-in watcher and host
// on a private session bus.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/linux/freedesktop/AsyncBus.h"
#include "platform/linux/freedesktop/StatusNotifierHost.h"
#include "platform/linux/freedesktop/StatusNotifierItem.h"
#include "platform/linux/kernel/EpollRunLoop.h"
#include "support/DesktopStandIn.h"
#include "support/PrivateSessionBus.h"

namespace olvane::platform::os {
namespace {

using namespace std::chrono_literals;

TEST(StatusNotifierHostTest, AWatcherStartedLaterIsAnArrivalAndItsEndADeparture) {
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready());
    EpollRunLoop loop;
    auto host = StatusNotifierHost::create(loop);
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->isPresent());
    int changes = 0;
    const auto observation = host->observeChanges([&] { ++changes; });

    auto watcher = test::DesktopStandIn::statusNotifierWatcher();
    ASSERT_TRUE(watcher->ready());
    EXPECT_TRUE(loop.runUntil([&] { return changes == 1; }, 10s));
    EXPECT_TRUE(host->isPresent());

    watcher.reset();
    EXPECT_TRUE(loop.runUntil([&] { return changes == 2; }, 10s));
    EXPECT_FALSE(host->isPresent());
    watcher = test::DesktopStandIn::statusNotifierWatcher();
    ASSERT_TRUE(watcher->ready());
    EXPECT_TRUE(loop.runUntil([&] { return changes == 3; }, 10s));

    // The bus itself goes (its daemon killed): once the loop has seen it go, the watcher is gone
    // with it and nothing more is asked of the connection.
    bus.daemon().signal(SIGKILL);
    ASSERT_TRUE(bus.daemon().wait(10s));
    loop.runUntil([] { return false; }, 100ms);
    EXPECT_FALSE(host->isPresent());
}

// The host's clicks name a point of the icon; the images go in network order; hidden, the item
// leaves the bus, and a watcher that starts again learns of a shown one.
TEST(StatusNotifierItemTest, ShowsItsImagesTellsWhereItWasClickedAndGoesWhenHidden) {
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready());
    EpollRunLoop loop;
    auto host = StatusNotifierHost::create(loop);
    ASSERT_TRUE(host);
    auto watcher = test::DesktopStandIn::statusNotifierWatcher();
    ASSERT_TRUE(watcher->ready());
    StatusNotifierItem item(loop, *host);
    ASSERT_TRUE(loop.runUntil([&] { return item.available(); }, 10s));
    std::vector<StatusIconClick> clicks;
    const auto observation =
        item.observeClicks([&](const auto& click) { clicks.push_back(click); });

    item.show({{1, 1, {0x80ff2010}}, {2, 2, {0xff000000, 0, 0, 0}}}, "Olvane");
    ASSERT_NE(item.connection(), nullptr);
    const auto service = item.connection()->uniqueName();
    // The stand-in's calls are answered by this loop: it runs while their lines are awaited.
    std::string line;
    const auto next = [&] {
        return loop.runUntil(
            [&] {
                line = watcher->nextLine(1ms);
                return !line.empty();
            },
            10s);
    };
    ASSERT_TRUE(next());
    EXPECT_EQ(line, "item " + service);
    ASSERT_TRUE(watcher->send("pixmaps") && next());
    EXPECT_EQ(line, "pixmaps 1x1:80ff2010 2x2:ff000000");
    // Some hosts show only an item that names a menu: an empty one.
    ASSERT_TRUE(watcher->send("menu") && next());
    EXPECT_EQ(line, "menu 0");

    ASSERT_TRUE(watcher->send("activate 1205 11") && next());
    EXPECT_EQ(line, "activated");
    ASSERT_TRUE(watcher->send("activate 0 0") && next());  // a host that knows no place
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].point, (Point{1205, 11}));
    EXPECT_FALSE(clicks[0].icon);
    EXPECT_FALSE(clicks[1].point);

    watcher.reset();
    watcher = test::DesktopStandIn::statusNotifierWatcher();
    ASSERT_TRUE(watcher->ready());
    ASSERT_TRUE(next());
    EXPECT_EQ(line, "item " + service);
    item.hide();
    ASSERT_TRUE(next());
    EXPECT_EQ(line, "gone " + service);
}

}  // namespace
}  // namespace olvane::platform::os
