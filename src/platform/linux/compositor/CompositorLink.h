#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ComposedText.h"
#include "platform/Geometry.h"
#include "platform/Handle.h"
#include "platform/Signal.h"
#include "platform/linux/compositor/CompanionReport.h"

namespace olvane::platform::os {

// What OlvaneMac hears from the compositor of a Wayland session, and asks of it: the windows,
// front to back, through whatever speaks for the compositor (a companion inside GNOME Shell or
// KWin, or the compositor's own IPC). Each kind says which requests it carries out; those it
// cannot are dropped.
class CompositorLink {
  public:
    struct Companion {
        // "gnome-shell", "kwin", "sway".
        std::string compositor;
        std::string version;
        // The contract's version it speaks.
        int protocol = 1;
    };
    // Adds what a source asks now; called whenever the companion waits for requests.
    using RequestSource = std::function<void(std::vector<std::string>& requests)>;

    virtual ~CompositorLink() = default;

    // What speaks for the compositor now; nothing while none does.
    const std::optional<Companion>& companion() const { return companion_; }
    // At each attachment and each departure.
    Handle observeCompanion(std::function<void()> observer) {
        return companionChanged_.connect([observer] { observer(); });
    }
    Handle observeReport(std::function<void(const CompanionReport&)> observer) {
        return reported_.connect(std::move(observer));
    }
    Handle observePointer(std::function<void(const Point&)> observer) {
        return pointerMoved_.connect(std::move(observer));
    }
    // Where GNOME Shell placed OlvaneMac's icon, and its activations.
    Handle observeIcon(std::function<void(const CompanionIcon&)> observer) {
        return icon_.connect(std::move(observer));
    }
    Handle observePressed(std::function<void(const CompanionPress&)> observer) {
        return pressed_.connect(std::move(observer));
    }
    // What it said that could not be taken, said once an attachment.
    Handle observeProblem(std::function<void(const ComposedText&)> observer) {
        return problem_.connect(std::move(observer));
    }

    // One request (a JSON text); none while nothing speaks for the compositor.
    virtual void ask(std::string request) = 0;
    virtual Handle addRequestSource(RequestSource source) = 0;
    // A source has something to ask: it is asked now.
    virtual void requestsWaiting() = 0;
    // The windows are needed anew, where the compositor does not tell every change (Sway lays
    // its windows out again when a bar comes or goes, and says nothing): a report follows soon.
    virtual void refresh() {}

  protected:
    CompositorLink() = default;

    std::optional<Companion> companion_;
    Signal<> companionChanged_;
    Signal<CompanionReport> reported_;
    Signal<Point> pointerMoved_;
    Signal<CompanionIcon> icon_;
    Signal<CompanionPress> pressed_;
    Signal<ComposedText> problem_;
};

}  // namespace olvane::platform::os
