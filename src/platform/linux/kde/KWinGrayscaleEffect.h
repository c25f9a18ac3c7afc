#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileWatcher.h"
#include "platform/GrayscaleSwitch.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/Signal.h"
#include "platform/linux/freedesktop/SessionBus.h"
#include "platform/linux/kde/KWinColourFilterGiveBack.h"

namespace olvane::platform::os {

// The desktop's grayscale under KWin (5.27 and later): OlvaneMac's own effect, installed with it
// as a package of KWin's (kwin/effects/<id> in a data folder), which sets the saturation of
// every window to 0, those opened later too. Loaded for the session over KWin's bus when the
// screen must turn grey, unloaded when it must not: nothing of the user's configuration is
// written. KWin keeps a loaded effect until it is unloaded or KWin restarts.
//
// KWin lists its packages afresh only once its listing is half a minute old: a package laid in
// KWin's first moments is not found at once. A switch on then goes on asking, on the loop, for a
// bounded time. KWin refuses scripted effects on software rendering unless told otherwise.
//
// Lines of kwinrc that an earlier version set aside are given back first, whenever they wait.
class KWinGrayscaleEffect final : public GrayscaleSwitch {
  public:
    static constexpr const char* kEffectId = OLVANE_KWIN_EFFECT_ID;
    // How often, and how long, a switch on asks again for a package KWin does not list yet.
    static constexpr double kRetrySeconds = 2.0;
    static constexpr double kPatienceSeconds = 60.0;

    // `installedPackage`: where the install of the running program laid the package, when
    // known, to say why KWin does not find it. Without a loop a switch on never waits.
    explicit KWinGrayscaleEffect(const Paths& paths, RunLoop* loop = nullptr,
                                 FileWatcher* files = nullptr,
                                 std::optional<std::filesystem::path> installedPackage = {});
    ~KWinGrayscaleEffect() override;

    // Connects to the session bus; true when KWin answers there.
    bool load() override;
    bool hasSetEnabled() override { return bus_ != nullptr; }
    std::string loadFailureText() const override {
        return "KWin ne répond pas sur le bus de session";
    }
    std::string lookUpFailureText() const override { return loadFailureText(); }
    Status setEnabled(bool on) override;
    Handle observeDelayedSwitchOn(std::function<void(const Status& outcome)> onOutcome) override;
    // Our effect loaded now, or kwinrc lines of an earlier version waiting.
    bool keepsUserValues() const override;
    std::string givenBackText(bool given) const override {
        return given ? "N&B de KWin retiré" : "N&B de KWin non retiré";
    }
    Handle whenUserValuesMayBeGivenBack(std::function<void()> retry) override {
        return earlier_.whenMayBeGivenBack(std::move(retry));
    }
    // For the watchdog: the lines of an earlier version are known from now on even if their
    // folder goes.
    void followSavedValues() { earlier_.follow(); }

    // Where KWin looks for the package, most important first: kwin/effects/<id> in each data
    // folder.
    static std::vector<std::filesystem::path> packageFolders(const Paths& paths);

  private:
    // One request to KWin to load the effect, and how it went.
    struct Attempt {
        enum class Kind { loaded, notListedYet, refused, failed };
        Kind kind;
        // Refused: why, for the user; failed: the bus's error.
        ComposedText why;
    };

    Status switchOn();
    Status switchOff();
    Attempt attemptLoad();
    void retry();
    // Tells the observers, on the loop, how a switch on ended.
    void endDelayedSwitchOn(Status outcome);
    // The package folder KWin would find, if any is on disk.
    std::optional<std::filesystem::path> packageOnDisk() const;
    std::optional<bool> effectLoaded(SessionBus& bus, ComposedText* error) const;
    ComposedText notInstalledText() const;

    std::vector<std::filesystem::path> packageFolders_;
    std::optional<std::filesystem::path> installedPackage_;
    RunLoop* loop_;
    KWinColourFilterGiveBack earlier_;
    std::unique_ptr<SessionBus> bus_;
    Handle retry_;
    MonotonicTime retryDeadline_;
    Handle outcomePost_;
    Signal<Status> delayedSwitchOn_;
};

}  // namespace olvane::platform::os
