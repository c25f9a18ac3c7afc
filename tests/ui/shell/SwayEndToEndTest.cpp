// OlvaneMac as a user meets it on a real headless Sway, which it sees through Sway's own IPC:
// a native Wayland target gets the delay's panel, then a fog that follows it wherever Sway lays
// it out and gives it the keyboard at a click; an allowed native program in front keeps the
// colour; its icon's popover opens from waybar's tray; and where nothing greys the screen (the
// tests' simulated display not asked for), switching Monochrome on says so, once.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/SettingsManager.h"
#include "platform/Paths.h"
#include "platform/linux/kernel/FileKeyValueStore.h"
#include "platform/linux/kernel/SystemClock.h"
#include "platform/linux/sway/SwayTree.h"
#include "platform/sim/SimulatedDisplayFile.h"
#include "support/ChildProcess.h"
#include "support/SavedEnvironment.h"
#include "support/WaylandDesktop.h"

namespace olvane {
namespace {

namespace fs = std::filesystem;
using platform::Rect;
using test::eventually;

constexpr const char* kTarget = "so.olvane.test.Red";
constexpr const char* kAllowed = "so.olvane.test.Yellow";
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// Where the delay's panel shows « Continuer » once its count is over, on a screen of that size.
constexpr double kContinueX = kWidth / 2.0;
constexpr double kContinueY = kHeight / 2.0 + 18;

class SwayEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::WaylandDesktop::installed(test::WaylandDesktop::Kind::sway)) {
            GTEST_SKIP() << "sway absent";
        }
        desktop_.emplace(test::WaylandDesktop::Options{
            .kind = test::WaylandDesktop::Kind::sway,
            .size = std::to_string(kWidth) + "x" + std::to_string(kHeight)});
        ASSERT_TRUE(desktop_->ready()) << desktop_->why();
    }

    void TearDown() override {
        if (olvane_) {
            const pid_t pid = olvane_->pid();
            olvane_->signal(SIGTERM);
            olvane_->wait(test::kPatience);
            EXPECT_TRUE(test::itsWatchdogEnded(pid));
            olvane_.reset();
        }
    }

    // The target with a fog and a delay of a second, the filter wanted on and one allowed
    // program.
    void seedSettings() {
        platform::os::SystemClock clock;
        platform::os::FileKeyValueStore defaults(desktop_->home().paths().defaultsFile(), clock);
        SettingsManager settings(defaults, clock);
        RedListConfig target;
        target.targetIdentifier = kTarget;
        target.targetDisplayName = "Rouge";
        target.isFogEnabled = true;
        target.fogIntensity = FogIntensity::intense;
        target.isDelayEnabled = true;
        target.delayDuration = DelayDuration::custom(1);
        settings.settings().redListConfigs = {target};
        settings.settings().userWantsGrayscaleEnabled = true;
        settings.settings().grayscaleAllowedApps = {kAllowed};
        settings.settings().onboardingCompleted = true;
        settings.saveSettings(false);
    }

    void startOlvaneMac() {
        olvane_ =
            std::make_unique<test::ChildProcess>(test::builtExecutable("src/ui/shell/OlvaneMac"));
        ASSERT_TRUE(olvane_->waitForStderr("App: Initialisation terminée", test::kPatience))
            << olvane_->stderrSoFar();
        ASSERT_TRUE(olvane_->waitForStderr("répond par son IPC", test::kPatience))
            << olvane_->stderrSoFar();
    }

    // The client areas of the windows of `pid` on screen, as Sway lays them out now.
    std::vector<Rect> windowsOf(pid_t pid) {
        platform::ComposedText error;
        const auto report = platform::os::reportOfSwayTree(desktop_->swayTree(), error);
        std::vector<Rect> areas;
        for (const auto& window : report ? report->windows : decltype(report->windows){}) {
            if (window.pid == pid && window.shown) {
                areas.push_back(window.client);
            }
        }
        return areas;
    }
    std::optional<Rect> windowOf(pid_t pid) {
        const auto areas = windowsOf(pid);
        return areas.empty() ? std::nullopt : std::optional(areas.front());
    }

    // The colour the user sees at a point.
    std::optional<QColor> colourAt(const std::string& name, double x, double y) {
        const QImage picture(QString::fromStdString(desktop_->screenshot(name).string()));
        if (picture.isNull()) {
            return std::nullopt;
        }
        return picture.pixelColor(static_cast<int>(x), static_cast<int>(y));
    }
    // The fog over the red window, away from the pointer's trail: near white.
    bool showsFogAt(const std::string& name, const Rect& area) {
        const auto colour = colourAt(name, area.x + area.width / 2, area.y + area.height * 0.85);
        return colour && colour->red() > 200 && colour->green() > 200 && colour->blue() > 200;
    }

    std::optional<std::uint32_t> simulatedMode() {
        const auto file = platform::sim::SimulatedDisplayFile::read(
            platform::sim::SimulatedDisplayFile::defaultPath(desktop_->home().paths()));
        return file ? file->mode("builtin-0") : std::nullopt;
    }

    std::optional<test::WaylandDesktop> desktop_;
    std::unique_ptr<test::ChildProcess> olvane_;
};

