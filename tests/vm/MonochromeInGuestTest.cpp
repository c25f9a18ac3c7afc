// Monochrome on the pixels a real compositor draws on a DRM device, judged from the guest's
// display itself (QMP's screendump): grey while OlvaneMac runs with the filter wanted, colour
// back when it quits, and when it is killed (by the watchdog, a user unit of ana's).
#include <QColor>
#include <QImage>
#include <QString>
#include <csignal>
#include <thread>

#include "vm/GuestCase.h"

namespace olvane::test {
namespace {

using namespace std::chrono_literals;

// A screen lit by the window the case opens, not the dark text console of before the
// compositor's first frame.
constexpr double kLit = 0.2;
// A few windows' worth of colour.
constexpr std::size_t kColourShown = 20'000;

struct ScreenSeen {
    std::size_t coloured = 0;  // channels more than 30 apart: more than a grey's rounding
    double lit = 0;            // share of pixels brighter than the console's black
    bool operator==(const ScreenSeen&) const = default;
};

std::optional<ScreenSeen> seenIn(const std::filesystem::path& picture) {
    QImage image;
    if (picture.empty() || !image.load(QString::fromStdString(picture.string()))) {
        return std::nullopt;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    ScreenSeen seen;
    std::size_t lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]);
            const int g = qGreen(line[x]);
            const int b = qBlue(line[x]);
            seen.coloured += std::max({r, g, b}) - std::min({r, g, b}) > 30 ? 1 : 0;
            lit += qGray(line[x]) > 40 ? 1 : 0;
        }
    }
    seen.lit = double(lit) / double(std::max(1, image.width() * image.height()));
    return seen;
}

class MonochromeInGuest : public GuestCase {
  protected:
    void runMonochromeCase(const std::string& desktop, bool forceEffects);

    // Until the display, lit, shows no colour at all (grey) or a few windows' worth; a failure
    // lists every state seen, with when.
    ::testing::AssertionResult shows(bool grey, const std::string& name) {
        std::vector<std::pair<long, ScreenSeen>> seen;
        const auto deadline = std::chrono::steady_clock::now() + kGuestPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto now = seenIn(machine().screendump(name));
            if (now && (seen.empty() || !(seen.back().second == *now))) {
                seen.emplace_back(secondsSinceStart(), *now);
            }
            if (now && now->lit > kLit &&
                (grey ? now->coloured == 0 : now->coloured > kColourShown)) {
                tell(std::string("écran ") + (grey ? "gris" : "en couleurs") + " (" + name + ")");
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
        return failure << "\n" << olvaneMacLog();
    }
};

void MonochromeInGuest::runMonochromeCase(const std::string& desktop, bool forceEffects) {
    ASSERT_TRUE(startDesktop(desktop, forceEffects));
    if (desktop == "kwin") {
        ASSERT_TRUE(inGuest({"kwin-effect", OLVANE_KWIN_EFFECT_PACKAGE}));
    }
    UserSettings settings;
    settings.userWantsGrayscaleEnabled = true;
    ASSERT_TRUE(writeSettings(settings));
    ASSERT_TRUE(openWindow("Red", "so.olvane.test.Red", "#e01010"));
    ASSERT_TRUE(shows(false, "before"));

    ASSERT_TRUE(startOlvaneMac());
    EXPECT_TRUE(shows(true, "started"));
    EXPECT_EQ(endOlvaneMac(SIGTERM), 0) << olvaneMacLog();
    EXPECT_TRUE(shows(false, "quit"));

    ASSERT_TRUE(startOlvaneMac());
    EXPECT_TRUE(shows(true, "started-again"));
    EXPECT_EQ(endOlvaneMac(SIGKILL), 128 + SIGKILL);
    // Only the watchdog is left to give the colour back.
    EXPECT_TRUE(shows(false, "killed"));
}

// KWin applies scripted effects on the software renderer, which is all a machine without a GPU
// has, only when they are forced (KWIN_EFFECTS_FORCE_ANIMATIONS=1): a user with a real GPU does
// not need it, and OlvaneMac says so to a user without one.
TEST_F(MonochromeInGuest, GreysKWinWaylandsOpenGLPixels) {
    tell("KWin sur rendu logiciel : effets scriptés forcés (KWIN_EFFECTS_FORCE_ANIMATIONS=1)");
    runMonochromeCase("kwin", true);
}

TEST_F(MonochromeInGuest, GreysGnomeShellOnDrm) {
    runMonochromeCase("gnome", false);
}

}  // namespace
}  // namespace olvane::test
