// OlvaneMac's grayscale effect in a real headless KWin, installed before KWin starts, its
// scripted effects forced as a GPU allows them (the renderer here is Mesa's software one): what
// KWin's own screenshots show of native and Xwayland windows, those opened later included; and
// what KWin says where it refuses scripted effects. Without OpenGL (no DRM node, as in a bare
// Debian 13 root) KWin composites with QPainter, which takes no screenshot and knows no
// saturation: there only the effect's loading is checked.
#include <gtest/gtest.h>

#include "platform/linux/kde/KWinGrayscaleEffect.h"
#include "platform/linux/kernel/EpollRunLoop.h"
#include "support/WaylandDesktop.h"

namespace olvane::platform::os {
namespace {

using Backend = test::NativeWindow::Backend;

class KWinGrayscaleTest : public ::testing::Test {
  protected:
    void start(bool forceEffects) {
        if (!test::WaylandDesktop::installed(test::WaylandDesktop::Kind::kwin)) {
            GTEST_SKIP() << "compositeur absent";
        }
        desktop_.emplace(test::WaylandDesktop::Options{.kind = test::WaylandDesktop::Kind::kwin,
                                                       .grayscaleEffect = true,
                                                       .forceEffects = forceEffects});
        ASSERT_TRUE(desktop_->ready()) << desktop_->why();
    }

    std::optional<test::WaylandDesktop> desktop_;
    EpollRunLoop loop_;
};

TEST_F(KWinGrayscaleTest, EveryWindowTurnsGreyUntilAnyRunUnloadsTheEffect) {
    start(true);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    test::NativeWindow red("so.olvane.test.Red", "Red", "500x350", "#e01010");
    test::NativeWindow green("so.olvane.test.Green", "Green", "500x350", "#10c010", Backend::x11);
    ASSERT_TRUE(red.ready() && green.ready());
    ASSERT_TRUE(desktop_->showsColour("before"));

    std::optional<KWinGrayscaleEffect> effect(std::in_place, desktop_->home().paths(), &loop_);
    ASSERT_TRUE(effect->load());
    ASSERT_TRUE(effect->setEnabled(true));
    EXPECT_TRUE(desktop_->showsGrey("grey"));
    test::NativeWindow blue("so.olvane.test.Blue", "Blue", "400x300", "#2040ff");
    test::NativeWindow yellow("so.olvane.test.Yellow", "Yellow", "300x200", "#ffd000",
                              Backend::x11);
    ASSERT_TRUE(blue.ready() && yellow.ready());
    EXPECT_TRUE(desktop_->showsGrey("opened-later"));

    ASSERT_TRUE(effect->setEnabled(false));
    EXPECT_TRUE(desktop_->showsColour("off"));
    ASSERT_TRUE(effect->setEnabled(true));
    EXPECT_TRUE(desktop_->showsGrey("on-again"));

    // KWin keeps the effect once its loader is gone; the next run, or the watchdog, unloads it.
    effect.reset();
    EXPECT_TRUE(desktop_->showsGrey("loader-gone"));
    KWinGrayscaleEffect nextRun(desktop_->home().paths(), &loop_);
    EXPECT_TRUE(nextRun.keepsUserValues());
    ASSERT_TRUE(nextRun.load());
    ASSERT_TRUE(nextRun.setEnabled(false));
    EXPECT_TRUE(desktop_->showsColour("unloaded"));
}

TEST_F(KWinGrayscaleTest, ScriptedEffectsRefusedOnSoftwareRenderingAreTold) {
    start(false);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    KWinGrayscaleEffect effect(desktop_->home().paths(), &loop_);
    std::optional<Status> outcome;
    const auto observation =
        effect.observeDelayedSwitchOn([&](const Status& ended) { outcome = ended; });
    ASSERT_TRUE(effect.load());
    EXPECT_FALSE(effect.setEnabled(true));
    ASSERT_TRUE(loop_.runUntil([&] { return outcome.has_value(); }, test::kPatience));
    EXPECT_FALSE(*outcome);
    EXPECT_NE(outcome->description().text().find("KWIN_EFFECTS_FORCE_ANIMATIONS=1"),
              std::string::npos)
        << outcome->description();
    EXPECT_FALSE(effect.keepsUserValues());
}

}  // namespace
}  // namespace olvane::platform::os