TEST_F(SwayEndToEnd, ANativeTargetGetsItsDelayThenAFogThatFollowsItAndGivesItTheKeyboard) {
    seedSettings();
    startOlvaneMac();
    test::NativeWindow red(kTarget, "Red", "500x350", "#e01010");
    ASSERT_TRUE(red.ready());

    // The panel over the whole screen, the red window behind it included.
    EXPECT_TRUE(olvane_->waitForStderr("Délai d'accès démarré", test::kPatience))
        << olvane_->stderrSoFar();
    EXPECT_TRUE(eventually([&] { return desktop_->colouredPixels("delay") == 0u; }));
    // « Continuer » comes once its second is over.
    EXPECT_TRUE(eventually([&] {
        desktop_->click(kContinueX, kContinueY);
        return olvane_->waitForStderr("Délai d'accès terminé", std::chrono::milliseconds(300));
    })) << olvane_->stderrSoFar();

    // The fog over the window, wherever Sway puts it.
    std::optional<Rect> area;
    EXPECT_TRUE(eventually([&] {
        area = windowOf(red.pid());
        return area && showsFogAt("fogged", *area);
    })) << olvane_->stderrSoFar();
    ASSERT_TRUE(desktop_->swayCommand("[app_id=" + std::string(kTarget) +
                                      "] floating enable, resize set 500 350, move position 700 "
                                      "400"));
    EXPECT_TRUE(eventually([&] {
        const auto moved = windowOf(red.pid());
        return moved && moved->x >= 700 && showsFogAt("followed", *moved);
    }));

    // Another window takes the keyboard; a click on the fog gives it back to the target.
    test::NativeWindow yellow(kAllowed, "Yellow", "300x200", "#ffd000");
    ASSERT_TRUE(yellow.ready());
    ASSERT_TRUE(yellow.waitForFocus(true));
    ASSERT_TRUE(red.waitForFocus(false));
    const auto fogged = windowOf(red.pid());
    ASSERT_TRUE(fogged);
    ASSERT_TRUE(desktop_->click(fogged->x + fogged->width / 2, fogged->y + fogged->height / 2));
    EXPECT_TRUE(red.waitForFocus(true));
    ASSERT_TRUE(desktop_->type("ok"));
    EXPECT_TRUE(red.waitForText("ok"));
}

