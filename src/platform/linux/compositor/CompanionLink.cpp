#include "platform/linux/compositor/CompanionLink.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <chrono>

#include "platform/Json.h"

namespace olvane::platform::os {

namespace {

using namespace std::chrono_literals;

// Answered before any caller's own timeout runs out (25 s for Qt's, for KWin's scripts).
constexpr auto kHeartbeat = 15s;
// A companion asks again at once once answered: one that has not for that long stopped (a KWin
// script that gave OlvaneMac up while it did not answer, or was unloaded).
constexpr auto kSilence = 30s;
// 2: GNOME Shell's companion shows the icon and tells the presses; 3: it also leaves the
// overview; 4: a companion tells what it failed to do. One of an earlier install, which runs
// until the next login, still speaks 1 to 3.
constexpr int kProtocol = 4;
// Larger than any report: refused before it is read.
constexpr std::size_t kLargestMessage = 1 << 20;
// Connections to the socket checked at once; more wait for a later try.
constexpr std::size_t kPeerChecks = 8;
constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

const BusMethod kDaemon(const char* member) {
    return {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", member};
}

// The string a call brings; null when it brings none, or one larger than a report can be.
const char* stringArgument(sd_bus_message* call) {
    const char* text = nullptr;
    if (sd_bus_message_read(call, "s", &text) < 0 || !text ||
        std::string_view(text).size() > kLargestMessage) {
        return nullptr;
    }
    return text;
}

void flushFor(sd_bus_message* call) {
    sd_bus_flush(sd_bus_message_get_bus(call));
}

int refuse(sd_bus_message* call, const char* name, const char* message) {
    return sd_bus_reply_method_errorf(call, name, "%s", message);
}

}  // namespace

// A call answered later: the message is kept until then.
struct CompanionLink::Call {
    explicit Call(sd_bus_message* call) : message(sd_bus_message_ref(call)) {}
    ~Call() { sd_bus_message_unref(message); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    sd_bus_message* message;
};

std::unique_ptr<CompanionLink> CompanionLink::create(RunLoop& loop, AsyncBus& bus,
                                                     const std::filesystem::path& socketPath) {
    std::unique_ptr<CompanionLink> link(new CompanionLink(loop, bus));
    if (!link->serve(bus, link->object_)) {
        return nullptr;
    }
    // Queued behind a program that holds it, never taken over by one.
    const int owned = sd_bus_request_name(bus.get(), kBusName, SD_BUS_NAME_QUEUE);
    if (owned < 0) {
        return nullptr;
    }
    link->nameWaiting_ = owned == 0;
    if (!socketPath.empty()) {
        link->listen(socketPath);
    }
    return link;
}

CompanionLink::CompanionLink(RunLoop& loop, AsyncBus& bus) : loop_(loop), bus_(bus) {}

CompanionLink::~CompanionLink() {
    if (waiting_) {
        sd_bus_reply_method_return(waiting_->message, "s", "[]");
        flushFor(waiting_->message);
    }
    if (bus_.connected()) {
        sd_bus_release_name(bus_.get(), kBusName);
    }
}

bool CompanionLink::serve(AsyncBus& bus, Handle& object) {
    static constexpr sd_bus_message_handler_t dispatch = [](sd_bus_message* call, void* link,
                                                            sd_bus_error*) {
        return static_cast<CompanionLink*>(link)->handle(call);
    };
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Attach", "s", "s", dispatch, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Detach", "", "", dispatch, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Report", "s", "", dispatch, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Pointer", "s", "", dispatch, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Icon", "s", "", dispatch, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Pressed", "s", "", dispatch, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Failed", "s", "", dispatch, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Requests", "", "s", dispatch, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    sd_bus_slot* slot = nullptr;
    if (sd_bus_add_object_vtable(bus.get(), &slot, kObjectPath, kInterface, vtable, this) < 0) {
        return false;
    }
    object = bus.keep(slot);
    return true;
}

void CompanionLink::listen(const std::filesystem::path& socketPath) {
    socket_ = std::make_unique<CompanionSocket>(
        loop_, socketPath,
        [this](FileDescriptor connection, pid_t pid) { checkPeer(std::move(connection), pid); });
}

// Nothing is read from a connection before its process is known to be the compositor.
void CompanionLink::checkPeer(FileDescriptor connection, pid_t pid) {
    if (peerChecks_.size() >= kPeerChecks) {
        return;
    }
    const auto id = nextPeerCheck_++;
    auto held = std::make_shared<FileDescriptor>(std::move(connection));
    peerChecks_[id] = bus_.call(
        kDaemon("GetConnectionUnixProcessID"),
        [this, id, held, pid](sd_bus_message* reply, const ComposedText&) {
            std::uint32_t shell = 0;
            const bool compositor = reply && sd_bus_message_read(reply, "u", &shell) >= 0 &&
                                    shell == static_cast<std::uint32_t>(pid);
            if (compositor) {
                adoptPeer(std::move(*held));
            } else if (!std::exchange(peerRefused_, true)) {
                problem_.emit("Connexion refusée au socket du compagnon : le processus " +
                              ComposedText(std::to_string(pid)) + " n’est pas GNOME Shell");
            }
            peerChecks_.erase(id);
        },
        "s", "org.gnome.Shell");
}

void CompanionLink::adoptPeer(FileDescriptor connection) {
    auto peer = AsyncBus::serve(loop_, std::move(connection));
    if (!peer) {
        return;
    }
    dropPeer();
    peer_ = std::move(peer);
    serve(*peer_, peerObject_);
    peerLost_ = peer_->observeLoss([this] {
        // Not from within the connection's own handling.
        peerDrop_ = loop_.post([this] { dropPeer(); });
    });
}

void CompanionLink::dropPeer() {
    if (!peer_) {
        return;
    }
    if (companion_ && companionBus_ == peer_->get()) {
        detach();
    }
    peerObject_.cancel();
    peerLost_.cancel();
    peer_.reset();
}

int CompanionLink::handle(sd_bus_message* call) {
    const std::string member = sd_bus_message_get_member(call);
    if (member == "Attach") {
        attach(call);
        return 1;
    }
    if (!fromCompanion(call)) {
        return refuse(call, kAccessDenied, "No companion attached from this connection");
    }
    if (member == "Detach") {
        detach();
        return sd_bus_reply_method_return(call, "");
    }
    if (member == "Report") {
        report(call);
        return 1;
    }
    if (member == "Pointer") {
        take(call, parseCompanionPointer, pointerMoved_, "Position du pointeur refusée");
        return 1;
    }
    if (member == "Icon") {
        take(call, parseCompanionIcon, icon_, "Place de l’icône refusée");
        return 1;
    }
    if (member == "Pressed") {
        take(call, parseCompanionPress, pressed_, "Clic refusé");
        return 1;
    }
    if (member == "Failed") {
        take(call, parseCompanionFailure, failed_, "Échec du compagnon illisible");
        return 1;
    }
    takeRequestsCall(call);
    return 1;
}

void CompanionLink::attach(sd_bus_message* call) {
    if (peer_ && sd_bus_message_get_bus(call) == peer_->get()) {
        attachIfAbout(std::make_shared<Call>(call), "gnome-shell");
    } else {
        attachFromBus(call);
    }
}

// On the session bus, KWin's own connection only: who owns its name now is asked before a byte
// of the call is read.
void CompanionLink::attachFromBus(sd_bus_message* call) {
    auto pending = std::make_shared<Call>(call);
    const char* sender = sd_bus_message_get_sender(call);
    if (!sender || attachChecks_.size() >= kPeerChecks) {
        refuse(call, kAccessDenied, "Not the compositor's connection");
        return;
    }
    attachChecks_[sender] = bus_.call(
        kDaemon("GetNameOwner"),
        [this, pending, name = std::string(sender)](sd_bus_message* reply, const ComposedText&) {
            const char* owner = nullptr;
            if (!reply || sd_bus_message_read(reply, "s", &owner) < 0 || name != owner) {
                refuse(pending->message, kAccessDenied, "Not the compositor's connection");
                bus_.flush();
            } else {
                attachIfAbout(pending, "kwin");
            }
            attachChecks_.erase(name);
        },
        "s", "org.kde.KWin");
}

void CompanionLink::attachIfAbout(const std::shared_ptr<Call>& call, const char* compositor) {
    const char* text = stringArgument(call->message);
    const auto about = text ? json::parseObject(text) : std::nullopt;
    Companion companion;
    companion.compositor = about ? json::stringMember(*about, "compositor").value_or("") : "";
    companion.version = about ? json::stringMember(*about, "version").value_or("") : "";
    // 0 for none: no protocol has that number.
    const double protocol = about ? json::numberMember(*about, "protocol").value_or(0) : 0;
    if (companion.compositor != compositor || !(protocol >= 1 && protocol <= kProtocol) ||
        protocol != static_cast<int>(protocol)) {
        refuse(call->message, kInvalidArgs, "Unknown compositor or protocol");
        flushFor(call->message);
        return;
    }
    companion.protocol = static_cast<int>(protocol);
    confirmAttachment(call, std::move(companion));
}

void CompanionLink::confirmAttachment(const std::shared_ptr<Call>& call, Companion companion) {
    // A companion that attaches again (a script loaded afresh) takes the earlier one's place.
    forget();
    companionBus_ = sd_bus_message_get_bus(call->message);
    const char* sender = sd_bus_message_get_sender(call->message);
    // A connection of their own has no names: it goes with its socket.
    companionName_ = sender ? sender : "";
    companion_ = std::move(companion);
    reportRefused_ = false;
    if (!companionName_.empty()) {
        companionWatch_ = bus_.watchOwner(companionName_, [this](const std::string& owner) {
            if (owner.empty()) {
                detach();
            }
        });
    }
    sd_bus_reply_method_return(call->message, "s", "{}");
    flushFor(call->message);
    expectRequests();
    companionChanged_.emit();
}

void CompanionLink::expectRequests() {
    silence_ = loop_.after(kSilence, [this] { detach(); });
}

void CompanionLink::detach() {
    if (companion_) {
        forget();
        companionChanged_.emit();
    }
}

void CompanionLink::forget() {
    companion_.reset();
    companionName_.clear();
    companionBus_ = nullptr;
    companionWatch_.cancel();
    heartbeat_.cancel();
    silence_.cancel();
    answerSoon_.cancel();
    if (waiting_) {
        sd_bus_reply_method_return(waiting_->message, "s", "[]");
        flushFor(waiting_->message);
        waiting_.reset();
    }
    queued_.clear();
}

bool CompanionLink::fromCompanion(sd_bus_message* call) const {
    if (!companion_ || sd_bus_message_get_bus(call) != companionBus_) {
        return false;
    }
    const char* sender = sd_bus_message_get_sender(call);
    return companionName_ == (sender ? sender : "");
}

void CompanionLink::tellProblem(const ComposedText& problem) {
    if (!std::exchange(reportRefused_, true)) {
        problem_.emit(problem);
    }
}

void CompanionLink::report(sd_bus_message* call) {
    const char* text = stringArgument(call);
    ComposedText error;
    auto parsed = text ? parseCompanionReport(text, error) : std::nullopt;
    if (!parsed) {
        tellProblem("Rapport des fenêtres refusé : " +
                    (text ? error : "pas de texte, ou trop grand"));
        refuse(call, kInvalidArgs, "Not a report");
        return;
    }
    sd_bus_reply_method_return(call, "");
    flushFor(call);
    reported_.emit(*parsed);
}

template <typename Value, typename Parse>
void CompanionLink::take(sd_bus_message* call, Parse parse, Signal<Value>& signal,
                         const char* what) {
    const char* text = stringArgument(call);
    const std::optional<Value> value = text ? parse(text) : std::nullopt;
    if (!value) {
        tellProblem(what);
        refuse(call, kInvalidArgs, "Not understood");
        return;
    }
    sd_bus_reply_method_return(call, "");
    flushFor(call);
    signal.emit(*value);
}

void CompanionLink::takeRequestsCall(sd_bus_message* call) {
    if (waiting_) {
        sd_bus_reply_method_return(waiting_->message, "s", "[]");
        flushFor(waiting_->message);
    }
    waiting_ = std::make_shared<Call>(call);
    silence_.cancel();
    heartbeat_ = loop_.after(kHeartbeat, [this] { answerRequests(true); });
    answerRequests(false);
}

void CompanionLink::ask(std::string request) {
    if (!companion_) {
        return;
    }
    queued_.push_back(std::move(request));
    requestsWaiting();
}

Handle CompanionLink::addRequestSource(RequestSource source) {
    const auto id = nextSource_++;
    sources_.emplace_back(id, std::move(source));
    return Handle([this, id] {
        std::erase_if(sources_, [id](const auto& entry) { return entry.first == id; });
    });
}

void CompanionLink::requestsWaiting() {
    // Several asks of one turn of the loop go in one answer.
    if (waiting_ && !answerSoon_) {
        answerSoon_ = loop_.post([this] {
            answerSoon_.cancel();
            answerRequests(false);
        });
    }
}

void CompanionLink::answerRequests(bool evenIfEmpty) {
    if (!waiting_) {
        return;
    }
    std::vector<std::string> requests = std::move(queued_);
    queued_.clear();
    for (const auto& [id, source] : std::vector(sources_)) {
        source(requests);
    }
    if (requests.empty() && !evenIfEmpty) {
        return;
    }
    std::string answer = "[";
    for (const auto& request : requests) {
        answer += (answer.size() > 1 ? "," : "") + request;
    }
    answer += "]";
    const auto call = std::move(waiting_);
    waiting_.reset();
    heartbeat_.cancel();
    sd_bus_reply_method_return(call->message, "s", answer.c_str());
    flushFor(call->message);
    expectRequests();
}

}  // namespace olvane::platform::os
