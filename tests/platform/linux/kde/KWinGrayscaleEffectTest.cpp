// OlvaneMac's effect in KWin against a stand-in KWin on a private session bus, which knows the
// scripted effects of a folder of its own, as KWin knows those its package listing holds. The
// real KWin greys in tests/platform/compositor.
#include <gtest/gtest.h>

#include "platform/FileIO.h"
#include "platform/linux/kde/KWinGrayscaleEffect.h"
#include "platform/sim/ManualRunLoop.h"
#include "support/DesktopStandIn.h"
#include "support/PrivateSessionBus.h"
#include "support/TempHome.h"

namespace olvane::platform::os {
namespace {

namespace fs = std::filesystem;
using Effect = KWinGrayscaleEffect;

const std::string kLoad = std::string("loadEffect ") + Effect::kEffectId;
const std::string kUnload = std::string("unloadEffect ") + Effect::kEffectId;

class KWinGrayscaleEffectTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(bus_.ready()); }

    // The package as the install lays it, in the user's data folder or in `folder`.
    void layPackage(const fs::path& folder) const {
        fs::create_directories(folder);
        fs::copy(OLVANE_KWIN_EFFECT_PACKAGE, folder / Effect::kEffectId,
                 fs::copy_options::recursive);
    }
    fs::path usersEffects() const { return home_.paths().dataHome() / "kwin" / "effects"; }

    test::TempHome home_;
    test::PrivateSessionBus bus_;
    sim::ManualRunLoop loop_;
};

// Loaded for the session, never written anywhere; a later run, or the watchdog, finds it loaded
// and unloads it. An earlier version's monochrome correction goes first.
TEST_F(KWinGrayscaleEffectTest, LoadedForTheSessionUnloadedByAnyRunAfter) {
    layPackage(usersEffects());
    const auto kwinrc = home_.paths().configHome() / "kwinrc";
    fs::create_directories(kwinrc.parent_path());
    ASSERT_TRUE(writeFileAtomically(kwinrc, "[Effect-colorblindnesscorrection]\nMode=3\n"));
    fs::create_directories(home_.paths().dataFolder());
    ASSERT_TRUE(writeFileAtomically(
        home_.paths().dataFolder() / "kwin-colour-filter-saved.json",
        R"({"kwinrc": ")" + kwinrc.string() +
            R"(", "kwinrcExisted": false, "groupExisted": false, "entries": {}, )"
            R"("effectLoaded": false})"));
    const auto kwin = test::DesktopStandIn::kwin("5.27.5", false, usersEffects());
    ASSERT_TRUE(kwin->ready());

    Effect effect(home_.paths(), &loop_);
    EXPECT_TRUE(effect.keepsUserValues()) << "the earlier version's lines";
    ASSERT_TRUE(effect.load());
    ASSERT_TRUE(effect.setEnabled(true));
    EXPECT_EQ(kwin->nextLine(), "kwinrc changed: Effect-colorblindnesscorrection: Mode,Intensity");
    EXPECT_EQ(kwin->nextLine(), "unloadEffect colorblindnesscorrection");
    EXPECT_EQ(kwin->nextLine(), kLoad);
    EXPECT_FALSE(existsAtPath(kwinrc));
    ASSERT_TRUE(effect.setEnabled(true));
    EXPECT_EQ(kwin->lineIfAny(), "") << "loaded already";

    Effect nextRun(home_.paths(), &loop_);
    EXPECT_TRUE(nextRun.keepsUserValues()) << "before it connects";
    EXPECT_EQ(nextRun.givenBackText(true), "N&B de KWin retiré");
    ASSERT_TRUE(nextRun.load());
    ASSERT_TRUE(nextRun.setEnabled(false));
    EXPECT_EQ(kwin->nextLine(), kUnload);
    EXPECT_FALSE(nextRun.keepsUserValues());
    ASSERT_TRUE(nextRun.setEnabled(false));
    EXPECT_EQ(kwin->lineIfAny(), "");
    EXPECT_FALSE(existsAtPath(kwinrc));
}

