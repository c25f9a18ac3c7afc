// The compositor's companion on real headless Wayland desktops (GNOME Shell with its extension,
// KWin with its script), three native GTK windows on each: how soon OlvaneMac's workspace
// announces the application the compositor was told to bring to the front (target: 50 ms on an
// idle machine), and what the companion costs the compositor at rest.
//
// The latency counts from the compositor's own clock just before it activates the window (a
// timestamp the activating script returns) to the announcement, both on the wall clock; the
// time from the request sent is printed beside it, as it adds the asking (an Eval, or a KWin
// script to load). The activation is asked from another thread so that this one keeps running
// the loop that hears the companion.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProcessFigures.h"
#include "platform/FileIO.h"
#include "platform/linux/compositor/CompanionLink.h"
#include "platform/linux/compositor/CompanionWindows.h"
#include "platform/linux/compositor/CompanionWorkspace.h"
#include "platform/linux/compositor/KWinCompanionScript.h"
#include "platform/linux/freedesktop/AsyncBus.h"
#include "platform/linux/kernel/EpollRunLoop.h"
#include "platform/linux/kernel/PidfdProcessWatcher.h"
#include "support/WaylandDesktop.h"

namespace {

using olvane::bench::loadAverage;
using olvane::bench::percentile;
using olvane::bench::processorSeconds;

using namespace olvane;
using namespace std::chrono_literals;
namespace os = platform::os;
using Desktop = test::WaylandDesktop;

constexpr int kChanges = 50;
constexpr int kWindows = 3;
constexpr auto kIdleSpan = 10s;
constexpr int kIdleRounds = 3;
// After the companion comes or goes.
constexpr auto kSettle = 2s;
// A focused GTK entry blinks its cursor for 10 s after the focus came.
constexpr auto kBlinkEnds = 12s;
// After each change, before the next: the focus settles, as a person would let it.
constexpr auto kBetweenChanges = 150ms;
constexpr double kTargetMs = 50;
// A change not announced by then counts as missed.
constexpr auto kAnnouncementWait = 5s;

double wallMicroseconds() {
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
}

// OlvaneMac's end of the companion, and the windows it is shown.
class Bench {
  public:
    explicit Bench(Desktop::Kind kind) : desktop_({.kind = kind}) {}

    bool start() {
        if (!desktop_.ready()) {
            std::printf("  bureau indisponible : %s\n", desktop_.why().c_str());
            return false;
        }
        bus_ = os::AsyncBus::open(loop_);
        link_ = bus_ ? os::CompanionLink::create(loop_, *bus_) : nullptr;
        if (!link_) {
            std::printf("  pas de nom so.olvane.mac\n");
            return false;
        }
        windows_ = std::make_unique<os::CompanionWindows>(*link_);
        workspace_ = std::make_unique<os::CompanionWorkspace>(
            loop_, processes_, *link_, *windows_, std::vector<std::filesystem::path>{}, nullptr);
        activations_ = workspace_->observeActivation([this](const auto& application) {
            if (application && application->processIdentifier == awaited_) {
                announcedAt_ = wallMicroseconds();
            }
        });
        // GNOME's extension is enabled before the Shell starts.
        if (desktop_.kind() == Desktop::Kind::kwin) {
            attachCompanion();
        }
        for (int i = 0; i < kWindows; ++i) {
            const auto name = "Fenetre" + std::to_string(i + 1);
            natives_.push_back(
                std::make_unique<test::NativeWindow>("so.olvane.bench." + name, name, "400x300"));
            if (!natives_.back()->ready()) {
                std::printf("  la fenêtre GTK ne s’ouvre pas\n");
                return false;
            }
        }
        if (!runUntil([this] { return allKnown(); }, test::kPatience)) {
            std::printf("  le compagnon ne montre pas les fenêtres\n");
            return false;
        }
        const auto& companion = link_->companion();
        std::printf("  %s %s, charge %s\n", companion ? companion->compositor.c_str() : "?",
                    companion ? companion->version.c_str() : "?", loadAverage().c_str());
        return true;
    }

