// OlvaneMac itself in a real headless KWin where its effect is installed: the filter the user
// wants on greys the screen from the start, an allowed application in front shows in colour, and
// the colour comes back when OlvaneMac is killed (its watchdog unloads the effect) as when it
// ends. What KWin shows is read from its screenshots; where it has no OpenGL to take any, from
// whether the effect is loaded.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <thread>

#include "model/SettingsManager.h"
#include "platform/linux/kernel/FileKeyValueStore.h"
#include "platform/linux/kernel/SystemClock.h"
#include "support/ChildProcess.h"
#include "support/WaylandDesktop.h"

namespace olvane {
namespace {

using namespace std::chrono_literals;
using Backend = test::NativeWindow::Backend;
using test::eventually;

constexpr const char* kAllowed = "so.olvane.test.Yellow";

class KWinGrayscaleEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::WaylandDesktop::installed(test::WaylandDesktop::Kind::kwin)) {
            GTEST_SKIP() << "compositeur absent";
        }
        desktop_.emplace(test::WaylandDesktop::Options{.kind = test::WaylandDesktop::Kind::kwin,
                                                       .grayscaleEffect = true,
                                                       .forceEffects = true});
        ASSERT_TRUE(desktop_->ready()) << desktop_->why();
        // The filter wanted on, with one allowed application.
        platform::os::SystemClock clock;
        platform::os::FileKeyValueStore defaults(desktop_->home().paths().defaultsFile(), clock);
        SettingsManager settings(defaults, clock);
        settings.settings().userWantsGrayscaleEnabled = true;
        settings.settings().grayscaleAllowedApps = {kAllowed};
        settings.saveSettings(false);
    }

    std::unique_ptr<test::ChildProcess> startOlvaneMac() {
        auto app =
            std::make_unique<test::ChildProcess>(test::builtExecutable("src/ui/shell/OlvaneMac"));
        EXPECT_TRUE(app->waitForStderr("App: Initialisation terminée", test::kPatience))
            << app->stderrSoFar();
        return app;
    }
    void activate(const std::string& title) {
        // KWin 6 renamed its clients windows.
        desktop_->kwinScript(
            "const six = !!workspace.windowList; const w = (six ? "
            "workspace.windowList() : workspace.clientList()).find(w => "
            "w.caption === '" +
            title +
            "'); if (six) { workspace.activeWindow = w; } else { "
            "workspace.activeClient = w; }");
    }
    std::optional<test::WaylandDesktop> desktop_;
};

TEST_F(KWinGrayscaleEndToEnd, GreyAsWantedColourForAnAllowedApplicationAndAtTheEnd) {
    auto app = startOlvaneMac();
    test::NativeWindow red("so.olvane.test.Red", "Red", "500x350", "#e01010");
    ASSERT_TRUE(red.ready());
    EXPECT_TRUE(desktop_->showsGrey("started"));
    test::NativeWindow yellow(kAllowed, "Yellow", "500x350", "#ffd000", Backend::x11);
    ASSERT_TRUE(yellow.ready());
    EXPECT_TRUE(desktop_->showsColour("allowed-in-front")) << app->stderrSoFar();
    activate("Red");
    EXPECT_TRUE(desktop_->showsGrey("other-in-front"));

    const auto firstRun = app->pid();
    app->signal(SIGKILL);
    ASSERT_TRUE(app->wait(test::kPatience));
    EXPECT_TRUE(desktop_->showsColour("killed"));
    EXPECT_TRUE(eventually([&] { return !test::detachedWatchdogOf(firstRun); }));

    app = startOlvaneMac();
    activate("Red");
    EXPECT_TRUE(desktop_->showsGrey("started-again"));
    app->signal(SIGTERM);
    const auto ended = app->wait(test::kPatience);
    ASSERT_TRUE(ended && ended->exited && ended->code == 0) << app->stderrSoFar();
    EXPECT_TRUE(desktop_->showsColour("ended"));
    EXPECT_TRUE(eventually([&] { return !test::detachedWatchdogOf(app->pid()); }));
}

}  // namespace
}  // namespace olvane