// A package KWin does not list yet is asked for again for a while; one it refuses, or that is
// nowhere, is told at once. Every end comes on the loop, once.
TEST_F(KWinGrayscaleEffectTest, SaysWhenTheScreenCannotTurnGrey) {
    const auto listing = home_.root() / "kwin-listing";
    fs::create_directories(listing);
    std::vector<Status> outcomes;
    const auto run = [&](Effect& effect) {
        const auto observation = effect.observeDelayedSwitchOn(
            [&](const Status& outcome) { outcomes.push_back(outcome); });
        const auto on = effect.setEnabled(true);
        loop_.runPending();
        return on;
    };
    const auto lastOutcome = [&] {
        return outcomes.empty()  ? std::string("(none)")
               : outcomes.back() ? std::string("grey")
                                 : outcomes.back().description().text();
    };
    {
        SCOPED_TRACE("nowhere");
        const auto kwin = test::DesktopStandIn::kwin("6.3.6", false, listing);
        ASSERT_TRUE(kwin->ready());
        Effect effect(home_.paths(), &loop_);
        ASSERT_TRUE(effect.load());
        EXPECT_FALSE(run(effect));
        EXPECT_NE(lastOutcome().find("n’est pas installé"), std::string::npos) << lastOutcome();

        // Installed under a prefix KWin does not read.
        const auto prefix = home_.root() / "opt" / "share" / "kwin" / "effects";
        layPackage(prefix);
        Effect installedAside(home_.paths(), &loop_, nullptr, prefix / Effect::kEffectId);
        ASSERT_TRUE(installedAside.load());
        EXPECT_FALSE(run(installedAside));
        EXPECT_NE(lastOutcome().find("où KWin ne le cherche pas"), std::string::npos)
            << lastOutcome();
    }
    layPackage(usersEffects());
    {
        SCOPED_TRACE("refused");
        layPackage(listing);
        const auto kwin = test::DesktopStandIn::kwin("6.3.6", false, listing, false);
        ASSERT_TRUE(kwin->ready());
        Effect effect(home_.paths(), &loop_);
        ASSERT_TRUE(effect.load());
        outcomes.clear();
        EXPECT_FALSE(run(effect));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_NE(lastOutcome().find("KWIN_EFFECTS_FORCE_ANIMATIONS=1"), std::string::npos)
            << lastOutcome();
        fs::remove_all(listing / Effect::kEffectId);
    }
    const auto kwin = test::DesktopStandIn::kwin("6.3.6", false, listing);
    ASSERT_TRUE(kwin->ready());
    Effect effect(home_.paths(), &loop_);
    ASSERT_TRUE(effect.load());
    const auto observation =
        effect.observeDelayedSwitchOn([&](const Status& outcome) { outcomes.push_back(outcome); });
    {
        SCOPED_TRACE("listed late");
        outcomes.clear();
        const auto waiting = effect.setEnabled(true);
        EXPECT_FALSE(waiting);
        EXPECT_NE(waiting.description().text().find("ne voit pas encore"), std::string::npos);
        loop_.advanceSeconds(10 * Effect::kRetrySeconds);
        EXPECT_TRUE(outcomes.empty());
        layPackage(listing);
        loop_.advanceSeconds(Effect::kRetrySeconds);
        EXPECT_EQ(lastOutcome(), "grey");
        EXPECT_TRUE(kwin->skipTo(kLoad));
        ASSERT_TRUE(effect.setEnabled(false));
        EXPECT_EQ(kwin->nextLine(), kUnload);
        fs::remove_all(listing / Effect::kEffectId);
    }
    {
        SCOPED_TRACE("switched off while waiting");
        outcomes.clear();
        EXPECT_FALSE(effect.setEnabled(true));
        ASSERT_TRUE(effect.setEnabled(false));
        loop_.advanceSeconds(2 * Effect::kPatienceSeconds);
        EXPECT_TRUE(outcomes.empty());
    }
    {
        SCOPED_TRACE("never listed");
        EXPECT_FALSE(effect.setEnabled(true));
        loop_.advanceSeconds(Effect::kPatienceSeconds - Effect::kRetrySeconds);
        EXPECT_TRUE(outcomes.empty());
        loop_.advanceSeconds(2 * Effect::kRetrySeconds);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_NE(lastOutcome().find("KWin ne trouve pas l’effet"), std::string::npos)
            << lastOutcome();
        loop_.advanceSeconds(Effect::kPatienceSeconds);
        EXPECT_EQ(outcomes.size(), 1u);
    }
}

}  // namespace
}  // namespace olvane::platform::os
