// The kwinrc lines an earlier version set aside, given back against a stand-in KWin on a private
// session bus.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/FileIO.h"
#include "platform/linux/kde/KConfigText.h"
#include "platform/linux/kde/KWinColourFilterGiveBack.h"
#include "platform/sim/ManualRunLoop.h"
#include "support/DesktopStandIn.h"
#include "support/PrivateSessionBus.h"
#include "support/TempHome.h"

namespace olvane::platform::os {
namespace {

const std::string kOtherGroups =
    "[Desktops]\r\nNumber=4\r\nRows=1\r\n\r\n# the user's own comment\n"
    "[Plugins]\nblurEnabled=true\n";
// The user's own correction, between other groups, before a last line without its end.
const std::string kKwinrc =
    "[Desktops]\r\nNumber=4\r\nRows=1\r\n\r\n"
    "[Effect-colorblindnesscorrection]\nMode=1\nIntensity=0.5\n\n"
    "[Wayland]\nInputMethod[$e]=/usr/share/applications/fcitx5.desktop";
constexpr const char* kGroup = "Effect-colorblindnesscorrection";

class KWinColourFilterGiveBackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.ready());
        std::filesystem::create_directories(kwinrcFile_.parent_path());
    }

    std::string kwinrc() const { return readWholeFile(kwinrcFile_).value_or("(none)"); }

    // kwinrc and the saved values as an earlier version left them while the screen was grey.
    void leaveEarlierGrey(const std::optional<std::string>& usersOwn, bool effectLoaded) {
        const std::string text = usersOwn.value_or("");
        Json entries = Json::object();
        for (const char* key : {"Mode", "Intensity"}) {
            const auto value = kconfig::entry(text, kGroup, key);
            entries[key] = value ? Json(*value) : Json(nullptr);
        }
        const Json saved = {{"kwinrc", kwinrcFile_.string()},
                            {"kwinrcExisted", usersOwn.has_value()},
                            {"groupExisted", kconfig::hasGroup(text, kGroup)},
                            {"entries", entries},
                            {"effectLoaded", effectLoaded}};
        std::filesystem::create_directories(savedFile_.parent_path());
        ASSERT_TRUE(writeFileAtomically(savedFile_, saved.dump()));
        const auto grey = kconfig::withEntry(kconfig::withEntry(text, kGroup, "Mode", "3"), kGroup,
                                             "Intensity", "1.0");
        ASSERT_TRUE(writeFileAtomically(kwinrcFile_, grey, usersOwn ? 0644 : 0600));
    }

    test::TempHome home_;
    test::PrivateSessionBus bus_;
    std::filesystem::path kwinrcFile_ = home_.paths().configHome() / "kwinrc";
    std::filesystem::path savedFile_ = home_.paths().dataFolder() / "kwin-colour-filter-saved.json";
};

