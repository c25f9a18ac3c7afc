#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "support/ChildProcess.h"

namespace olvane::test {

// The suite's own virtual machine (tests/vm/make-guest): a Debian of this machine's release,
// booted under qemu on a throwaway copy of its disk, with this source tree and the build of its
// programs for the guest (tests/vm/guest-programs) mounted read-only at their own paths, so that
// it runs the programs of the commit under test. KVM where
// the guest runs under it, software emulation elsewhere. It is judged from outside: its screen
// through QMP's screendump, its mouse moved through QMP's input events, and what the guest
// answers through its agent (qemu-guest-agent on a virtio-serial port).
class GuestMachine {
  public:
    // The guest, found in the cache or made there first (minutes; tests/vm/make-guest).
    struct GuestImage {
        std::filesystem::path folder;  // empty when there is none
        // Why it cannot be had here (OLVANE_VM=off, no qemu, no root to make it, no disk).
        std::string unavailable;
        // Why making it failed.
        std::string failure;
    };
    static GuestImage guestImage();
    // OLVANE_VM=required: a guest that cannot be had fails the cases instead of skipping them.
    static bool required();
    // The programs the guest runs, brought up to date; why not, when they cannot be.
    static std::optional<std::string> buildPrograms();
    // One of them, by its path in their build.
    static std::filesystem::path program(const std::string& relative);

    // Boots `guest`; ready() once its agent answers and the trees are mounted.
    explicit GuestMachine(const std::filesystem::path& guest);
    ~GuestMachine();
    GuestMachine(const GuestMachine&) = delete;
    GuestMachine& operator=(const GuestMachine&) = delete;

    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    // "kvm" or "tcg".
    const std::string& accelerator() const { return accelerator_; }

    struct Answer {
        int code = -1;  // -1: no answer
        std::string out;
        std::string err;
    };
    // `tests/vm/in-guest ARGS…` run as root in the guest, `input` on its standard input.
    Answer inGuest(const std::vector<std::string>& args, const std::string& input = {});

    // The mouse moved by (dx, dy) in its own units, `steps` times, one input event each.
    bool moveMouse(int dx, int dy, int steps = 1);
    // The wheel turned by whole notches, down when positive.
    bool turnWheel(int notches);
    // What the display shows, kept as a PNG named after the test and `name` in the build's
    // artefacts; empty when it could not be had.
    std::filesystem::path screendump(const std::string& name);

    // What the guest's kernel and services printed on its console, for a failure to show.
    std::string console() const;

  private:
    class JsonSocket;

    bool boot(const std::filesystem::path& guest, const std::string& accelerator);
    void powerOff();
    bool agentAnswers(std::chrono::steady_clock::time_point deadline);
    // What the agent or QMP returned for `command`; nullopt for an error or no answer.
    std::optional<Json> agentCall(const Json& command);
    std::optional<Json> qmp(const Json& command);
    // `program` with `args` run as root in the guest, until it ends.
    Answer exec(const std::string& program, const std::vector<std::string>& args,
                const std::string& input = {});

    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> qemu_;
    std::unique_ptr<JsonSocket> qmp_;
    std::unique_ptr<JsonSocket> agent_;
    std::string accelerator_;
    int screens_ = 0;
    bool ready_ = false;
    std::string why_;
};

}  // namespace olvane::test
