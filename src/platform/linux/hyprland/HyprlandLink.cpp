#include "platform/linux/hyprland/HyprlandLink.h"

#include <set>
#include <string_view>

#include "platform/Json.h"
#include "platform/linux/hyprland/HyprlandReplies.h"

namespace olvane::platform::os {
namespace {

// Events that change no window's place, order or focus.
bool changesNoWindow(const std::string& event) {
    static const std::set<std::string_view> unchanging = {
        "windowtitle", "windowtitlev2", "activelayout", "submap",     "bell",           "urgent",
        "screencast",  "screencastv2",  "custom",       "lockgroups", "ignoregrouplock"};
    return unchanging.contains(event);
}

}  // namespace

std::unique_ptr<HyprlandLink> HyprlandLink::connect(RunLoop& loop, const HyprlandSockets& sockets) {
    auto ipc = HyprlandIpc::connect(loop, sockets);
    if (!ipc) {
        return nullptr;
    }
    std::unique_ptr<HyprlandLink> link(new HyprlandLink(std::move(ipc)));
    link->start();
    return link;
}

HyprlandLink::HyprlandLink(std::unique_ptr<HyprlandIpc> ipc) : ipc_(std::move(ipc)) {
    events_ = ipc_->observeEvents([this](const HyprlandEvent& event) { eventTold(event); });
    closed_ = ipc_->observeClosed([this] { lost(); });
}

void HyprlandLink::start() {
    ipc_->request("j/version", [this](const auto& reply) {
        const auto version = reply ? hyprlandVersion(*reply) : std::nullopt;
        if (version) {
            learnLanguage(*version);
        } else {
            problem_.emit(reply ? "Hyprland ne dit pas sa version"
                                : "l’IPC de Hyprland ne répond pas aux demandes");
        }
    });
}

// A dispatch is Lua where Hyprland's configuration is.
void HyprlandLink::learnLanguage(std::string version) {
    version_ = std::move(version);
    ipc_->request("j/status", [this](const auto& reply) {
        lua_ = reply && hyprlandSpeaksLua(*reply);
        started_ = true;
        companion_ = Companion{"hyprland", version_};
        companionChanged_.emit();
        askWindows();
    });
}

void HyprlandLink::eventTold(const HyprlandEvent& event) {
    if (!changesNoWindow(event.name)) {
        askWindows();
    }
}

void HyprlandLink::askWindows() {
    if (!started_ || !ipc_->open()) {
        return;
    }
    if (windowsAsked_) {
        windowsStale_ = true;
        return;
    }
    windowsAsked_ = true;
    windowsStale_ = false;
    ipc_->request(kHyprlandWindowsBatch, [this](const auto& replies) { windowsArrived(replies); });
}

void HyprlandLink::windowsArrived(const std::optional<std::string>& replies) {
    windowsAsked_ = false;
    if (!companion_) {
        return;
    }
    const auto lists = replies ? splitHyprlandBatch(*replies, 3) : std::nullopt;
    ComposedText error;
    auto windows =
        lists ? windowsOfHyprland((*lists)[0], (*lists)[1], (*lists)[2], error) : std::nullopt;
    if (windows) {
        raise(windows->effectsBehindTheirWindow);
        reported_.emit(windows->report);
    } else if (replies && !std::exchange(reportRefused_, true)) {
        problem_.emit(
            "Fenêtres de Hyprland refusées : " +
            (lists ? error : ComposedText("la réponse n’est pas celle des trois listes")));
    }
    if (windowsStale_) {
        askWindows();
    }
}

// Each once while it stays behind: a raise Hyprland refused is not asked again at every report.
void HyprlandLink::raise(const std::vector<std::string>& effects) {
    std::set<std::string> behind(effects.begin(), effects.end());
    for (const auto& effect : behind) {
        if (!raised_.contains(effect)) {
            ipc_->request(hyprlandRaiseDispatch(effect, lua_), [](const auto&) {});
        }
    }
    raised_ = std::move(behind);
}

void HyprlandLink::ask(std::string request) {
    const auto asked = json::parseObject(request, 4);
    if (!companion_ || !asked) {
        return;
    }
    std::string dispatch;
    if (const auto target = json::stringMember(*asked, "activate");
        target && isHyprlandAddress(*target)) {
        dispatch = hyprlandFocusDispatch(*target, lua_);
    } else if (const auto closed = json::stringMember(*asked, "close");
               closed && isHyprlandAddress(*closed)) {
        dispatch = hyprlandCloseDispatch(*closed, lua_);
    } else {
        return;
    }
    ipc_->request(dispatch, [](const auto&) {});
}

void HyprlandLink::lost() {
    started_ = false;
    if (!companion_) {
        problem_.emit("l’IPC de Hyprland s’est fermée avant d’annoncer ses fenêtres");
        return;
    }
    companion_.reset();
    companionChanged_.emit();
}

}  // namespace olvane::platform::os