// Without Sway's IPC (SWAYSOCK unset), only the X11 programs are seen: a native target in front,
// which Sway still names, is said out of Contrepoids' reach, once.
TEST_F(SwayEndToEnd, WithoutItsIpcANativeTargetInFrontIsSaidOutOfReachOnce) {
    seedSettings();
    test::SavedEnvironment withoutIpc;
    withoutIpc.unset("SWAYSOCK");
    olvane_ = std::make_unique<test::ChildProcess>(test::builtExecutable("src/ui/shell/OlvaneMac"));
    ASSERT_TRUE(olvane_->waitForStderr("App: Initialisation terminée", test::kPatience))
        << olvane_->stderrSoFar();
    EXPECT_NE(olvane_->stderrSoFar().find("(applications X11 seulement)"), std::string::npos);
    test::NativeWindow red(kTarget, "Red", "500x350", "#e01010");
    ASSERT_TRUE(red.ready());
    constexpr const char* kSaid = "hors de portée de Contrepoids";
    EXPECT_TRUE(olvane_->waitForStderr(kSaid, test::kPatience)) << olvane_->stderrSoFar();
    test::NativeWindow yellow(kAllowed, "Yellow", "300x200", "#ffd000");
    ASSERT_TRUE(yellow.ready());
    ASSERT_TRUE(desktop_->swayCommand("[app_id=" + std::string(kTarget) + "] focus"));
    // What OlvaneMac wrote within a moment of the target's coming back in front.
    (void)olvane_->waitForStderr("\n-", std::chrono::milliseconds(500));
    const auto& said = olvane_->stderrSoFar();
    EXPECT_EQ(said.find(kSaid), said.rfind(kSaid)) << said;
}

// The filter runs on the program Sway has in front: the allowed one keeps the colour.
TEST_F(SwayEndToEnd, AnAllowedNativeProgramInFrontKeepsTheColour) {
    seedSettings();
    startOlvaneMac();
    test::NativeWindow yellow(kAllowed, "Yellow", "300x200", "#ffd000");
    ASSERT_TRUE(yellow.ready());
    EXPECT_TRUE(eventually([&] { return simulatedMode() == platform::kRemapModeColour; }));
    ASSERT_TRUE(desktop_->swayCommand("workspace 2"));
    test::NativeWindow other("so.olvane.test.Other", "Other", "300x200", "#2040e0");
    ASSERT_TRUE(other.ready());
    EXPECT_TRUE(eventually([&] { return simulatedMode() == platform::kRemapModeGrayscale; }))
        << olvane_->stderrSoFar();
    ASSERT_TRUE(desktop_->swayCommand("workspace 1"));
    EXPECT_TRUE(eventually([&] { return simulatedMode() == platform::kRemapModeColour; }));
}

// A real session that nothing can grey: the filter wanted on at the start says once why it stays
// off, the icon waits in waybar's tray, and its popover opens at a click.
TEST_F(SwayEndToEnd, WithoutGreyTheFilterSaysSoAndThePopoverOpensFromWaybar) {
    if (!fs::exists("/usr/bin/waybar")) {
        GTEST_SKIP() << "waybar absent";
    }
    seedSettings();
    test::SavedEnvironment real;
    real.unset("OLVANE_SIMULATED_DISPLAY");
    const auto bar = desktop_->home().root() / "waybar";
    fs::create_directories(bar);
    std::ofstream(bar / "config") << R"({"position": "top", "height": 30, "modules-left": [], )"
                                     R"("modules-center": ["tray"], "modules-right": [], )"
                                     R"("tray": {"icon-size": 20}})";
    std::ofstream(bar / "style.css") << "window#waybar { background: #222222; }";
    test::ChildProcess waybar(
        "/usr/bin/waybar", {"-c", (bar / "config").string(), "-s", (bar / "style.css").string()});
    startOlvaneMac();
    EXPECT_TRUE(olvane_->waitForStderr(
        "Monochrome indisponible : ce bureau ne permet pas à OlvaneMac de passer l’écran en gris",
        test::kPatience))
        << olvane_->stderrSoFar();
    EXPECT_EQ(olvane_->stderrSoFar().find("Activation du filtre N&B"), std::string::npos);
    EXPECT_NE(simulatedMode(), platform::kRemapModeGrayscale);

    // The icon drawn in the middle of the bar, then clicked there.
    EXPECT_TRUE(eventually([&] {
        const auto colour = colourAt("tray", kWidth / 2.0, 15);
        return colour && *colour != QColor(0x22, 0x22, 0x22);
    }));
    ASSERT_TRUE(desktop_->click(kWidth / 2.0, 15));
    EXPECT_TRUE(eventually([&] {
        const auto windows = windowsOf(olvane_->pid());
        return std::ranges::any_of(windows, [](const Rect& r) { return r.width < kWidth / 3.0; });
    })) << olvane_->stderrSoFar();
    EXPECT_EQ(desktop_->screenshot("popover").empty(), false);
}

}  // namespace
}  // namespace olvane
