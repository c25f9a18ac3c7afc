// The companion inside a real headless KWin, its script loaded as OlvaneMac loads it, with native
// Wayland GTK windows and an Xwayland one: what OlvaneMac's workspace and window server see of
// them. KWin names a GTK 3 window after its program, so each is known by its process.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "CompanionDesktopTest.h"
#include "platform/FileIO.h"
#include "platform/linux/compositor/CompanionPointerPresses.h"
#include "platform/linux/compositor/CompanionStatusIcon.h"
#include "platform/linux/compositor/CompanionWindowServer.h"
#include "platform/linux/compositor/CompanionWorkspace.h"
#include "platform/linux/kernel/PidfdProcessWatcher.h"
#include "platform/linux/x11/X11WindowServer.h"
#include "platform/linux/x11/X11Workspace.h"
#include "support/SessionBusUse.h"

namespace olvane::platform::os {
namespace {

using namespace std::chrono_literals;

// The KWin script that finds the window titled `title` as `w`.
std::string withWindow(const std::string& title, const std::string& then) {
    return "const w = (workspace.windowList ? workspace.windowList() : workspace.clientList())"
           ".find(w => w.caption === '" +
           title + "'); " + then;
}

class KWinCompanionTest : public CompanionDesktopTest {
  protected:
    KWinCompanionTest() : CompanionDesktopTest(test::WaylandDesktop::Kind::kwin) {}

    void SetUp() override {
        CompanionDesktopTest::SetUp();
        if (stopped()) {
            return;
        }
        workspace_ = std::make_unique<CompanionWorkspace>(
            loop_, processes_, *link_, *windows_, std::vector<std::filesystem::path>{}, nullptr);
        windowServer_ = std::make_unique<CompanionWindowServer>(*windows_, nullptr);
        script_ = loadKWinScript();
        failures_ =
            script_->observeFailure([](const ComposedText& why) { ADD_FAILURE() << why.text(); });
        ASSERT_TRUE(until([this] { return windows_->live(); }));
    }

    bool frontIs(pid_t pid) {
        const auto front = workspace_->frontmostApplication();
        return front && front->processIdentifier == pid;
    }

    std::optional<RunningApplication> applicationOf(pid_t pid) {
        for (const auto& application : workspace_->allRunningApplications()) {
            if (application.processIdentifier == pid) {
                return application;
            }
        }
        return std::nullopt;
    }

    // KWin's own client area of the window titled `title`, "x,y,w,h" (KWin 5 tells a native
    // window's as its surface's).
    std::string kwinClientArea(const std::string& title) {
        const auto printed =
            desktop_.kwinScript(withWindow(title,
                                           "const r = w.clientGeometry || w.bufferGeometry; "
                                           "print([r.x, r.y, r.width, r.height].join());"));
        return printed && printed->size() == 1 ? printed->front() : "";
    }

    static std::optional<WindowInfo> windowOf(WindowServer& server, pid_t pid) {
        const auto list =
            server.windowList(WindowListScope::All).value_or(std::vector<WindowInfo>{});
        for (const auto& window : list) {
            if (window.ownerPid == pid) {
                return window;
            }
        }
        return std::nullopt;
    }

    std::optional<WindowInfo> windowOf(pid_t pid) { return windowOf(*windowServer_, pid); }

    static std::string text(const Rect& r) {
        return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + "," +
               std::to_string(int(r.width)) + "," + std::to_string(int(r.height));
    }