    void measureLatency() {
        std::vector<double> fromActivation;
        std::vector<double> fromRequest;
        int missed = 0;
        for (int change = 0; change < kChanges; ++change) {
            const pid_t pid = natives_[std::size_t(change % kWindows)]->pid();
            if (change == 0 && frontIs(pid)) {
                continue;
            }
            double activatedAt = 0;
            double requestedAt = 0;
            if (!activate(pid, activatedAt, requestedAt)) {
                ++missed;
                continue;
            }
            fromActivation.push_back((announcedAt_ - activatedAt) / 1000);
            fromRequest.push_back((announcedAt_ - requestedAt) / 1000);
            runFor(kBetweenChanges);
        }
        if (fromActivation.empty()) {
            std::printf("  latence : aucune annonce (%d changements manqués)\n", missed);
            return;
        }
        const auto line = [](const char* what, const std::vector<double>& values) {
            std::printf("    %s  médiane %6.1f ms   p90 %6.1f ms   max %6.1f ms\n", what,
                        percentile(values, 0.5), percentile(values, 0.9),
                        *std::max_element(values.begin(), values.end()));
        };
        std::printf("  application au premier plan annoncée, sur %zu changements%s :\n",
                    fromActivation.size(),
                    missed ? (" (" + std::to_string(missed) + " manqués)").c_str() : "");
        line("depuis l’activation ", fromActivation);
        line("depuis la demande   ", fromRequest);
        const double p90 = percentile(fromActivation, 0.9);
        std::printf("    objectif ≤ %.0f ms : %s (p90 %.1f ms)\n", kTargetMs,
                    p90 <= kTargetMs ? "tenu" : "MANQUÉ", p90);
    }

    // Rounds with and without the companion in turn: a compositor at rest still wakes now and
    // then (its own timers, a collection of its script engine), which one round may catch.
    void measureIdle() {
        runFor(kBlinkEnds);
        std::vector<double> with;
        std::vector<double> without;
        for (int round = 0; round < kIdleRounds; ++round) {
            if (round > 0) {
                attachCompanion();
                runUntil([this] { return allKnown(); }, test::kPatience);
                runFor(kSettle);
            }
            with.push_back(idleShare());
            detachCompanion();
            runFor(kSettle);
            without.push_back(idleShare());
        }
        std::printf(
            "  processeur du compositeur au repos, %d fois %lld s chaque (un tic : %.2f %%)"
            " :\n",
            kIdleRounds, static_cast<long long>(kIdleSpan.count()),
            100.0 / double(::sysconf(_SC_CLK_TCK)) / double(kIdleSpan.count()));
        const auto line = [](const char* what, const std::vector<double>& shares) {
            std::printf("    %s", what);
            for (const double share : shares) {
                std::printf(" %5.2f %%", share);
            }
            std::printf("   médiane %5.2f %%\n", percentile(shares, 0.5));
        };
        line("avec le compagnon ", with);
        line("sans le compagnon ", without);
        std::printf("    (sans : %s)\n", desktop_.kind() == Desktop::Kind::gnomeShell
                                             ? "l’extension désactivée"
                                             : "le script déchargé");
    }

  private:
    bool runUntil(const std::function<bool()>& condition, platform::Duration timeout) {
        return condition() || loop_.runUntil(condition, timeout);
    }

    void runFor(platform::Duration span) {
        loop_.runUntil([] { return false; }, span);
    }

    bool frontIs(pid_t pid) {
        const auto front = workspace_->frontmostApplication();
        return front && front->processIdentifier == pid;
    }

    bool allKnown() {
        if (!windows_->live()) {
            return false;
        }
        const auto running = workspace_->allRunningApplications();
        return std::all_of(natives_.begin(), natives_.end(), [&](const auto& native) {
            return std::any_of(running.begin(), running.end(), [&](const auto& application) {
                return application.processIdentifier == native->pid();
            });
        });
    }

    // The share of one processor the compositor took over the span, this loop running.
    double idleShare() {
        const auto before = processorSeconds(desktop_.compositorPid());
        const auto start = std::chrono::steady_clock::now();
        runFor(kIdleSpan);
        const auto after = processorSeconds(desktop_.compositorPid());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return before && after ? 100 * (*after - *before) / seconds : -1;
    }

