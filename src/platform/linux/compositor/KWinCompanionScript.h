#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ComposedText.h"
#include "platform/Handle.h"
#include "platform/Signal.h"
#include "platform/linux/freedesktop/AsyncBus.h"

namespace olvane::platform::os {

// The companion as a KWin script, loaded over KWin's scripting interface whenever KWin is on
// the bus (now, and again after KWin restarts), and unloaded when this goes: nothing to install
// for KDE. The script reports only to this connection, whose unique name is written into it.
//
// KWin (5.27 to 6) numbers a script by how many are loaded and publishes it on the bus under that
// number, which a later script gets again once an earlier one is unloaded: the later one is then
// not published, and a `run` of it reaches the older one. A companion published for hours would
// take the `run` of every script another program then loads, which would never run. So the
// companion is loaded while placeholders of ours hold the numbers it may get: it is never
// published, and KWin's `start` runs it.
class KWinCompanionScript {
  public:
    static constexpr const char* kScriptName = "olvanemac-companion";
    static constexpr const char* kPlaceholderNames[] = {
        "olvanemac-placeholder-1", "olvanemac-placeholder-2", "olvanemac-placeholder-3"};

    // `file`: where the script is written for KWin to read (a private folder of ours).
    KWinCompanionScript(AsyncBus& bus, std::filesystem::path file);
    ~KWinCompanionScript();
    KWinCompanionScript(const KWinCompanionScript&) = delete;
    KWinCompanionScript& operator=(const KWinCompanionScript&) = delete;

    // Loads the script afresh while KWin is there: one that stopped reporting (it gave OlvaneMac
    // up while OlvaneMac did not answer, or someone unloaded it) starts again.
    void reload();

    // Each load that failed, with why.
    Handle observeFailure(std::function<void(const ComposedText&)> observer) {
        return failed_.connect(std::move(observer));
    }

  private:
    // A load of `path` as `name`, or, without a path, the unload of `name`.
    struct Call {
        const char* name;
        std::filesystem::path path{};
    };

    void kwinChanged(const std::string& owner);
    void load();
    void holdNumbers(int attempt);
    void loadUnpublished(int attempt, const std::vector<int>& held);
    void loadPublished();
    // Each load's number (-1: refused) and whether each unload found its script (1) or not (0),
    // in their order, with why the last call that failed did.
    using Replies = std::function<void(const std::vector<int>&, const ComposedText&)>;

    // Sends `calls` at once, for KWin to take one after the other.
    void send(const std::vector<Call>& calls, Replies then);
    void start();
    void fail(const ComposedText& why);
    std::filesystem::path placeholderFile() const;

    AsyncBus& bus_;
    std::filesystem::path file_;
    bool kwinPresent_ = false;
    Signal<ComposedText> failed_;
    Handle ownerWatch_;
    Handle ownerCheck_;
    std::vector<Handle> calls_;
};

// The script's text, naming `owner` as the one connection it reports to.
std::string kwinCompanionScriptText(const std::string& owner);

}  // namespace olvane::platform::os
