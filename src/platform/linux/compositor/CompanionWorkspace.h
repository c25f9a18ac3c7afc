#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/ProcessWatcher.h"
#include "platform/RunLoop.h"
#include "platform/RunningApplicationTable.h"
#include "platform/Signal.h"
#include "platform/Workspace.h"
#include "platform/linux/compositor/CompanionWindows.h"
#include "platform/linux/compositor/CompositorLink.h"
#include "platform/linux/kernel/ProcessInfo.h"
#include "platform/linux/kernel/WindowApplications.h"

namespace olvane::platform::os {

// The session's applications as the compositor's companion shows them, every window of the
// session, native or Xwayland alike, once it reports; `fallback` (the X11 view, which sees the
// Xwayland programs only; may be null) serves meanwhile. A program is one application whichever
// view shows it: an Xwayland window is named from the X server, as the X11 view names it. A
// change of source is no launch nor end: what already ran is not launched, what still runs has
// not ended; what is in front is announced anew.
class CompanionWorkspace final : public Workspace {
  public:
    // What the X server holds of an Xwayland window's program; nothing when it cannot tell.
    using X11WindowNames = std::function<std::optional<WindowNames>(std::uint32_t window)>;

    CompanionWorkspace(RunLoop& loop, ProcessWatcher& processes, CompositorLink& link,
                       CompanionWindows& windows,
                       std::vector<std::filesystem::path> applicationFolders, Workspace* fallback,
                       X11WindowNames x11Names = {});
    CompanionWorkspace(const CompanionWorkspace&) = delete;
    CompanionWorkspace& operator=(const CompanionWorkspace&) = delete;

    std::optional<RunningApplication> frontmostApplication() override;
    std::vector<RunningApplication> runningApplications(std::string_view bundleID) override;
    std::vector<RunningApplication> allRunningApplications() override;
    void requestTermination(const RunningApplication& application) override;
    Handle observeActivation(ApplicationObserver observer) override;
    Handle observeLaunch(ApplicationObserver observer) override;
    Handle observeTermination(ApplicationObserver observer) override;

  private:
    void windowsChanged();
    void switchSource(bool live);
    void trackApplications();
    std::optional<RunningApplication> applicationOf(const CompositorWindow& window);
    RunningApplication describe(pid_t pid, const CompositorWindow& window);
    std::optional<RunningApplication> fallbackApplication(pid_t pid);
    bool startedSince(pid_t pid, double sinceBoot) const;
    std::optional<RunningApplication> companionFrontmost();
    void checkFrontmost();
    void announceFrontmost();

    RunLoop& loop_;
    CompositorLink& link_;
    CompanionWindows& windows_;
    Workspace* fallback_;
    X11WindowNames x11Names_;
    WindowApplications applications_;
    ProcessInfo proc_;
    RunningApplicationTable running_;
    bool live_ = false;
    std::optional<pid_t> frontmostPid_;
    // When the source serving now took over, on the boot clock.
    double sourceSince_ = ProcessInfo::secondsSinceBoot();
    // Whether the companion ever served: until then the X11 view's launches are its own.
    bool companionServed_ = false;
    // Processes that still ran when the source that showed them went: their end is told once.
    std::set<pid_t> unseenSinceSwitch_;
    Signal<std::optional<RunningApplication>> activated_;
    Signal<std::optional<RunningApplication>> launched_;
    Signal<std::optional<RunningApplication>> terminated_;
    Handle absenceCheck_;
    Handle windowsWatch_;
    std::vector<Handle> fallbackWatches_;
    std::vector<Handle> ownWatches_;
};

}  // namespace olvane::platform::os
