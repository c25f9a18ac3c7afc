#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Handle.h"
#include "platform/RunLoop.h"
#include "platform/Signal.h"
#include "platform/linux/compositor/CompanionReport.h"
#include "platform/linux/compositor/CompanionSocket.h"
#include "platform/linux/compositor/CompositorLink.h"
#include "platform/linux/freedesktop/AsyncBus.h"

struct sd_bus;
struct sd_bus_message;

namespace olvane::platform::os {

// OlvaneMac's end of the companion's contract (so.olvane.mac.Companion1.xml): it takes the
// reports of the one companion attached, and hands it what OlvaneMac asks as the answers to its
// Requests. GNOME Shell's companion reaches it over a connection of their own on OlvaneMac's
// socket, taken only from the process that owns org.gnome.Shell; KWin's script, which has the
// session bus only, from the connection that owns org.kde.KWin there. The name so.olvane.mac
// only tells the companion OlvaneMac is there: another program that holds it delays nothing.
class CompanionLink final : public CompositorLink {
  public:
    static constexpr const char* kBusName = "so.olvane.mac";
    static constexpr const char* kObjectPath = "/so/olvane/mac/Companion";
    static constexpr const char* kInterface = "so.olvane.mac.Companion1";

    // Null when the object cannot be served on the bus. No socket without a `socketPath`.
    static std::unique_ptr<CompanionLink> create(RunLoop& loop, AsyncBus& bus,
                                                 const std::filesystem::path& socketPath = {});
    ~CompanionLink() override;
    CompanionLink(const CompanionLink&) = delete;
    CompanionLink& operator=(const CompanionLink&) = delete;

    // What the companion failed to do (protocol 4).
    Handle observeFailure(std::function<void(const CompanionFailure&)> observer) {
        return failed_.connect(std::move(observer));
    }

    // Another program held the bus name at the start: OlvaneMac takes it once it is let go.
    bool nameWaiting() const { return nameWaiting_; }
    // Another program holds the socket: GNOME Shell's companion cannot attach meanwhile.
    bool socketHeld() const { return socket_ && !socket_->listening(); }
    Handle observeSocketHeld(std::function<void()> observer) {
        return socket_ ? socket_->observeHeld(std::move(observer)) : Handle{};
    }

    // One request (a JSON text), sent with the next answer; none while no companion is attached.
    void ask(std::string request) override;
    Handle addRequestSource(RequestSource source) override;
    // A source has something to ask: the waiting call is answered now.
    void requestsWaiting() override;

  private:
    struct Call;

    CompanionLink(RunLoop& loop, AsyncBus& bus);
    bool serve(AsyncBus& bus, Handle& object);
    void listen(const std::filesystem::path& socketPath);
    void checkPeer(FileDescriptor connection, pid_t pid);
    void adoptPeer(FileDescriptor connection);
    void dropPeer();
    int handle(sd_bus_message* call);
    void attach(sd_bus_message* call);
    void attachFromBus(sd_bus_message* call);
    void attachIfAbout(const std::shared_ptr<Call>& call, const char* compositor);
    void confirmAttachment(const std::shared_ptr<Call>& call, Companion companion);
    void tellProblem(const ComposedText& problem);
    void detach();
    void forget();
    bool fromCompanion(sd_bus_message* call) const;
    void report(sd_bus_message* call);
    // A call bringing one JSON text that `parse` reads; refused, and said once, when it does not.
    template <typename Value, typename Parse>
    void take(sd_bus_message* call, Parse parse, Signal<Value>& signal, const char* what);
    void expectRequests();
    void takeRequestsCall(sd_bus_message* call);
    void answerRequests(bool evenIfEmpty);

    RunLoop& loop_;
    AsyncBus& bus_;
    // The connection the companion calls on, and its name there (none on its own connection).
    sd_bus* companionBus_ = nullptr;
    std::string companionName_;
    std::shared_ptr<Call> waiting_;
    std::vector<std::string> queued_;
    std::vector<std::pair<std::uint64_t, RequestSource>> sources_;
    std::uint64_t nextSource_ = 1;
    bool reportRefused_ = false;
    bool nameWaiting_ = false;
    bool peerRefused_ = false;
    Signal<CompanionFailure> failed_;
    Handle object_;
    Handle companionWatch_;
    std::map<std::string, Handle> attachChecks_;
    std::unique_ptr<CompanionSocket> socket_;
    std::map<std::uint64_t, Handle> peerChecks_;
    std::uint64_t nextPeerCheck_ = 1;
    std::unique_ptr<AsyncBus> peer_;
    Handle peerObject_;
    Handle peerLost_;
    Handle peerDrop_;
    Handle heartbeat_;
    Handle silence_;
    Handle answerSoon_;
};

}  // namespace olvane::platform::os
