#include "support/GuestMachine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/Base64.h"
#include "platform/Descriptor.h"
#include "platform/FileIO.h"
#include "platform/Json.h"
#include "platform/ProgramSearch.h"
#include "support/TempHome.h"

namespace olvane::test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using json::dumpCompact;

namespace {

// What a command of the guest may take at most (a desktop starting under emulation).
constexpr auto kGuestCommandLimit = 5min;
// A boot under emulation on a busy machine.
constexpr auto kBootLimit = 5min;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string tail(const std::string& text, std::size_t lines) {
    std::size_t at = text.size();
    while (lines-- > 0 && at > 0) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) {
            return text;
        }
    }
    return text.substr(at);
}

std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "vm";
}

}  // namespace

// One JSON object a line each way, over a Unix socket of qemu's (QMP, the guest agent).
class GuestMachine::JsonSocket {
  public:
    static std::unique_ptr<JsonSocket> connect(const fs::path& path, Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                return std::unique_ptr<JsonSocket>(new JsonSocket(fd));
            }
            ::close(fd);
            std::this_thread::sleep_for(50ms);
        }
        return nullptr;
    }
    ~JsonSocket() { ::close(fd_); }

    bool send(const std::string& text) { return platform::writeAllToDescriptor(fd_, text + "\n"); }
    // The next object until `deadline`, past the bytes that go before a delimited answer.
    std::optional<Json> next(Clock::time_point deadline) {
        for (;;) {
            const auto end = buffer_.find('\n');
            if (end != std::string::npos) {
                auto line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                const auto start = line.find('{');
                if (start == std::string::npos) {
                    continue;
                }
                if (auto value = json::parseObject(line.substr(start))) {
                    return value;
                }
                continue;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left <= 0ms || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char chunk[65536];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // The answer to `command`, past the events and stale answers that come before it.
    std::optional<Json> call(const std::string& command, Clock::time_point deadline) {
        if (!send(command)) {
            return std::nullopt;
        }
        while (auto message = next(deadline)) {
            if (message->contains("return") || message->contains("error")) {
                return message;
            }
        }
        return std::nullopt;
    }

  private:
    explicit JsonSocket(int fd) : fd_(fd) {}
    int fd_;
    std::string buffer_;
};

GuestMachine::GuestImage GuestMachine::guestImage() {
    if (environment("OLVANE_VM") == "off") {
        return {{}, "cas de la machine virtuelle sautés (OLVANE_VM=off)", {}};
    }
    if (!platform::findProgramOnPath("qemu-system-x86_64")) {
        return {{}, "qemu-system-x86_64 absent (scripts/setup --tests l’installe)", {}};
    }
    // Found in the cache, or made there (minutes).
    ChildProcess maker(OLVANE_SOURCE_DIR "/tests/vm/make-guest");
    const auto folder = maker.readStdoutToEnd(60min);
    const auto said = maker.readStderrToEnd(1s);
    const auto ended = maker.wait(1s);
    if (ended && ended->exited && ended->code == 77) {
        return {{}, tail(said, 3), {}};
    }
    if (!ended || !ended->exited || ended->code != 0 || folder.empty()) {
        return {{}, {}, "l’invité ne se fait pas :\n" + tail(said, 40)};
    }
    return {folder.substr(0, folder.find('\n')), {}, {}};
}

bool GuestMachine::required() {
    return environment("OLVANE_VM") == "required";
}

std::optional<std::string> GuestMachine::buildPrograms() {
    ChildProcess build(OLVANE_SOURCE_DIR "/tests/vm/guest-programs");
    const auto said = build.readStdoutToEnd(60min);
    const auto ended = build.wait(1s);
    if (ended && ended->exited && ended->code == 0) {
        return std::nullopt;
    }
    return "les programmes de l’invité ne se construisent pas :\n" + tail(said, 40) +
           tail(build.readStderrToEnd(1s), 40);
}

fs::path GuestMachine::program(const std::string& relative) {
    return fs::path(OLVANE_GUEST_BUILD_DIR) / relative;
}

GuestMachine::GuestMachine(const fs::path& guest) : folder_(makeTemporaryFolder("olvane-vm")) {
    // KVM where it runs the guest. Some hosts' KVM (PVM's) stops Debian's kernel at once, with
    // an internal error or with nothing on the console: software emulation serves then, at once
    // on the next boots of this guest.
    const auto kvmFails = guest / "kvm-fails";
    const bool kvm = ::access("/dev/kvm", R_OK | W_OK) == 0 && !fs::exists(kvmFails);
    if (kvm && boot(guest, "kvm")) {
        ready_ = true;
    } else {
        const auto kvmWhy = kvm ? "KVM : " + why_ + "\n" : "";
        powerOff();
        ready_ = boot(guest, "tcg");
        if (!ready_) {
            why_ = kvmWhy + why_;
        } else if (kvm) {
            (void)platform::writeFileAtomically(kvmFails, kvmWhy, 0644);
        }
    }
    if (!ready_) {
        return;
    }
    // The trees the programs come from, at their own paths.
    const auto mounted =
        exec("/bin/sh", {"-c",
                         "mount9p() { mkdir -p \"$2\" && mount -t 9p -o "
                         "trans=virtio,version=9p2000.L,ro,msize=512000 \"$1\" \"$2\"; }; "
                         "mount9p olvane-source \"$0\" && mount9p olvane-build \"$1\"",
                         OLVANE_SOURCE_DIR, OLVANE_GUEST_BUILD_DIR});
    if (mounted.code != 0) {
        ready_ = false;
        why_ = "les arbres ne se montent pas dans l’invité : " + mounted.err;
    }
}

GuestMachine::~GuestMachine() {
    powerOff();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

bool GuestMachine::boot(const fs::path& guest, const std::string& accelerator) {
    accelerator_ = accelerator;
    const auto at = [&](const char* name) { return (folder_ / name).string(); };
    fs::remove(at("qmp.sock"));
    fs::remove(at("agent.sock"));
    fs::remove(at("console.log"));
    std::vector<std::string> args{
        // qemu goes with the test, however it ends.
        "--pdeathsig", "KILL", "--", "qemu-system-x86_64", "-name", "olvane-guest", "-machine",
        "q35", "-m", "4096", "-smp", "3", "-no-reboot", "-nic", "none", "-display", "none",
        "-serial", "file:" + at("console.log"), "-kernel", (guest / "vmlinuz").string(), "-initrd",
        (guest / "initrd.img").string(), "-append",
        "root=/dev/vda rw console=ttyS0 fsck.mode=skip systemd.show_status=0",
        // The image stays as made: what the guest writes goes to a temporary file.
        "-drive", "file=" + (guest / "root.img").string() + ",if=virtio,format=raw,snapshot=on",
        "-device", "virtio-vga", "-device", "virtio-mouse-pci,id=mouse", "-device",
        "virtio-keyboard-pci", "-qmp", "unix:" + at("qmp.sock") + ",server=on,wait=off", "-chardev",
        "socket,id=agent,path=" + at("agent.sock") + ",server=on,wait=off", "-device",
        "virtio-serial-pci", "-device", "virtserialport,chardev=agent,name=org.qemu.guest_agent.0",
        "-virtfs",
        "local,path=" OLVANE_SOURCE_DIR ",mount_tag=olvane-source,security_model=none,readonly=on",
        "-virtfs",
        "local,path=" OLVANE_GUEST_BUILD_DIR
        ",mount_tag=olvane-build,security_model=none,readonly=on"};
    if (accelerator == "kvm") {
        args.insert(args.end(), {"-accel", "kvm", "-cpu", "host"});
    } else {
        // llvmpipe's AVX2 code crashes under emulation; it draws with 128-bit vectors then.
        args.insert(args.end(), {"-accel", "tcg,thread=multi", "-cpu", "max,avx=off,avx2=off"});
    }
    qemu_ = std::make_unique<ChildProcess>("/usr/bin/setpriv", args);
    const auto deadline = Clock::now() + kBootLimit;
    qmp_ = JsonSocket::connect(folder_ / "qmp.sock", Clock::now() + 30s);
    if (!qmp_ || !qmp_->call(R"({"execute":"qmp_capabilities"})", deadline)) {
        why_ = "qemu ne démarre pas : " + qemu_->readStderrToEnd(1s);
        return false;
    }
    agent_ = JsonSocket::connect(folder_ / "agent.sock", deadline);
    if (!agent_ || !agentAnswers(deadline)) {
        if (why_.empty()) {
            why_ = "l’agent de l’invité ne répond pas ; console :\n" + tail(console(), 30);
        }
        return false;
    }
    return true;
}

// Until the agent answers a sync of ours, while the machine runs.
bool GuestMachine::agentAnswers(Clock::time_point deadline) {
    const auto started = Clock::now();
    for (int id = 1; Clock::now() < deadline; ++id) {
        // Under KVM the kernel says it started within a second or two.
        if (accelerator_ == "kvm" && Clock::now() - started > 20s &&
            console().find("Linux version") == std::string::npos) {
            why_ = "le noyau n’a rien écrit sur la console en 20 s";
            return false;
        }
        const auto status = qmp({{"execute", "query-status"}});
        const auto state = status ? status->value("status", "") : "qemu fini";
        if (state != "running" && state != "prelaunch") {
            why_ = "la machine s’est arrêtée (" + state + ") ; console :\n" + tail(console(), 20);
            return false;
        }
        agent_->send(
            dumpCompact(Json{{"execute", "guest-sync-delimited"}, {"arguments", {{"id", id}}}}));
        while (auto answer = agent_->next(Clock::now() + 1s)) {
            if (answer->value("return", 0) == id) {
                return true;
            }
        }
    }
    return false;
}

std::optional<Json> GuestMachine::qmp(const Json& command) {
    const auto answer = qmp_ ? qmp_->call(dumpCompact(command), Clock::now() + 30s) : std::nullopt;
    if (!answer || !answer->contains("return")) {
        return std::nullopt;
    }
    return std::optional<Json>(std::in_place, (*answer)["return"]);
}

std::optional<Json> GuestMachine::agentCall(const Json& command) {
    const auto answer =
        agent_ ? agent_->call(dumpCompact(command), Clock::now() + 30s) : std::nullopt;
    if (!answer || !answer->contains("return")) {
        return std::nullopt;
    }
    return std::optional<Json>(std::in_place, (*answer)["return"]);
}

GuestMachine::Answer GuestMachine::inGuest(const std::vector<std::string>& args,
                                           const std::string& input) {
    std::vector<std::string> command{OLVANE_SOURCE_DIR "/tests/vm/in-guest"};
    command.insert(command.end(), args.begin(), args.end());
    return exec("/bin/bash", command, input);
}

GuestMachine::Answer GuestMachine::exec(const std::string& program,
                                        const std::vector<std::string>& args,
                                        const std::string& input) {
    Json arguments{{"path", program},
                   {"arg", args},
                   {"env", {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LANG=C.UTF-8"}},
                   {"capture-output", true}};
    if (!input.empty()) {
        arguments["input-data"] = platform::base64Encode(input);
    }
    const auto started = agentCall({{"execute", "guest-exec"}, {"arguments", arguments}});
    if (!started || !started->contains("pid")) {
        return {};
    }
    const Json status{{"execute", "guest-exec-status"},
                      {"arguments", {{"pid", (*started)["pid"]}}}};
    const auto deadline = Clock::now() + kGuestCommandLimit;
    while (Clock::now() < deadline) {
        const auto answer = agentCall(status);
        if (!answer) {
            return {};
        }
        if (answer->value("exited", false)) {
            const auto text = [&](const char* key) {
                return platform::base64Decode(answer->value(key, "")).value_or("");
            };
            return {answer->value("exitcode", -1), text("out-data"), text("err-data")};
        }
        std::this_thread::sleep_for(50ms);
    }
    return {};
}

bool GuestMachine::moveMouse(int dx, int dy, int steps) {
    Json events = Json::array();
    if (dx != 0) {
        events.push_back({{"type", "rel"}, {"data", {{"axis", "x"}, {"value", dx}}}});
    }
    if (dy != 0) {
        events.push_back({{"type", "rel"}, {"data", {{"axis", "y"}, {"value", dy}}}});
    }
    const Json move{{"execute", "input-send-event"}, {"arguments", {{"events", events}}}};
    for (int i = 0; i < steps; ++i) {
        if (!qmp(move)) {
            return false;
        }
        // One frame at a time, as a hand moves it: the device's queue is short.
        std::this_thread::sleep_for(30ms);
    }
    return true;
}

bool GuestMachine::turnWheel(int notches) {
    const auto button = notches > 0 ? "wheel-down" : "wheel-up";
    for (int i = 0; i < std::abs(notches); ++i) {
        for (bool down : {true, false}) {
            const Json event{
                {"execute", "input-send-event"},
                {"arguments",
                 {{"events", Json::array({{{"type", "btn"},
                                           {"data", {{"down", down}, {"button", button}}}}})}}}};
            if (!qmp(event)) {
                return false;
            }
        }
        std::this_thread::sleep_for(30ms);
    }
    return true;
}

fs::path GuestMachine::screendump(const std::string& name) {
    const auto raw = folder_ / ("screen-" + std::to_string(++screens_) + ".ppm");
    if (!qmp({{"execute", "screendump"}, {"arguments", {{"filename", raw.string()}}}})) {
        return {};
    }
    QImage image;
    if (!image.load(QString::fromStdString(raw.string()))) {
        return {};
    }
    fs::remove(raw);
    const auto artefacts = fs::path(OLVANE_BUILD_DIR) / "artefacts";
    fs::create_directories(artefacts);
    const auto picture = artefacts / ("vm-" + testName() + "-" + name + ".png");
    return image.save(QString::fromStdString(picture.string()), "PNG") ? picture : fs::path();
}

std::string GuestMachine::console() const {
    return platform::readWholeFile(folder_ / "console.log").value_or("");
}

void GuestMachine::powerOff() {
    agent_.reset();
    qmp_.reset();
    if (qemu_) {
        qemu_->signal(SIGKILL);
        qemu_->wait(30s);
        qemu_.reset();
    }
}

}  // namespace olvane::test