    // Asks the compositor to activate the window of `pid`, from another thread, and runs the
    // loop until the announcement and the answer have both come.
    bool activate(pid_t pid, double& activatedAt, double& requestedAt) {
        awaited_ = pid;
        announcedAt_ = 0;
        std::atomic<bool> answered = false;
        std::optional<double> compositorTime;
        requestedAt = wallMicroseconds();
        std::thread asker([&] {
            compositorTime = askActivation(pid);
            answered = true;
            loop_.postFromAnyThread([] {});
        });
        const bool seen = runUntil([&] { return answered && announcedAt_ > 0; }, kAnnouncementWait);
        asker.join();
        awaited_ = -1;
        if (!seen || !compositorTime) {
            return false;
        }
        activatedAt = *compositorTime;
        return true;
    }

    // The compositor's wall clock, in microseconds, just before it activated the window.
    std::optional<double> askActivation(pid_t pid) {
        const auto id = std::to_string(pid);
        if (desktop_.kind() == Desktop::Kind::gnomeShell) {
            const auto answer = desktop_.shellEval(
                "const w = global.display.list_all_windows().find(w => w.get_pid() === " + id +
                "); const t = imports.gi.GLib.get_real_time(); "
                "w.activate(global.display.get_current_time_roundtrip()); t");
            return answer ? std::optional(std::strtod(answer->c_str(), nullptr)) : std::nullopt;
        }
        const auto printed = desktop_.kwinScript(
            "const kwin6 = typeof workspace.windowList === 'function';"
            "const w = (kwin6 ? workspace.windowList() : workspace.clientList())"
            ".find(w => w.pid === " +
            id +
            "); const t = Date.now();"
            "if (kwin6) { workspace.activeWindow = w; } else { workspace.activeClient = w; }"
            "print(t);");
        if (!printed || printed->size() != 1) {
            return std::nullopt;
        }
        return std::strtod(printed->front().c_str(), nullptr) * 1000;
    }

    void attachCompanion() {
        if (desktop_.kind() == Desktop::Kind::kwin) {
            script_ = std::make_unique<os::KWinCompanionScript>(
                *bus_, desktop_.home().root() / "runtime/OlvaneMac/kwin-companion.js");
        } else {
            desktop_.shellEval(std::string("Main.extensionManager.enableExtension('") +
                               OLVANE_GNOME_EXTENSION_UUID + "'); true");
        }
    }

    void detachCompanion() {
        if (desktop_.kind() == Desktop::Kind::kwin) {
            script_.reset();
            return;
        }
        desktop_.shellEval(std::string("Main.extensionManager.disableExtension('") +
                           OLVANE_GNOME_EXTENSION_UUID + "'); true");
        runUntil([this] { return !windows_->live(); }, test::kPatience);
    }

    Desktop desktop_;
    os::EpollRunLoop loop_;
    os::PidfdProcessWatcher processes_{loop_};
    std::unique_ptr<os::AsyncBus> bus_;
    std::unique_ptr<os::CompanionLink> link_;
    std::unique_ptr<os::CompanionWindows> windows_;
    std::unique_ptr<os::CompanionWorkspace> workspace_;
    std::unique_ptr<os::KWinCompanionScript> script_;
    std::vector<std::unique_ptr<test::NativeWindow>> natives_;
    platform::Handle activations_;
    pid_t awaited_ = -1;
    double announcedAt_ = 0;
};

void run(Desktop::Kind kind, const char* title) {
    std::printf("\n%s\n", title);
    if (!Desktop::installed(kind)) {
        std::printf("  absent de cette machine\n");
        return;
    }
    Bench bench(kind);
    if (!bench.start()) {
        return;
    }
    bench.measureLatency();
    bench.measureIdle();
}

}  // namespace

int main() {
    std::printf("Compagnon du compositeur : annonce du premier plan, processeur au repos\n");
    run(Desktop::Kind::gnomeShell, "GNOME Shell sans écran, avec son extension");
    run(Desktop::Kind::kwin, "KWin sans écran, avec son script");
    return 0;
}
