#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <string>
#include <vector>

#include "browser/ExtensionAccompanimentCoordinator.h"
#include "model/SettingsManager.h"
#include "platform/sim/CaptureLogSink.h"
#include "platform/sim/ManualRunLoop.h"
#include "platform/sim/MemoryKeyValueStore.h"
#include "platform/sim/SimPointerPresses.h"
#include "platform/sim/SimStatusIcon.h"
#include "ui/UiTestSupport.h"
#include "ui/foundation/ExtensionStatusSection.h"
#include "ui/foundation/LogoOlvane.h"
#include "ui/foundation/SettingTextBlock.h"
#include "ui/foundation/TextRowButton.h"
#include "ui/shell/MenuBarStatusView.h"
#include "ui/shell/MenuPopover.h"
#include "ui/shell/StatusIconAnchor.h"
#include "ui/shell/StatusItemController.h"

namespace olvane::ui {
namespace {

TEST(MenuBarStatusView, RowsCallTheirActions) {
    AppState appState;
    appState.selectedNavigationItem.set(NavigationItem::configurateur);
    appState.navigationGuard.set([](NavigationItem) { return false; });
    std::vector<std::string> calls;
    MenuBarStatusView view(
        appState,
        [&] {
            calls.push_back("open " + std::string(rawValue(appState.selectedNavigationItem.get())));
        },
        [&] { calls.push_back("quit"); });

    view.openRow()->click();
    view.quitRow()->click();
    // Managing the extensions goes to their page even when the guard would refuse a change.
    view.extensionStatus()->manageButton()->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"open configurateur", "quit", "open extensions"}));
    EXPECT_EQ(view.width(), MenuBarStatusView::kWidth);
}

// Where nothing greys the screen, the popover says so under « Ouvrir Olvane ».
TEST(MenuBarStatusView, SaysWhereTheScreenCannotTurnGrey) {
    AppState appState;
    EXPECT_FALSE(MenuBarStatusView(
                     appState, [] {}, [] {})
                     .grayscaleNote());
    appState.isGrayscaleAvailable.set(false);
    const MenuBarStatusView view(
        appState, [] {}, [] {});
    ASSERT_TRUE(view.grayscaleNote());
    EXPECT_EQ(view.grayscaleNote()->title()->text(), "Monochrome indisponible sur ce bureau");
    EXPECT_EQ(view.grayscaleNote()->description()->text(),
              "Ce bureau ne laisse pas OlvaneMac passer l’écran en gris. Monochrome fonctionne "
              "sous GNOME, KDE Plasma, Hyprland et X11 avec la plupart des cartes graphiques.");
}

class StatusItemTest : public ::testing::Test {
  protected:
    void SetUp() override { QApplication::setWindowIcon(LogoOlvane::icon()); }

    AppState appState;
    std::vector<std::string> calls;
    // The offscreen platform has no tray: these tests pretend places for the icon are there.
    platform::sim::SimStatusIcon place{true};
    StatusItemController items{
        appState,
        {&place},
        nullptr,
        StatusItemController::Actions{
            [this] { calls.push_back(items.isPopoverShown() ? "show (popover open)" : "show"); },
            [this] { calls.push_back("quit"); }}};
};

// The icon stands in the first place that takes it, and in one place only: the compositor's bar
// (which the others wait for while it is about to come), a StatusNotifier host, X11's tray.
TEST(StatusItem, TheIconStandsInOnePlaceTheFirstThatTakesIt) {
    platform::sim::ScopedLogCapture log;
    AppState appState;
    platform::sim::SimStatusIcon bar;
    platform::sim::SimStatusIcon notifier;
    platform::sim::SimStatusIcon tray;
    bar.setPending(true);
    notifier.setAvailable(true);
    StatusItemController items(appState, {&bar, &notifier, &tray}, nullptr, {[] {}, [] {}});
    items.setupMenuBar();
    // The bar is about to come: no icon meanwhile, and nothing said amiss.
    EXPECT_EQ(items.statusItem(), nullptr);
    EXPECT_FALSE(notifier.showing());
    EXPECT_FALSE(log->contains("App", platform::LogLevel::Error,
                               "⚠️ Impossible de créer le status item"));
    items.toggleMenuPopover();  // harmless

    bar.setAvailable(true);
    EXPECT_EQ(items.statusItem(), &bar);
    EXPECT_TRUE(bar.showing());
    ASSERT_EQ(bar.images().size(), 4u);
    for (int scale = 1; scale <= 4; ++scale) {
        const auto& image = bar.images()[std::size_t(scale - 1)];
        EXPECT_EQ(image.scale, scale);
        EXPECT_EQ(image.size, 16 * scale);
        ASSERT_EQ(image.argb.size(), std::size_t(16 * scale * 16 * scale));
        // The logo's black square, opaque in the middle.
        EXPECT_EQ(image.argb[image.argb.size() / 2 + std::size_t(8 * scale)] >> 24, 0xffu);
    }
    EXPECT_EQ(bar.name(), "Olvane");

    bar.setPending(false);
    bar.setAvailable(false);  // the extension went: the next place takes the icon
    EXPECT_EQ(items.statusItem(), &notifier);
    EXPECT_FALSE(bar.showing());
    EXPECT_TRUE(notifier.showing());
    notifier.setAvailable(false);
    tray.setAvailable(true);
    EXPECT_EQ(items.statusItem(), &tray);
    EXPECT_FALSE(notifier.showing());

    tray.setAvailable(false);
    EXPECT_EQ(items.statusItem(), nullptr);
    EXPECT_TRUE(log->contains("App", platform::LogLevel::Default,
                              "Zone de notification partie : l’icône reviendra avec elle"));
    notifier.setAvailable(true);
    EXPECT_TRUE(notifier.showing());
    EXPECT_TRUE(log->contains("App", platform::LogLevel::Default,
                              "Zone de notification apparue : icône de la barre de menus créée"));
}

