#include "vm/GuestCase.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "model/SettingsManager.h"
#include "platform/FileIO.h"
#include "platform/linux/kernel/FileKeyValueStore.h"
#include "platform/linux/kernel/SystemClock.h"
#include "support/TempHome.h"

namespace olvane::test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

void GuestCase::SetUp() {
    started_ = std::chrono::steady_clock::now();
    const auto image = GuestMachine::guestImage();
    if (!image.unavailable.empty()) {
        if (GuestMachine::required()) {
            FAIL() << image.unavailable;
        }
        GTEST_SKIP() << image.unavailable;
    }
    ASSERT_TRUE(image.failure.empty()) << image.failure;
    const auto unbuilt = GuestMachine::buildPrograms();
    ASSERT_FALSE(unbuilt) << *unbuilt;
    tell("invité et programmes prêts : " + image.folder.string());
    machine_.emplace(image.folder);
    ASSERT_TRUE(machine_->ready()) << machine_->why();
    pointer_.emplace(*machine_);
    screen_.emplace(*this);
    tell("machine démarrée (" + machine_->accelerator() + ")");
}

::testing::AssertionResult GuestCase::inGuest(const std::vector<std::string>& args,
                                              const std::string& input) {
    const auto answer = machine_->inGuest(args, input);
    if (answer.code == 0) {
        return ::testing::AssertionSuccess();
    }
    std::string command;
    for (const auto& arg : args) {
        command += " " + arg;
    }
    return ::testing::AssertionFailure()
           << "in-guest" << command << " : code " << answer.code << "\n"
           << answer.out << answer.err;
}

::testing::AssertionResult GuestCase::startDesktop(const std::string& kind, bool forceEffects) {
    auto result =
        forceEffects ? inGuest({"session", kind, "force-effects"}) : inGuest({"session", kind});
    if (result) {
        tell("bureau " + kind + " prêt");
    }
    return result;
}

::testing::AssertionResult GuestCase::writeSettings(const UserSettings& wanted) {
    const auto folder = makeTemporaryFolder("olvane-vm-settings");
    const auto file = folder / "defaults.json";
    {
        platform::os::SystemClock clock;
        platform::os::FileKeyValueStore defaults(file, clock);
        SettingsManager settings(defaults, clock);
        settings.settings() = wanted;
        settings.saveSettings(false);
    }
    const auto text = platform::readWholeFile(file).value_or("");
    fs::remove_all(folder);
    return inGuest({"settings"}, text);
}

::testing::AssertionResult GuestCase::openWindow(const std::string& title,
                                                 const std::string& applicationId,
                                                 const std::string& colour) {
    return inGuest({"window", title, applicationId, colour});
}

::testing::AssertionResult GuestCase::bringToFront(const std::string& title) {
    return inGuest({"front", title});
}

::testing::AssertionResult GuestCase::startOlvaneMac() {
    ++olvaneMacRuns_;
    const std::vector<std::string> command{
        "start", "olvanemac-" + std::to_string(olvaneMacRuns_), "env", "QT_QPA_PLATFORM=xcb",
        GuestMachine::program("src/ui/shell/OlvaneMac").string()};
    if (auto started = inGuest(command); !started) {
        return started;
    }
    auto ready = waitForLog("App: Initialisation terminée");
    if (ready) {
        tell("OlvaneMac démarré");
    }
    return ready;
}

std::string GuestCase::olvaneMacLog() {
    return machine_->inGuest({"log", "olvanemac-" + std::to_string(olvaneMacRuns_)}).out;
}

::testing::AssertionResult GuestCase::waitForLog(const std::string& text, int times) {
    const auto deadline = std::chrono::steady_clock::now() + kGuestPatience;
    std::string log;
    while (std::chrono::steady_clock::now() < deadline) {
        log = olvaneMacLog();
        if (occurrences(log, text) >= static_cast<std::size_t>(times)) {
            return ::testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(500ms);
    }
    return ::testing::AssertionFailure()
           << "OlvaneMac n’a pas écrit « " << text << " » " << times << " fois :\n"
           << log;
}

std::optional<int> GuestCase::endOlvaneMac(int signal) {
    const auto name = "olvanemac-" + std::to_string(olvaneMacRuns_);
    if (!inGuest({"signal", name, std::to_string(signal)})) {
        return std::nullopt;
    }
    const auto ended = machine_->inGuest({"ended", name});
    if (ended.code != 0) {
        return std::nullopt;
    }
    return std::atoi(ended.out.c_str());
}

long GuestCase::secondsSinceStart() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                            started_)
        .count();
}

void GuestCase::tell(const std::string& what) const {
    std::cout << "[vm " << secondsSinceStart() << " s] " << what << std::endl;
}

}  // namespace olvane::test
