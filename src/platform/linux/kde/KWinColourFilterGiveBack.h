#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/FileWatcher.h"
#include "platform/Handle.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/Status.h"
#include "platform/linux/freedesktop/SessionBus.h"
#include "platform/linux/kernel/SavedUserValues.h"

namespace olvane::platform::os {

// Earlier versions turned KDE's screen grey through the monochrome mode of KWin's colour-blindness
// correction, written in kwinrc, after saving the user's own lines of the effect's group and
// whether the effect was loaded. This gives those lines back, over what kwinrc holds then (a line
// the user changed meanwhile stays theirs), and the effect as the user had it. Every other line
// of kwinrc stays as it is: the edit is made under KDE's own lock on the file. Without saved
// values nothing is touched.
class KWinColourFilterGiveBack {
  public:
    // How long a save of KDE's own may hold kwinrc before the give-back gives up.
    static constexpr std::chrono::milliseconds kLockWait{1000};
    // How often a give-back that found kwinrc locked looks whether the lock was let go.
    static constexpr double kLockRetrySeconds = 1.0;

    // kwinrc in the configuration folder; the saved values in the data folder. The file watcher
    // serves follow(), the loop whenMayBeGivenBack().
    explicit KWinColourFilterGiveBack(const Paths& paths, RunLoop* loop = nullptr,
                                      FileWatcher* files = nullptr,
                                      std::chrono::milliseconds lockWait = kLockWait);

    // Whether saved values wait to be given back.
    bool waiting() const { return saved_.exist(); }
    // Puts them back, with the effect as saved (over `kwin`, KWin's bus), and forgets them. A
    // failure leaves them saved; the effect is unloaded all the same when it was not the user's.
    Status giveBack(SessionBus& kwin);
    // After a give-back that found kwinrc locked by another program: `retry` runs on the loop
    // whenever that program has let go, until the handle goes. Empty when no such wait is known.
    Handle whenMayBeGivenBack(std::function<void()> retry);
    // For the watchdog: the saved values are known from now on even if their folder goes.
    void follow() { saved_.follow(); }

  private:
    Status restore(SessionBus& kwin, const Json& values);
    // Edits kwinrc as it is on disk under KDE's lock, writes it when the edit changed it and
    // tells KWin it changed.
    Status editKwinrc(SessionBus& kwin, const std::filesystem::path& kwinrc,
                      const std::function<std::string(std::string)>& edit, bool removeWhenEmpty);

    std::filesystem::path kwinrc_;
    SavedUserValues saved_;
    RunLoop* loop_;
    std::chrono::milliseconds lockWait_;
    // The file whose lock another program held at the last edit of kwinrc, which gave up.
    std::optional<std::filesystem::path> lockedOut_;
};

}  // namespace olvane::platform::os
