#include "platform/linux/compositor/KWinCompanionScript.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <memory>

#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/linux/compositor/kwin_companion_script.h"

namespace olvane::platform::os {
namespace {

constexpr const char* kKWin = "org.kde.KWin";
// Loads of the companion before it keeps a published number: another program's script loaded or
// unloaded meanwhile moves the numbers.
constexpr int kAttempts = 10;

BusMethod scripting(const char* member) {
    return {kKWin, "/Scripting", "org.kde.kwin.Scripting", member};
}

}  // namespace

std::string kwinCompanionScriptText(const std::string& owner) {
    std::string text = kKWinCompanionScript;
    const std::string placeholder = "@OLVANE_OWNER@";
    if (const auto at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), owner);
    }
    return text;
}

KWinCompanionScript::KWinCompanionScript(AsyncBus& bus, std::filesystem::path file)
    : bus_(bus), file_(std::move(file)) {
    ownerWatch_ = bus_.watchOwner(kKWin, [this](const std::string& owner) { kwinChanged(owner); });
    const BusMethod getOwner{"org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "GetNameOwner"};
    ownerCheck_ = bus_.call(
        getOwner,
        [this](sd_bus_message* reply, const ComposedText&) {
            const char* owner = nullptr;
            if (reply && sd_bus_message_read(reply, "s", &owner) >= 0 && owner) {
                kwinChanged(owner);
            }
        },
        "s", kKWin);
}

KWinCompanionScript::~KWinCompanionScript() {
    if (kwinPresent_ && bus_.connected()) {
        // Not waited for: the script also stops once this connection is gone.
        for (const char* name :
             {kScriptName, kPlaceholderNames[0], kPlaceholderNames[1], kPlaceholderNames[2]}) {
            auto unload = bus_.call(
                scripting("unloadScript"), [](sd_bus_message*, const ComposedText&) {}, "s", name);
        }
        bus_.flush();
    }
}

void KWinCompanionScript::reload() {
    if (kwinPresent_) {
        load();
    }
}

void KWinCompanionScript::kwinChanged(const std::string& owner) {
    kwinPresent_ = !owner.empty();
    calls_.clear();
    if (kwinPresent_) {
        load();
    }
}

// The companion loaded before goes first, with what a run killed while it loaded left.
void KWinCompanionScript::load() {
    if (auto made = ensurePrivateFolder(file_.parent_path()); !made.ok()) {
        fail(made.description());
        return;
    }
    if (auto written = writeFileAtomically(file_, kwinCompanionScriptText(bus_.uniqueName()));
        !written.ok()) {
        fail(written.description());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(placeholderFile(), ignored);
    std::vector<Call> leftovers{{kScriptName}};
    for (const char* placeholder : kPlaceholderNames) {
        leftovers.push_back({placeholder});
    }
    send(leftovers, [this](auto&, auto&) { holdNumbers(1); });
}

// The placeholders, the first unloaded at once: the next script gets the second's number, or the
// third's when a script of another program was unloaded meanwhile. Their numbers hold only when
// they follow each other (nothing else loaded or unloaded in between); else none does.
void KWinCompanionScript::holdNumbers(int attempt) {
    std::vector<Call> calls;
    for (const char* placeholder : kPlaceholderNames) {
        calls.push_back({placeholder, placeholderFile()});
    }
    calls.push_back({kPlaceholderNames[0]});
    send(calls, [this, attempt](const std::vector<int>& numbers, auto&) {
        if (std::any_of(numbers.begin(), numbers.begin() + std::size(kPlaceholderNames),
                        [](int number) { return number < 0; })) {
            send({{kPlaceholderNames[1]}, {kPlaceholderNames[2]}},
                 [this](auto&, auto&) { loadPublished(); });
            return;
        }
        const bool inTurn = numbers[1] == numbers[0] + 1 && numbers[2] == numbers[0] + 2;
        loadUnpublished(attempt, inTurn ? std::vector{numbers[1], numbers[2]} : std::vector<int>{});
    });
}

// Published when its number is none the placeholders held, or one they no longer held (run by
// another program, they went): it goes, to be loaded again.
void KWinCompanionScript::loadUnpublished(int attempt, const std::vector<int>& held) {
    send({{kScriptName, file_}, {kPlaceholderNames[1]}, {kPlaceholderNames[2]}},
         [this, attempt, held](const std::vector<int>& results, const ComposedText& error) {
             const int id = results[0];
             if (id < 0) {
                 fail("KWin refuse de charger le script : " + error);
                 return;
             }
             const bool unpublished =
                 std::ranges::find(held, id) != held.end() && results[1] == 1 && results[2] == 1;
             if (unpublished || attempt == kAttempts) {
                 start();
                 return;
             }
             send({{kScriptName}}, [this, attempt](auto&, auto&) { holdNumbers(attempt + 1); });
         });
}

void KWinCompanionScript::loadPublished() {
    send({{kScriptName, file_}},
         [this](const std::vector<int>& results, const ComposedText& error) {
             if (results[0] < 0) {
                 fail("KWin refuse de charger le script : " + error);
                 return;
             }
             start();
         });
}

void KWinCompanionScript::send(const std::vector<Call>& calls, Replies then) {
    struct Batch {
        std::vector<int> results;
        std::size_t left;
        ComposedText error;
    };
    auto batch =
        std::make_shared<Batch>(Batch{std::vector<int>(calls.size(), -1), calls.size(), {}});
    std::vector<Handle> sent;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const bool loads = !calls[i].path.empty();
        auto replied = [batch, i, loads, then](sd_bus_message* reply, const ComposedText& error) {
            if (reply && sd_bus_message_read(reply, loads ? "i" : "b", &batch->results[i]) < 0) {
                batch->results[i] = -1;
            }
            if (!reply) {
                batch->error = error;
            }
            if (--batch->left == 0) {
                then(batch->results, batch->error);
            }
        };
        sent.push_back(loads ? bus_.call(scripting("loadScript"), replied, "ss",
                                         calls[i].path.c_str(), calls[i].name)
                             : bus_.call(scripting("unloadScript"), replied, "s", calls[i].name));
    }
    calls_ = std::move(sent);
}

// Never written: a placeholder that another program's `run` reaches fails at once, and tells it
// so (KWin cannot open its file).
std::filesystem::path KWinCompanionScript::placeholderFile() const {
    return file_.parent_path() / "kwin-placeholder.js";
}

// The companion is not published: start() runs every script loaded and not running yet, ours.
void KWinCompanionScript::start() {
    calls_.clear();
    calls_.push_back(bus_.call(
        scripting("start"),
        [this](sd_bus_message* reply, const ComposedText& error) {
            if (!reply) {
                fail("KWin ne lance pas le script : " + error);
            }
        },
        ""));
}

void KWinCompanionScript::fail(const ComposedText& why) {
    failed_.emit(why);
}

}  // namespace olvane::platform::os
