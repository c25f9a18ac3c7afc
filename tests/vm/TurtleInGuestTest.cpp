// The turtle on a real kernel, where it grabs the mice through evdev and replays their movement
// through uinput: the guest's mouse moved from outside (QMP) and the pointer's travel read where
// the application in front saw it, with the target in front and without, and after OlvaneMac
// was killed with the turtle on.
#include <csignal>
#include <sstream>
#include <thread>

#include "vm/GuestCase.h"

namespace olvane::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTarget = "so.olvane.test.Target";
constexpr const char* kOther = "so.olvane.test.Other";
// The medium turtle: the pointer ÷8, the wheel ÷2.
constexpr int kMotion = 10;
constexpr int kMotionSteps = 20;
constexpr int kNotches = 8;

struct PointerSeen {
    double x = 0;
    double wheel = 0;
};

class TurtleInGuest : public GuestCase {
  protected:
    void runTurtleCase(const std::string& desktop);

    std::optional<PointerSeen> pointerOver(const std::string& window) {
        const auto answer = machine().inGuest({"pointer", window});
        std::istringstream words(answer.out);
        PointerSeen seen;
        double y = 0;
        if (answer.code != 0 || !(words >> seen.x >> y >> seen.wheel)) {
            return std::nullopt;
        }
        return seen;
    }
    // Where the window in front saw the pointer go once `act` moved the mouse: `wanted` of what
    // `measure` reads, held for a while, or a failure with every value seen.
    ::testing::AssertionResult travels(const std::string& window, const char* what,
                                       const std::function<bool()>& act,
                                       const std::function<double(const PointerSeen&)>& measure,
                                       double wanted) {
        std::optional<PointerSeen> before;
        // The window tells where the pointer is once it enters it.
        const auto deadline = std::chrono::steady_clock::now() + kGuestPatience;
        while (!(before = pointerOver(window))) {
            if (std::chrono::steady_clock::now() > deadline) {
                return ::testing::AssertionFailure() << window << " ne voit pas le pointeur";
            }
            std::this_thread::sleep_for(200ms);
        }
        if (!act()) {
            return ::testing::AssertionFailure() << "qemu n’a pas pris les événements de la souris";
        }
        std::vector<double> seen;
        auto reachedAt = std::chrono::steady_clock::time_point::max();
        const auto giveUp = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < giveUp) {
            const auto now = pointerOver(window);
            const double travel = now ? std::abs(measure(*now) - measure(*before)) : -1;
            if (seen.empty() || seen.back() != travel) {
                seen.push_back(travel);
                reachedAt = travel == wanted ? std::chrono::steady_clock::now()
                                             : std::chrono::steady_clock::time_point::max();
            }
            // Held: no late event takes it further.
            if (std::chrono::steady_clock::now() - reachedAt > 2s) {
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(200ms);
        }
        auto failure = ::testing::AssertionFailure();
        failure << window << " : " << what << " " << wanted << " attendu, vu successivement :";
        for (double value : seen) {
            failure << " " << value;
        }
        return failure;
    }
    ::testing::AssertionResult pointerTravels(const std::string& window, int direction,
                                              double wanted) {
        return travels(
            window, "pointeur déplacé de (px)",
            [&] { return machine().moveMouse(direction * kMotion, 0, kMotionSteps); },
            [](const PointerSeen& seen) { return seen.x; }, wanted);
    }
    ::testing::AssertionResult wheelTurns(const std::string& window, double wanted) {
        return travels(
            window, "crans de molette", [&] { return machine().turnWheel(kNotches); },
            [](const PointerSeen& seen) { return seen.wheel; }, wanted);
    }
    // Full speed, and the slowed travel: 200 px and 8 notches, or 25 px and 4 notches.
    void expectSpeed(const std::string& window, bool slowed, int direction) {
        const double full = kMotion * kMotionSteps;
        EXPECT_TRUE(pointerTravels(window, direction, slowed ? full / 8 : full));
        EXPECT_TRUE(wheelTurns(window, slowed ? kNotches / 2 : kNotches));
        tell(window + (slowed ? " : ralenti" : " : pleine vitesse"));
    }
};

void TurtleInGuest::runTurtleCase(const std::string& desktop) {
    ASSERT_TRUE(startDesktop(desktop));
    UserSettings settings;
    RedListConfig target;
    target.id = Uuid::random();
    target.targetIdentifier = kTarget;
    target.targetDisplayName = "Target";
    target.isTurtleEnabled = true;
    target.turtleIntensity = TurtleIntensity::medium;
    settings.redListConfigs = {target};
    ASSERT_TRUE(writeSettings(settings));
    ASSERT_TRUE(openWindow("Other", kOther, "#1060e0"));
    ASSERT_TRUE(openWindow("Target", kTarget, "#e01010"));
    ASSERT_TRUE(startOlvaneMac());
    ASSERT_TRUE(waitForLog("souris saisies par evdev, mouvement rejoué par uinput"));

    ASSERT_TRUE(bringToFront("Other"));
    expectSpeed("Other", false, +1);

    ASSERT_TRUE(bringToFront("Target"));
    ASSERT_TRUE(waitForLog("Effet Tortue activé", 1));
    expectSpeed("Target", true, -1);

    // The target leaves the front: full speed at once.
    ASSERT_TRUE(bringToFront("Other"));
    ASSERT_TRUE(waitForLog("Effet Tortue désactivé", 1));
    expectSpeed("Other", false, +1);

    // Killed with the turtle on: the kernel gives the mice back with the process.
    ASSERT_TRUE(bringToFront("Target"));
    ASSERT_TRUE(waitForLog("Effet Tortue activé", 2));
    EXPECT_TRUE(pointerTravels("Target", -1, kMotion * kMotionSteps / 8.0));
    EXPECT_EQ(endOlvaneMac(SIGKILL), 128 + SIGKILL);
    expectSpeed("Target", false, +1);
    EXPECT_TRUE(inGuest({"ungrabbed"})) << "une souris reste saisie";
    machine().screendump("end");
}

TEST_F(TurtleInGuest, SlowsThePointerAndWheelOnX11) {
    runTurtleCase("x11");
}

TEST_F(TurtleInGuest, SlowsThePointerAndWheelOnKWinWayland) {
    runTurtleCase("kwin");
}

}  // namespace
}  // namespace olvane::test