    PidfdProcessWatcher processes_{loop_};
    std::unique_ptr<CompanionWorkspace> workspace_;
    std::unique_ptr<CompanionWindowServer> windowServer_;
    std::unique_ptr<KWinCompanionScript> script_;
    Handle failures_;
};

TEST_F(KWinCompanionTest, NativeApplicationsInFrontTheirFramesAndStacking) {
    test::NativeWindow writer("so.olvane.test.Writer", "Writer", "400x300");
    ASSERT_TRUE(writer.ready());
    EXPECT_TRUE(until([&] { return frontIs(writer.pid()); }));

    // Its window where KWin has its client area, moved as KWin moves it; a native window's
    // number is none an X11 window can have.
    EXPECT_TRUE(until([&] {
        const auto window = windowOf(writer.pid());
        return window && text(window->bounds) == kwinClientArea("Writer");
    }));
    EXPECT_GE(windowOf(writer.pid())->windowNumber, 0x80000000u);
    desktop_.kwinScript(withWindow(
        "Writer", "w.frameGeometry = {x: 100, y: 100, width: w.width, height: w.height};"));
    const auto moved = kwinClientArea("Writer");
    EXPECT_TRUE(until([&] {
        const auto window = windowOf(writer.pid());
        return window && window->bounds.y > 100 && text(window->bounds) == moved;
    }));

    // Another native window comes in front, apart; a click brings the first back.
    test::NativeWindow reader("so.olvane.test.Reader", "Reader", "400x300");
    ASSERT_TRUE(reader.ready());
    EXPECT_TRUE(until([&] { return frontIs(reader.pid()); }));
    desktop_.kwinScript(withWindow(
        "Reader", "w.frameGeometry = {x: 700, y: 400, width: w.width, height: w.height};"));
    const auto order = [&] {
        std::vector<pid_t> pids;
        const auto list =
            windowServer_->windowList(WindowListScope::All).value_or(std::vector<WindowInfo>{});
        for (const auto& window : list) {
            if (window.ownerPid == writer.pid() || window.ownerPid == reader.pid()) {
                pids.push_back(*window.ownerPid);
            }
        }
        return pids;
    };
    EXPECT_TRUE(until([&] { return order() == std::vector{reader.pid(), writer.pid()}; }));
    const auto writerBounds = windowOf(writer.pid())->bounds;
    EXPECT_TRUE(desktop_.click(writerBounds.x + writerBounds.width / 2,
                               writerBounds.y + writerBounds.height / 2));
    EXPECT_TRUE(until([&] { return frontIs(writer.pid()); }));
    EXPECT_TRUE(until([&] { return order() == std::vector{writer.pid(), reader.pid()}; }));

    // An Xwayland window keeps its X11 number and client area, as the X11 view has them.
    auto x11Windows = X11WindowServer::create(loop_);
    ASSERT_TRUE(x11Windows);
    test::ChildProcess xterm("/usr/bin/xterm", {"-geometry", "60x20+40+40"});
    EXPECT_TRUE(until([&] {
        const auto window = windowOf(xterm.pid());
        const auto x11 = windowOf(*x11Windows, xterm.pid());
        return window && x11 && window->windowNumber == x11->windowNumber &&
               text(window->bounds) == text(x11->bounds);
    }));

    // Minimised, it is listed but not on screen.
    desktop_.kwinScript(withWindow("Reader", "w.minimized = true;"));
    EXPECT_TRUE(until([&] {
        const auto window = windowOf(reader.pid());
        return window && !window->isOnScreen;
    }));
}

// A workspace that starts watching once programs run: what ran is not launched, what starts
// after is; an xterm is Debian's entry for it, though KWin 5 lowercases its class; a native
// window is its app_id's, though KWin names it after its interpreter, which has an entry too.
TEST_F(KWinCompanionTest, AnAttachLaunchesOnlyWhatStartsAfterItAndNamesXwaylandAsX11Does) {
    const auto entries = desktop_.home().root() / "entries";
    std::filesystem::create_directories(entries);
    ASSERT_TRUE(writeFileAtomically(entries / "debian-xterm.desktop",
                                    "[Desktop Entry]\nType=Application\nName=XTerm\nExec=xterm\n"
                                    "StartupWMClass=XTerm\n"));
    const auto python = std::filesystem::canonical("/usr/bin/python3").filename().string();
    ASSERT_TRUE(writeFileAtomically(
        entries / (python + ".desktop"),
        "[Desktop Entry]\nType=Application\nName=Python\nExec=" + python + "\nNoDisplay=true\n"));
    test::NativeWindow background("so.olvane.test.Writer", "Writer");
    ASSERT_TRUE(background.ready());
    auto x11 = X11Workspace::create(loop_, processes_, {entries});
    ASSERT_TRUE(x11);
    CompanionWorkspace late(loop_, processes_, *link_, *windows_, {entries}, x11.get(),
                            [&x11](std::uint32_t id) { return x11->windowNames(id); });
    std::vector<pid_t> launched;
    const auto launches = late.observeLaunch([&](const auto& application) {
        launched.push_back(application ? application->processIdentifier : 0);
    });

    test::ChildProcess xterm("/usr/bin/xterm", {"-geometry", "60x20+40+40"});
    EXPECT_TRUE(until([&] { return late.runningApplications("debian-xterm").size() == 1; }));
    const auto running = late.allRunningApplications();
    EXPECT_TRUE(std::ranges::any_of(running, [&](const auto& application) {
        return application.processIdentifier == background.pid() &&
               application.bundleIdentifier == "so.olvane.test.Writer";
    }));
    EXPECT_EQ(launched, std::vector{xterm.pid()});
}

TEST_F(KWinCompanionTest, ComesBackWithKWinAndClosesANativeApplication) {
    test::NativeWindow writer("so.olvane.test.Writer", "Writer");
    ASSERT_TRUE(writer.ready());
    ASSERT_TRUE(until([&] { return applicationOf(writer.pid()).has_value(); }));

    // KWin gone, its companion goes; KWin back, the script is loaded into it again.
    std::vector<bool> attachments;
    const auto changes =
        link_->observeCompanion([&] { attachments.push_back(link_->companion().has_value()); });
    ASSERT_TRUE(desktop_.restartKWin()) << desktop_.why();
    EXPECT_TRUE(writer.process().wait(test::kPatience));
    EXPECT_TRUE(until([&] { return attachments.size() == 2 && windows_->live(); }));
    EXPECT_EQ(attachments, (std::vector{false, true}));

    test::NativeWindow reader("so.olvane.test.Reader", "Reader");
    ASSERT_TRUE(reader.ready());
    std::optional<RunningApplication> running;
    ASSERT_TRUE(until([&] { return (running = applicationOf(reader.pid())).has_value(); }));
    bool ended = false;
    const auto terminations = workspace_->observeTermination([&](const auto& application) {
        ended = ended || (application && application->processIdentifier == reader.pid());
    });
    // Requests for no window are refused, said once.
    link_->ask(R"({"close": "{no-such-window}"})");
    link_->ask(R"({"activate": "{no-such-window}"})");
    workspace_->requestTermination(*running);
    EXPECT_TRUE(until([&] { return ended; }));
    EXPECT_TRUE(reader.process().wait(test::kPatience));
    const auto log = desktop_.compositorLog();
    const auto refused = log.find("OlvaneMac: request refused");
    EXPECT_NE(refused, std::string::npos);
    EXPECT_EQ(log.find("OlvaneMac: request refused", refused + 1), std::string::npos);
}

// KWin's script sees no click: another application's window taking the focus counts as a press
// outside OlvaneMac's windows, while someone observes the presses.
TEST_F(KWinCompanionTest, AnotherWindowTakingTheFocusCountsAsAPress) {
    test::NativeWindow writer("so.olvane.test.Writer", "Writer", "400x300");
    test::NativeWindow reader("so.olvane.test.Reader", "Reader", "400x300");
    ASSERT_TRUE(writer.ready() && reader.ready());
    ASSERT_TRUE(until([&] { return frontIs(reader.pid()); }));
    // KWin shows no icon of OlvaneMac's: the icon goes elsewhere at once.
    CompanionStatusIcon icon(*link_, *windows_);
    EXPECT_FALSE(icon.available() || icon.pending());
    CompanionPointerPresses presses(*link_, *windows_, nullptr);
    std::vector<PointerPress> seen;
    const auto observation =
        presses.observePresses([&](const PointerPress& press) { seen.push_back(press); });
    desktop_.kwinScript(withWindow("Writer",
                                   "if (workspace.windowList) { workspace.activeWindow "
                                   "= w; } else { workspace.activeClient = w; }"));
    ASSERT_TRUE(until([&] { return frontIs(writer.pid()); }));
    ASSERT_TRUE(until([&] { return seen.size() == 1; }));
    EXPECT_TRUE(seen.front().elsewhere);
}

// Another program driving KWin with short scripts over the bus, a connection each, as a
// command-line tool does: loads one, runs it by its number (KWin 6 publishes it under
// /Scripting, 5 at the root), unloads it. Each prints a word of its own.
class ScriptingClient {
  public:
    explicit ScriptingClient(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~ScriptingClient() { stopLoop(); }

    // Loaded and run, whether KWin said it ran; it stays loaded until unloaded.
    bool loadAndRun(const std::string& name) {
        const auto file = folder_ / (name + ".js");
        if (!writeFileAtomically(file, "print('ran:" + name + ";');\n").ok()) {
            return false;
        }
        const bool ran = test::withSessionBus([&](sd_bus* bus) {
            sd_bus_message* reply = nullptr;
            int id = -1;
            if (sd_bus_call_method(bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                                   "loadScript", nullptr, &reply, "ss", file.c_str(),
                                   name.c_str()) >= 0) {
                sd_bus_message_read(reply, "i", &id);
            }
            sd_bus_message_unref(reply);
            const auto number = std::to_string(id);
            return id >= 0 && std::ranges::any_of(
                                  std::vector{"/Scripting/Script" + number, "/" + number},
                                  [bus](const std::string& path) {
                                      return sd_bus_call_method(bus, "org.kde.KWin", path.c_str(),
                                                                "org.kde.kwin.Script", "run",
                                                                nullptr, nullptr, "") >= 0;
                                  });
        });
        const std::lock_guard lock(mutex_);
        runs_.push_back({name, ran});
        return ran;
    }
    void unload(const std::string& name) {
        test::withSessionBus([&](sd_bus* bus) {
            return sd_bus_call_method(bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                                      "unloadScript", nullptr, nullptr, "s", name.c_str()) >= 0;
        });
    }

    // Script after script on a thread of its own, until stopLoop().
    void startLoop() {
        loop_ = std::thread([this] {
            for (int n = 0; !stop_; ++n) {
                const auto name = "short-" + std::to_string(n);
                loadAndRun(name);
                unload(name);
            }
        });
    }
    void stopLoop() {
        stop_ = true;
        if (loop_.joinable()) {
            loop_.join();
        }
    }
    std::size_t runCount() {
        const std::lock_guard lock(mutex_);
        return runs_.size();
    }
    // Those KWin said ran whose word is not in `log`, and those from the `from`th on it refused.
    std::vector<std::string> failures(const std::string& log, std::size_t from) {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> failed;
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            const auto& [name, ran] = runs_[i];
            if (ran && log.find("ran:" + name + ";") == std::string::npos) {
                failed.push_back(name + " never ran");
            } else if (!ran && i >= from) {
                failed.push_back(name + " refused");
            }
        }
        return failed;
    }

