#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "model/UserSettings.h"
#include "support/GuestMachine.h"
#include "vm/GuestPointer.h"
#include "vm/GuestScreen.h"

namespace olvane::test {

// What a program or desktop in the guest may take to get somewhere under software emulation on
// a busy machine; the limit only catches one that never gets there.
inline constexpr std::chrono::minutes kGuestPatience{5};

// A case in the suite's virtual machine: the machine booted, a desktop of the user ana in it,
// OlvaneMac of this commit started there as ana, its user defaults written first. Skipped, with
// why, where the machine cannot be had, unless OLVANE_VM=required.
class GuestCase : public ::testing::Test {
  public:
    GuestMachine& machine() { return *machine_; }
    // What OlvaneMac wrote so far in its latest run (its log).
    std::string olvaneMacLog();
    // Seconds since the case began, for the lines that time it.
    long secondsSinceStart() const;
    void tell(const std::string& what) const;

  protected:
    void SetUp() override;

    GuestPointer& pointer() { return *pointer_; }
    GuestScreen& screen() { return *screen_; }
    // `tests/vm/in-guest ARGS…`, failed with what it said when it fails.
    ::testing::AssertionResult inGuest(const std::vector<std::string>& args,
                                       const std::string& input = {});
    // ana's desktop: "x11", "kwin" or "gnome"; with KWin's scripted effects forced on the
    // software renderer.
    ::testing::AssertionResult startDesktop(const std::string& kind, bool forceEffects = false);
    ::testing::AssertionResult writeSettings(const UserSettings& settings);
    // A window filling the screen with `colour`, titled `title`, of application `applicationId`.
    ::testing::AssertionResult openWindow(const std::string& title,
                                          const std::string& applicationId,
                                          const std::string& colour);
    ::testing::AssertionResult bringToFront(const std::string& title);
    // OlvaneMac, once it logged the end of its start.
    ::testing::AssertionResult startOlvaneMac();
    // Until OlvaneMac's log holds `text` `times` times in all.
    ::testing::AssertionResult waitForLog(const std::string& text, int times = 1);
    // OlvaneMac's exit status once it ended on `signal`.
    std::optional<int> endOlvaneMac(int signal);

  private:
    std::optional<GuestMachine> machine_;
    std::optional<GuestPointer> pointer_;
    std::optional<GuestScreen> screen_;
    std::chrono::steady_clock::time_point started_;
    int olvaneMacRuns_ = 0;
};

}  // namespace olvane::test
