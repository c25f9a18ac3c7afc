#include "platform/linux/compositor/CompanionWorkspace.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "platform/Json.h"

namespace olvane::platform::os {
namespace {

using namespace std::chrono_literals;

// Compositors leave no window focused for a moment while the focus moves.
constexpr auto kFocusSettleTime = 100ms;

RunningApplication desktopApplication() {
    RunningApplication desktop;
    desktop.bundleIdentifier = std::string(kDesktopApplicationID);
    desktop.localizedName = "Bureau";
    return desktop;
}

bool isApplicationWindow(const CompositorWindow& window) {
    return window.type == "NORMAL" || window.type == "DIALOG";
}

std::set<pid_t> pidsOf(const std::vector<RunningApplication>& applications) {
    std::set<pid_t> pids;
    for (const auto& application : applications) {
        pids.insert(application.processIdentifier);
    }
    return pids;
}

}  // namespace

CompanionWorkspace::CompanionWorkspace(RunLoop& loop, ProcessWatcher& processes,
                                       CompositorLink& link, CompanionWindows& windows,
                                       std::vector<std::filesystem::path> applicationFolders,
                                       Workspace* fallback, X11WindowNames x11Names)
    : loop_(loop),
      link_(link),
      windows_(windows),
      fallback_(fallback),
      x11Names_(std::move(x11Names)),
      applications_(std::move(applicationFolders)),
      running_(processes, [this](pid_t pid) {
          if (frontmostPid_ == pid) {
              frontmostPid_.reset();
          }
      }) {
    // Each source is heard while it serves; the end of a process only the other showed is
    // heard from the one that followed it. A window a source shows late is no launch when its
    // process ran before that source served: the X11 view, taking over from the companion,
    // may come upon an old program's window some moments after the switch.
    auto forward = [this](Signal<std::optional<RunningApplication>>& signal, bool fromCompanion,
                          bool ends) {
        return [this, &signal, fromCompanion,
                ends](const std::optional<RunningApplication>& application) {
            const bool serving = live_ == fromCompanion;
            const bool unseen =
                ends && application && unseenSinceSwitch_.erase(application->processIdentifier);
            const bool ranBefore = (fromCompanion || companionServed_) && !ends && application &&
                                   !startedSince(application->processIdentifier, sourceSince_);
            if ((serving && !ranBefore) || unseen) {
                signal.emit(application);
            }
        };
    };
    if (fallback_) {
        fallbackWatches_.push_back(fallback_->observeActivation(forward(activated_, false, false)));
        fallbackWatches_.push_back(fallback_->observeLaunch(forward(launched_, false, false)));
        fallbackWatches_.push_back(
            fallback_->observeTermination(forward(terminated_, false, true)));
    }
    ownWatches_.push_back(running_.observeLaunch(forward(launched_, true, false)));
    ownWatches_.push_back(running_.observeTermination(forward(terminated_, true, true)));
    windowsWatch_ = windows_.observe([this] { windowsChanged(); });
    if (windows_.live()) {
        switchSource(true);
    }
    if (const auto front = frontmostApplication()) {
        frontmostPid_ = front->processIdentifier;
    }
}

std::optional<RunningApplication> CompanionWorkspace::frontmostApplication() {
    if (live_) {
        return companionFrontmost();
    }
    return fallback_ ? fallback_->frontmostApplication() : desktopApplication();
}

std::vector<RunningApplication> CompanionWorkspace::runningApplications(std::string_view bundleID) {
    if (live_) {
        return running_.withBundleID(bundleID);
    }
    return fallback_ ? fallback_->runningApplications(bundleID) : std::vector<RunningApplication>{};
}

std::vector<RunningApplication> CompanionWorkspace::allRunningApplications() {
    if (live_) {
        return running_.all();
    }
    return fallback_ ? fallback_->allRunningApplications() : std::vector<RunningApplication>{};
}

void CompanionWorkspace::requestTermination(const RunningApplication& application) {
    if (!live_) {
        if (fallback_) {
            fallback_->requestTermination(application);
        }
        return;
    }
    const pid_t pid = application.processIdentifier;
    if (pid <= 0) {
        return;
    }
    bool asked = false;
    for (const auto& window : windows_.report().windows) {
        if (window.pid == pid) {
            link_.ask(json::dumpCompact(Json{{"close", window.id}}));
            asked = true;
        }
    }
    if (!asked) {
        ::kill(pid, SIGTERM);
    }
}

Handle CompanionWorkspace::observeActivation(ApplicationObserver observer) {
    return activated_.connect(std::move(observer));
}

Handle CompanionWorkspace::observeLaunch(ApplicationObserver observer) {
    return launched_.connect(std::move(observer));
}

Handle CompanionWorkspace::observeTermination(ApplicationObserver observer) {
    return terminated_.connect(std::move(observer));
}

void CompanionWorkspace::windowsChanged() {
    if (windows_.live() != live_) {
        switchSource(windows_.live());
        return;
    }
    if (live_) {
        trackApplications();
        checkFrontmost();
    }
}

// What runs and what is in front, seen from the other source: a program it shows first was
// launched only when its process is younger than the source that served until now, and one it
// does not show ended only when its process did.
void CompanionWorkspace::switchSource(bool live) {
    const auto before = allRunningApplications();
    if (live) {
        // The table's own launches are not heard while the companion does not serve.
        trackApplications();
    }
    live_ = live;
    companionServed_ = companionServed_ || live;
    const auto after = allRunningApplications();
    const double since = std::exchange(sourceSince_, ProcessInfo::secondsSinceBoot());
    const auto beforePids = pidsOf(before);
    const auto afterPids = pidsOf(after);
    for (const auto& application : before) {
        const pid_t pid = application.processIdentifier;
        if (afterPids.contains(pid)) {
            continue;
        }
        if (running_.isAlive(pid)) {
            unseenSinceSwitch_.insert(pid);
        } else {
            terminated_.emit(application);
        }
    }
    for (const auto& application : after) {
        const pid_t pid = application.processIdentifier;
        unseenSinceSwitch_.erase(pid);
        if (!beforePids.contains(pid) && startedSince(pid, since)) {
            launched_.emit(application);
        }
    }
    absenceCheck_.cancel();
    frontmostPid_.reset();
    announceFrontmost();
}

void CompanionWorkspace::trackApplications() {
    for (const auto& window : windows_.report().windows) {
        if (isApplicationWindow(window)) {
            (void)applicationOf(window);
        }
    }
}

std::optional<RunningApplication> CompanionWorkspace::applicationOf(
    const CompositorWindow& window) {
    if (!window.pid) {
        return std::nullopt;
    }
    if (const auto* known = running_.find(*window.pid)) {
        return *known;
    }
    if (!running_.isAlive(*window.pid)) {
        return std::nullopt;  // a PID of another namespace, or a process gone
    }
    return running_.track(describe(*window.pid, window));
}

// One name whichever view shows the program: an Xwayland window's from the X server, as the X11
// view reads it, since compositors rewrite what they pass on (KWin 5 lowercases the class);
// then the X11 view's own, for a window whose X11 id the companion could not tell (KWin 6).
RunningApplication CompanionWorkspace::describe(pid_t pid, const CompositorWindow& window) {
    if (window.x11 && x11Names_) {
        if (auto names = x11Names_(window.x11)) {
            names->name = window.names.name;
            return applications_.describe(pid, *names);
        }
    }
    if (auto seen = fallbackApplication(pid)) {
        return std::move(*seen);
    }
    return applications_.describe(pid, window.names);
}

std::optional<RunningApplication> CompanionWorkspace::fallbackApplication(pid_t pid) {
    if (!fallback_) {
        return std::nullopt;
    }
    for (auto& application : fallback_->allRunningApplications()) {
        if (application.processIdentifier == pid) {
            return std::move(application);
        }
    }
    return std::nullopt;
}

bool CompanionWorkspace::startedSince(pid_t pid, double sinceBoot) const {
    // The kernel counts a start in clock ticks, rounded down.
    const double tick = 1.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    const auto started = proc_.startedSinceBoot(pid);
    return started && *started + tick > sinceBoot;
}

std::optional<RunningApplication> CompanionWorkspace::companionFrontmost() {
    const auto& focus = windows_.report().focus;
    const auto* window = focus ? windows_.withId(*focus) : nullptr;
    if (!window) {
        if (absenceCheck_) {
            return std::nullopt;
        }
        return desktopApplication();
    }
    if (window->type == "DESKTOP") {
        return desktopApplication();
    }
    return applicationOf(*window);
}

void CompanionWorkspace::checkFrontmost() {
    const auto& focus = windows_.report().focus;
    if (!focus || !windows_.withId(*focus)) {
        // Only a lasting absence of any focused window means the bare desktop is in front.
        if (!absenceCheck_) {
            absenceCheck_ = loop_.after(kFocusSettleTime, [this] { announceFrontmost(); });
        }
        return;
    }
    announceFrontmost();
}

void CompanionWorkspace::announceFrontmost() {
    absenceCheck_.cancel();
    const auto front = frontmostApplication();
    const auto pid = front ? std::optional(front->processIdentifier) : std::nullopt;
    if (pid == frontmostPid_) {
        return;
    }
    frontmostPid_ = pid;
    activated_.emit(front);
}

}  // namespace olvane::platform::os