TEST(StatusItem, WithoutAnyPlaceTheIconComesWithTheFirstOne) {
    platform::sim::ScopedLogCapture log;
    AppState appState;
    platform::sim::SimStatusIcon tray;
    StatusItemController items(appState, {&tray}, nullptr, {[] {}, [] {}});
    items.setupMenuBar();
    EXPECT_EQ(items.statusItem(), nullptr);
    EXPECT_EQ(items.menuPopover(), nullptr);
    EXPECT_TRUE(log->contains("App", platform::LogLevel::Error,
                              "⚠️ Impossible de créer le status item"));

    tray.setAvailable(true);
    ASSERT_EQ(items.statusItem(), &tray);
    EXPECT_TRUE(tray.showing());
    EXPECT_TRUE(log->contains("App", platform::LogLevel::Default,
                              "Zone de notification apparue : icône de la barre de menus créée"));
    tray.click();
    EXPECT_TRUE(items.isPopoverShown());
    tray.click();
    EXPECT_FALSE(items.isPopoverShown());
}

// The popover hangs under the icon as its place says where it is: its area, or a point of it
// in the bar, which the popover hangs under.
TEST_F(StatusItemTest, ThePopoverHangsUnderTheIconWhereverItsPlaceSaysItIs) {
    items.setupMenuBar();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    place.click({platform::Rect{double(screen.width() / 2), 0, 40, 32}, std::nullopt});
    ASSERT_TRUE(items.isPopoverShown());
    const QRect shown = items.menuPopover()->geometry();
    EXPECT_EQ(shown.top(), 32 + 4);
    EXPECT_EQ(shown.left() + shown.width() / 2, screen.width() / 2 + 20);
    place.click();
    EXPECT_FALSE(items.isPopoverShown());
    // The last click's place serves the warning panel until the icon moves.
    EXPECT_EQ(items.statusIconArea(), QRect(screen.width() / 2, 0, 40, 32));

    place.setArea(platform::Rect{100, 0, 24, 24});
    EXPECT_EQ(items.statusIconArea(), QRect(100, 0, 24, 24));
    place.setArea(std::nullopt);
    place.click({std::nullopt, platform::Point{300, 500}});
    ASSERT_TRUE(items.isPopoverShown());
    EXPECT_EQ(items.menuPopover()->geometry().top(), 500 + 8 + 4);
    // A press on the icon comes before its click: left to the click.
    items.handlePopoverMouseDown(nullptr, QPoint(303, 505));
    EXPECT_TRUE(items.isPopoverShown());
    items.toggleMenuPopover();
}

TEST(StatusIconAnchor, APointInTheBarHangsFromTheWholeBar) {
    const QRect screen(1920, 0, 1280, 800);
    const QRect belowTopBar(1920, 32, 1280, 768);
    EXPECT_EQ(StatusIconAnchor::aroundPoint({3125, 11}, screen, belowTopBar),
              QRect(3117, 0, 16, 32));
    const QRect aboveBottomPanel(1920, 0, 1280, 756);
    EXPECT_EQ(StatusIconAnchor::aroundPoint({3125, 780}, screen, aboveBottomPanel),
              QRect(3117, 756, 16, 44));
    EXPECT_EQ(StatusIconAnchor::aroundPoint({2500, 400}, screen, belowTopBar),
              QRect(2492, 392, 16, 16));
}

TEST_F(StatusItemTest, TheIconTogglesThePopoverAndItsRowsCloseItFirst) {
    items.setupMenuBar();
    ASSERT_EQ(items.statusItem(), &place);

    place.click();
    ASSERT_TRUE(items.isPopoverShown());
    place.click();
    EXPECT_FALSE(items.isPopoverShown());

    items.toggleMenuPopover();
    items.popoverContent()->openRow()->click();
    EXPECT_FALSE(items.isPopoverShown());
    items.toggleMenuPopover();
    items.popoverContent()->quitRow()->click();
    EXPECT_FALSE(items.isPopoverShown());
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "quit"}));
}