  private:
    struct Run {
        std::string name;
        bool ran;
    };

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::vector<Run> runs_;
    std::atomic<bool> stop_ = false;
    std::thread loop_;
};

class KWinScriptsOfAnotherProgramTest : public CompanionDesktopTest {
  protected:
    KWinScriptsOfAnotherProgramTest() : CompanionDesktopTest(test::WaylandDesktop::Kind::kwin) {}
};

// KWin numbers a script by how many are loaded: a companion loaded while a script of another
// program is, and kept after that one goes, would get the number of each of its later scripts
// and take their `run`. None is lost without a word while the companion loads (KWin may refuse
// one that lands on a placeholder of ours), and every one runs once it is there.
TEST_F(KWinScriptsOfAnotherProgramTest, RunEveryTimeOnceTheCompanionIsThere) {
    ScriptingClient other(desktop_.home().root());
    ASSERT_TRUE(other.loadAndRun("kept"));
    other.startLoop();
    const auto script = loadKWinScript();
    ASSERT_TRUE(until([this] { return windows_->live(); }));
    other.unload("kept");
    const auto attached = other.runCount();
    ASSERT_TRUE(until([&] { return other.runCount() >= attached + 20; }));
    other.stopLoop();

    std::vector<std::string> failures;
    EXPECT_TRUE(until([&] {
        failures = other.failures(desktop_.compositorLog(), attached);
        return failures.empty();
    })) << failures.size()
        << " of " << other.runCount() << ", first: " << failures.front();
    EXPECT_TRUE(windows_->live());
}

}  // namespace
}  // namespace olvane::platform::os
