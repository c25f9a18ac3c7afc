// OlvaneMac on a real kernel, judged from outside the guest. The turtle grabs the mice through
// evdev and replays their motion through uinput: the pointer's travel is read where the window
// in front saw it, with the target in front and without, and once OlvaneMac was killed with the
// turtle on. Monochrome greys what a real compositor draws on a DRM device: read from the
// display itself, grey while OlvaneMac runs, colour back when it quits and, by the watchdog (a
// user unit of ana's), when it is killed. KWin's turtle and grey share one session.
#include <csignal>

#include "vm/GuestCase.h"

namespace olvane::test {
namespace {

constexpr const char* kTarget = "so.olvane.test.Target";

class InGuest : public GuestCase {
  protected:
    // Two windows filling the screen, the target's red; OlvaneMac's defaults slow the pointer
    // while the target is in front, and grey the screen when `grey`.
    void prepareTurtle(bool grey) {
        UserSettings settings;
        RedListConfig target;
        target.id = Uuid::random();
        target.targetIdentifier = kTarget;
        target.targetDisplayName = "Target";
        target.isTurtleEnabled = true;
        target.turtleIntensity = TurtleIntensity::medium;
        settings.redListConfigs = {target};
        settings.userWantsGrayscaleEnabled = grey;
        ASSERT_TRUE(writeSettings(settings));
        ASSERT_TRUE(openWindow("Other", "so.olvane.test.Other", "#1060e0"));
        ASSERT_TRUE(openWindow("Target", kTarget, "#e01010"));
    }

    // Full speed and slowed, as the window in front changes; the target left in front.
    void turtleFollowsTheFront() {
        ASSERT_TRUE(waitForLog("souris saisies par evdev, mouvement rejoué par uinput"));
        ASSERT_TRUE(bringToFront("Other"));
        expectSpeed("Other", false, +1);

        ASSERT_TRUE(bringToFront("Target"));
        ASSERT_TRUE(waitForLog("Effet Tortue activé", 1));
        expectSpeed("Target", true, -1);

        ASSERT_TRUE(bringToFront("Other"));
        ASSERT_TRUE(waitForLog("Effet Tortue désactivé", 1));
        expectSpeed("Other", false, +1);

        ASSERT_TRUE(bringToFront("Target"));
        ASSERT_TRUE(waitForLog("Effet Tortue activé", 2));
        EXPECT_TRUE(pointer().travels("Target", -1, true));
    }

    // Killed with the turtle on: the kernel gives the mice back with the process.
    void killedWithTheTurtleOn() {
        EXPECT_EQ(endOlvaneMac(SIGKILL), 128 + SIGKILL);
        expectSpeed("Target", false, +1);
        EXPECT_TRUE(inGuest({"ungrabbed"})) << "une souris reste saisie";
    }

    void expectSpeed(const std::string& window, bool slowed, int direction) {
        const auto travelled = pointer().travels(window, direction, slowed);
        const auto turned = pointer().turns(window, slowed);
        EXPECT_TRUE(travelled);
        EXPECT_TRUE(turned);
        if (travelled && turned) {
            tell(window + (slowed ? " : ralenti" : " : pleine vitesse"));
        }
    }

    // Started again: grey, and colour back once it quits.
    void greyUntilItQuits() {
        ASSERT_TRUE(startOlvaneMac());
        EXPECT_TRUE(screen().shows(true, "started-again"));
        EXPECT_EQ(endOlvaneMac(SIGTERM), 0) << olvaneMacLog();
        EXPECT_TRUE(screen().shows(false, "quit"));
    }
};

TEST_F(InGuest, TurtleOnX11) {
    ASSERT_TRUE(startDesktop("x11"));
    prepareTurtle(false);
    ASSERT_TRUE(startOlvaneMac());
    turtleFollowsTheFront();
    killedWithTheTurtleOn();
    machine().screendump("end");
}

// KWin applies scripted effects on the software renderer, which is all a machine without a GPU
// has, only when they are forced (KWIN_EFFECTS_FORCE_ANIMATIONS=1): a user with a real GPU does
// not need it, and OlvaneMac says so to a user without one.
TEST_F(InGuest, TurtleAndGreyOnKWinWayland) {
    tell("KWin sur rendu logiciel : effets scriptés forcés (KWIN_EFFECTS_FORCE_ANIMATIONS=1)");
    ASSERT_TRUE(startDesktop("kwin", true));
    ASSERT_TRUE(
        inGuest({"kwin-effect",
                 GuestMachine::program("src/platform/linux/kde/kwin-effect/" OLVANE_KWIN_EFFECT_ID)
                     .string()}));
    prepareTurtle(true);
    ASSERT_TRUE(screen().shows(false, "before"));
    ASSERT_TRUE(startOlvaneMac());
    EXPECT_TRUE(screen().shows(true, "started"));
    turtleFollowsTheFront();
    killedWithTheTurtleOn();
    // Only the watchdog is left to give the colour back.
    EXPECT_TRUE(screen().shows(false, "killed"));
    greyUntilItQuits();
}

TEST_F(InGuest, GreyOnGnomeShell) {
    ASSERT_TRUE(startDesktop("gnome"));
    UserSettings settings;
    settings.userWantsGrayscaleEnabled = true;
    ASSERT_TRUE(writeSettings(settings));
    ASSERT_TRUE(openWindow("Red", "so.olvane.test.Red", "#e01010"));
    ASSERT_TRUE(screen().shows(false, "before"));
    ASSERT_TRUE(startOlvaneMac());
    EXPECT_TRUE(screen().shows(true, "started"));
    EXPECT_EQ(endOlvaneMac(SIGKILL), 128 + SIGKILL);
    EXPECT_TRUE(screen().shows(false, "killed"));
    greyUntilItQuits();
}

}  // namespace
}  // namespace olvane::test
