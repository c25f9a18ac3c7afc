#include "vm/GuestScreen.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "support/ScreenPictures.h"
#include "vm/GuestCase.h"

namespace olvane::test {
namespace {

using namespace std::chrono_literals;

// A screen lit by the windows the case opens, not the dark text console of before the
// compositor's first frame.
constexpr double kLit = 0.2;
// A few windows' worth of colour.
constexpr std::size_t kColourShown = 20'000;

struct ScreenSeen {
    std::size_t coloured = 0;
    double lit = 0;
    bool operator==(const ScreenSeen&) const = default;
};

std::optional<ScreenSeen> seenIn(const std::filesystem::path& picture) {
    const auto counts = pixelCounts(picture);
    return counts ? std::optional<ScreenSeen>(ScreenSeen{counts->coloured, counts->lit})
                  : std::nullopt;
}

}  // namespace

::testing::AssertionResult GuestScreen::shows(bool grey, const std::string& name) {
    std::vector<std::pair<long, ScreenSeen>> seen;
    const auto deadline = std::chrono::steady_clock::now() + kGuestPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto now = seenIn(case_.machine().screendump(name));
        if (now && (seen.empty() || !(seen.back().second == *now))) {
            seen.emplace_back(case_.secondsSinceStart(), *now);
        }
        if (now && now->lit > kLit && (grey ? now->coloured == 0 : now->coloured > kColourShown)) {
            case_.tell(std::string("écran ") + (grey ? "gris" : "en couleurs") + " (" + name + ")");
            return ::testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(500ms);
    }
    auto failure = ::testing::AssertionFailure();
    failure << (grey ? "jamais gris" : "jamais en couleurs") << " (" << name
            << "), vu : pixels colorés, part éclairée";
    for (const auto& [when, screen] : seen) {
        failure << "\n  à " << when << " s : " << screen.coloured << ", " << screen.lit;
    }
    return failure << "\n" << case_.olvaneMacLog();
}

}  // namespace olvane::test
