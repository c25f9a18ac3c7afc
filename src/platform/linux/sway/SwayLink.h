#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Handle.h"
#include "platform/RunLoop.h"
#include "platform/linux/compositor/CompositorLink.h"
#include "platform/linux/sway/SwayIpc.h"

namespace olvane::platform::os {

// Sway speaking for itself through its IPC ($SWAYSOCK): every window of the session from its
// layout tree, asked anew after each window or workspace event and at each refresh(), those of a
// burst asking once. It carries out two requests: "activate" (the window gets the focus) and
// "close"; it has no pointer, icon or presses to tell.
class SwayLink final : public CompositorLink {
  public:
    // Null when nothing answers on `socket`; attached once Sway has told its version and a tree.
    static std::unique_ptr<SwayLink> connect(RunLoop& loop, std::string_view socket);
    ~SwayLink() override = default;
    SwayLink(const SwayLink&) = delete;
    SwayLink& operator=(const SwayLink&) = delete;

    void ask(std::string request) override;
    Handle addRequestSource(RequestSource) override { return {}; }
    void requestsWaiting() override {}
    void refresh() override { askTree(); }

  private:
    explicit SwayLink(std::unique_ptr<SwayIpc> ipc);
    void start();
    void subscribe(std::string version);
    void askTree();
    void treeArrived(const std::optional<std::string>& tree);
    void command(const std::string& text);
    void lost();

    std::unique_ptr<SwayIpc> ipc_;
    bool treeAsked_ = false;
    bool treeStale_ = false;
    bool reportRefused_ = false;
    std::string version_;
    Handle events_;
    Handle closed_;
};

}  // namespace olvane::platform::os
