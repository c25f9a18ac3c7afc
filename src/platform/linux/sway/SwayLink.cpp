#include "platform/linux/sway/SwayLink.h"

#include <algorithm>
#include <cctype>

#include "platform/Json.h"
#include "platform/linux/sway/SwayTree.h"

namespace olvane::platform::os {
namespace {

// Sway's own number of a container, as the report names it: nothing else goes into a command.
bool isContainerId(const std::string& id) {
    return !id.empty() && id.size() <= 20 && std::ranges::all_of(id, [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

}  // namespace

std::unique_ptr<SwayLink> SwayLink::connect(RunLoop& loop, std::string_view socket) {
    auto ipc = SwayIpc::connect(loop, socket);
    if (!ipc) {
        return nullptr;
    }
    std::unique_ptr<SwayLink> link(new SwayLink(std::move(ipc)));
    link->start();
    return link;
}

SwayLink::SwayLink(std::unique_ptr<SwayIpc> ipc) : ipc_(std::move(ipc)) {
    events_ = ipc_->observeEvents([this](const I3IpcMessage& event) {
        if (event.type == I3IpcMessage::kShutdownEvent) {
            lost();
        } else {
            askTree();
        }
    });
    closed_ = ipc_->observeClosed([this] { lost(); });
}

void SwayLink::start() {
    ipc_->request(I3IpcMessage::kGetVersion, "", [this](const auto& reply) {
        const auto version = reply ? swayVersion(*reply) : std::nullopt;
        if (version) {
            subscribe(*version);
        } else if (reply) {
            problem_.emit("sway ne dit pas sa version");
        }
    });
}

void SwayLink::subscribe(std::string version) {
    version_ = std::move(version);
    ipc_->request(I3IpcMessage::kSubscribe, R"(["window","workspace","shutdown"])",
                  [this](const auto& reply) {
                      const auto answer = reply ? json::parseObject(*reply, 4) : std::nullopt;
                      if (!answer || !json::boolMember(*answer, "success").value_or(false)) {
                          if (reply) {
                              problem_.emit("sway refuse d’annoncer ses fenêtres");
                          }
                          return;
                      }
                      companion_ = Companion{"sway", version_};
                      companionChanged_.emit();
                      askTree();
                  });
}

void SwayLink::askTree() {
    if (!companion_) {
        return;
    }
    if (treeAsked_) {
        treeStale_ = true;
        return;
    }
    treeAsked_ = true;
    treeStale_ = false;
    ipc_->request(I3IpcMessage::kGetTree, "", [this](const auto& tree) { treeArrived(tree); });
}

void SwayLink::treeArrived(const std::optional<std::string>& tree) {
    treeAsked_ = false;
    if (!tree) {
        return;
    }
    ComposedText error;
    if (auto report = reportOfSwayTree(*tree, error)) {
        reported_.emit(*report);
    } else if (!std::exchange(reportRefused_, true)) {
        problem_.emit("Arbre de sway refusé : " + error);
    }
    if (treeStale_) {
        askTree();
    }
}

void SwayLink::ask(std::string request) {
    const auto asked = json::parseObject(request, 4);
    if (!companion_ || !asked) {
        return;
    }
    if (const auto target = json::stringMember(*asked, "activate");
        target && isContainerId(*target)) {
        command("[con_id=" + *target + "] focus");
    } else if (const auto closed = json::stringMember(*asked, "close");
               closed && isContainerId(*closed)) {
        command("[con_id=" + *closed + "] kill");
    }
}

void SwayLink::command(const std::string& text) {
    ipc_->request(I3IpcMessage::kRunCommand, text, [](const auto&) {});
}

void SwayLink::lost() {
    if (!companion_) {
        problem_.emit("l’IPC de sway s’est fermée avant d’annoncer ses fenêtres");
        return;
    }
    companion_.reset();
    companionChanged_.emit();
}

}  // namespace olvane::platform::os
