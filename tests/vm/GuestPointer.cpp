#include "vm/GuestPointer.h"

#include <cmath>
#include <sstream>
#include <thread>
#include <vector>

#include "vm/GuestCase.h"

namespace olvane::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kMotion = 10;
constexpr int kMotionSteps = 20;
constexpr int kNotches = 8;
constexpr double kSlowedMotion = 8;
constexpr double kSlowedWheel = 2;

}  // namespace

::testing::AssertionResult GuestPointer::travels(const std::string& window, int direction,
                                                 bool slowed) {
    const double full = kMotion * kMotionSteps;
    return reaches(
        window, "pointeur déplacé de (px)",
        [&] { return machine_.moveMouse(direction * kMotion, 0, kMotionSteps); },
        [](const Seen& seen) { return seen.x; }, slowed ? full / kSlowedMotion : full);
}

::testing::AssertionResult GuestPointer::turns(const std::string& window, bool slowed) {
    return reaches(
        window, "crans de molette", [&] { return machine_.turnWheel(kNotches); },
        [](const Seen& seen) { return seen.wheel; }, slowed ? kNotches / kSlowedWheel : kNotches);
}

std::optional<GuestPointer::Seen> GuestPointer::over(const std::string& window) {
    const auto answer = machine_.inGuest({"pointer", window});
    std::istringstream words(answer.out);
    Seen seen;
    double y = 0;
    if (answer.code != 0 || !(words >> seen.x >> y >> seen.wheel)) {
        return std::nullopt;
    }
    return seen;
}

::testing::AssertionResult GuestPointer::reaches(const std::string& window, const char* what,
                                                 const std::function<bool()>& act,
                                                 const std::function<double(const Seen&)>& measure,
                                                 double wanted) {
    std::optional<Seen> before;
    // The window tells where the pointer is once it enters it.
    const auto deadline = Clock::now() + kGuestPatience;
    while (!(before = over(window))) {
        if (Clock::now() > deadline) {
            return ::testing::AssertionFailure() << window << " ne voit pas le pointeur";
        }
        std::this_thread::sleep_for(200ms);
    }
    if (!act()) {
        return ::testing::AssertionFailure() << "qemu n’a pas pris les événements de la souris";
    }
    std::vector<double> seen;
    auto reachedAt = Clock::time_point::max();
    const auto giveUp = Clock::now() + 60s;
    while (Clock::now() < giveUp) {
        const auto now = over(window);
        const double travel = now ? std::abs(measure(*now) - measure(*before)) : -1;
        if (seen.empty() || seen.back() != travel) {
            seen.push_back(travel);
            reachedAt = travel == wanted ? Clock::now() : Clock::time_point::max();
        }
        // Held: no late event takes it further.
        if (Clock::now() - reachedAt > 2s) {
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

}  // namespace olvane::test