TEST_F(KWinColourFilterGiveBackTest, EveryLineBackWithTheEffectAsTheUserHadIt) {
    const struct {
        const char* name;
        std::optional<std::string> kwinrc;  // nullopt: there was no kwinrc
        bool effectLoaded;                  // by the user, before
        const char* call;
    } cases[] = {
        {"a user of the correction", kKwinrc, true, "reconfigureEffect"},
        {"the effect unused", kOtherGroups, false, "unloadEffect"},
        {"no kwinrc", std::nullopt, false, "unloadEffect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        leaveEarlierGrey(c.kwinrc, c.effectLoaded);
        const auto kwin = test::DesktopStandIn::kwin("6.6.0", true);
        ASSERT_TRUE(kwin->ready());
        const auto bus = SessionBus::open();
        ASSERT_TRUE(bus);
        KWinColourFilterGiveBack earlier(home_.paths());
        ASSERT_TRUE(earlier.waiting());

        ASSERT_TRUE(earlier.giveBack(*bus));
        EXPECT_EQ(kwin->nextLine(),
                  "kwinrc changed: Effect-colorblindnesscorrection: Mode,Intensity");
        EXPECT_EQ(kwin->nextLine(), std::string(c.call) + " colorblindnesscorrection");
        EXPECT_EQ(kwin->lineIfAny(), "");
        EXPECT_EQ(kwinrc(), c.kwinrc.value_or("(none)"));
        EXPECT_FALSE(earlier.waiting());
        EXPECT_FALSE(existsAtPath(savedFile_));
        ASSERT_TRUE(earlier.giveBack(*bus)) << "nothing more to give";
        EXPECT_EQ(kwin->lineIfAny(), "");
        std::filesystem::remove(kwinrcFile_);
    }
}

// Changed by the user while the screen was grey, a line stays as they left it.
TEST_F(KWinColourFilterGiveBackTest, ALineTheUserChangedSinceStaysTheirs) {
    leaveEarlierGrey(kKwinrc, true);
    auto changed = kwinrc();
    const std::string ours = "Intensity=1.0";
    changed.replace(changed.find(ours), ours.size(), "Intensity=0.7");
    ASSERT_TRUE(writeFileAtomically(kwinrcFile_, changed));
    const auto kwin = test::DesktopStandIn::kwin("6.6.0", true);
    ASSERT_TRUE(kwin->ready());
    const auto bus = SessionBus::open();
    ASSERT_TRUE(bus);
    ASSERT_TRUE(KWinColourFilterGiveBack(home_.paths()).giveBack(*bus));
    EXPECT_NE(kwinrc().find("Mode=1\nIntensity=0.7"), std::string::npos) << kwinrc();
}

// KDE's programs save kwinrc under their lock: the give-back waits for it, unloads the effect
// that was not the user's at once (no lock needed), and gives the lines back once the lock goes;
// a lock whose holder is gone is taken over.
TEST_F(KWinColourFilterGiveBackTest, KwinrcIsEditedUnderKdesLock) {
    leaveEarlierGrey(kKwinrc, false);
    const auto grey = kwinrc();
    const auto kwin = test::DesktopStandIn::kwin("6.6.0", true);
    ASSERT_TRUE(kwin->ready());
    const auto bus = SessionBus::open();
    ASSERT_TRUE(bus);
    sim::ManualRunLoop loop;
    KWinColourFilterGiveBack earlier(home_.paths(), &loop, nullptr, std::chrono::milliseconds(0));
    const auto lock = test::holdKConfigFileLock(kwinrcFile_);
    ASSERT_FALSE(lock.empty());
    const auto held = earlier.giveBack(*bus);
    EXPECT_FALSE(held);
    EXPECT_NE(held.description().text().find("verrouillé"), std::string::npos);
    EXPECT_EQ(kwin->nextLine(), "unloadEffect colorblindnesscorrection");
    EXPECT_EQ(kwinrc(), grey);
    EXPECT_TRUE(earlier.waiting());

    int retries = 0;
    const auto retry = earlier.whenMayBeGivenBack([&] { ++retries; });
    loop.advanceSeconds(5 * KWinColourFilterGiveBack::kLockRetrySeconds);
    EXPECT_EQ(retries, 0) << "still held";
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const auto gone = readWholeFile("/proc/sys/kernel/pid_max").value_or("4194304\n");
    ASSERT_TRUE(writeFileAtomically(lock, gone + "kwin_wayland\n" + host + "\n", 0644));
    loop.advanceSeconds(KWinColourFilterGiveBack::kLockRetrySeconds);
    EXPECT_EQ(retries, 1) << "a lock whose holder is gone is no lock";
    ASSERT_TRUE(earlier.giveBack(*bus));
    EXPECT_EQ(kwinrc(), kKwinrc);
    EXPECT_FALSE(existsAtPath(lock));
    EXPECT_FALSE(earlier.waiting());
}

}  // namespace
}  // namespace olvane::platform::os