// The outside-click rule; a click through the X server is in OutsideClickTest.
TEST_F(StatusItemTest, PressesOnTheIconOrInThePopoverLeaveItOpen) {
    items.setupMenuBar();
    place.setArea(platform::Rect{700, 0, 24, 24});
    items.toggleMenuPopover();
    ASSERT_TRUE(items.isPopoverShown());
    items.handlePopoverMouseDown(items.menuPopover()->windowHandle(),
                                 items.menuPopover()->geometry().center());
    EXPECT_TRUE(items.isPopoverShown());
    items.handlePopoverMouseDown(nullptr, QPoint(712, 12));
    EXPECT_TRUE(items.isPopoverShown());
    items.handlePopoverMouseDown(nullptr, items.menuPopover()->geometry().bottomRight() +
                                              QPoint(50, 50));  // another application
    EXPECT_FALSE(items.isPopoverShown());
}

// The session's presses: one over a window of ours is left to that window's own events, unless
// the source knows it was elsewhere (a native window over ours, which the X server cannot see).
TEST_F(StatusItemTest, TheSessionsPressesElsewhereCloseThePopover) {
    platform::sim::ManualRunLoop loop;
    platform::sim::MemoryKeyValueStore store;
    SettingsManager settings(store, loop.clock());
    ExtensionAccompanimentCoordinator coordinator({settings, appState.showWebExtensionPrompt,
                                                   appState.extensionStatus, [] { return false; },
                                                   [] { return false; }});
    platform::sim::SimPointerPresses presses;
    items.attachExtensionPrompts(coordinator, &presses);
    items.setupMenuBar();
    QWidget ours;
    ours.setGeometry(100, 400, 300, 200);
    ours.show();
    const platform::Point onOurs{250, 500};
    items.toggleMenuPopover();
    ASSERT_TRUE(items.isPopoverShown());
    presses.press(platform::PointerButton::left, onOurs);
    EXPECT_TRUE(items.isPopoverShown());
    presses.press(platform::PointerButton::right, onOurs, true);
    EXPECT_FALSE(items.isPopoverShown());
}

// Where the X server tells every press and the host tells a click after its press: the press on
// the icon that closed the popover and its click are one, a click told twice toggles once, and a
// press just beside the icon, of no click, closes it.
TEST_F(StatusItemTest, OnePressOfTheSessionIsOneClickOfANotifierIcon) {
    platform::sim::ManualRunLoop loop;
    platform::sim::MemoryKeyValueStore store;
    SettingsManager settings(store, loop.clock());
    ExtensionAccompanimentCoordinator coordinator({settings, appState.showWebExtensionPrompt,
                                                   appState.extensionStatus, [] { return false; },
                                                   [] { return false; }});
    platform::sim::SimPointerPresses presses(true);
    items.attachExtensionPrompts(coordinator, &presses);
    items.setupMenuBar();
    const auto pressOnTheBar = [&] {
        presses.press(platform::PointerButton::left, platform::Point{1000, 5}, true);
    };
    const platform::StatusIconClick click{std::nullopt, platform::Point{990, 0}};

    pressOnTheBar();
    place.click(click);
    ASSERT_TRUE(items.isPopoverShown());
    place.click(click);
    EXPECT_TRUE(items.isPopoverShown());
    pressOnTheBar();
    EXPECT_FALSE(items.isPopoverShown());
    place.click(click);
    place.click(click);
    EXPECT_FALSE(items.isPopoverShown());
    pressOnTheBar();
    place.click(click);
    ASSERT_TRUE(items.isPopoverShown());
    presses.press(platform::PointerButton::left, platform::Point{993, 5}, true);
    EXPECT_FALSE(items.isPopoverShown());
}

TEST_F(StatusItemTest, ThePopoverClosesWhenAnotherWindowTakesTheKeyboard) {
    items.setupMenuBar();
    items.toggleMenuPopover();
    ASSERT_TRUE(test::processEventsUntil([&] { return items.menuPopover()->isActiveWindow(); }));
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    EXPECT_TRUE(test::processEventsUntil([&] { return !items.isPopoverShown(); }));
}

TEST(MenuPopover, SitsUnderTheIconInsideTheScreen) {
    const QRect screen(0, 0, 1440, 900);
    const QSize size(262, 200);
    EXPECT_EQ(MenuPopover::placement(QRect(700, 0, 24, 24), size, screen), QPoint(581, 28));
    // Near the right edge it stays on screen; at the bottom of the screen it opens upwards.
    EXPECT_EQ(MenuPopover::placement(QRect(1420, 0, 20, 24), size, screen).x(), 1440 - 8 - 262);
    EXPECT_EQ(MenuPopover::placement(QRect(700, 876, 24, 24), size, screen).y(), 876 - 4 - 200);
}

TEST_F(StatusItemTest, PictureOfThePopover) {
    items.setupMenuBar();
    ASSERT_EQ(items.statusItem(), &place);
    appState.extensionStatus.set({{BrowserType::firefox, ExtensionStatus::connected},
                                  {BrowserType::safari, ExtensionStatus::notDetected},
                                  {BrowserType::chrome, ExtensionStatus::browserNotRunning}});
    items.toggleMenuPopover();
    EXPECT_TRUE(test::saveArtefact(*items.menuPopover(), "popover"));
    items.toggleMenuPopover();
}

}  // namespace
}  // namespace olvane::ui
