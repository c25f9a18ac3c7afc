#include "platform/linux/compositor/CompanionPointerPresses.h"

#include <unistd.h>

namespace olvane::platform::os {

CompanionPointerPresses::CompanionPointerPresses(CompositorLink& link, CompanionWindows& windows,
                                                 PointerPresses* fallback)
    : link_(link), windows_(windows), fallback_(fallback) {
    companion_ = link_.observeCompanion([this] {
        // A companion that attaches knows nothing of what the last one was asked.
        asked_ = false;
        follow();
    });
    pressed_ = link_.observePressed([this](const CompanionPress& press) {
        if (asked_) {
            presses_.emit(
                PointerPress{press.button == 3 ? PointerButton::right : PointerButton::left,
                             windows_.toXwayland(press.at), true});
        }
    });
}

Handle CompanionPointerPresses::observePresses(Observer observer) {
    auto own = std::make_shared<Handle>(presses_.connect(std::move(observer)));
    follow();
    return Handle([this, own, alive = std::weak_ptr(alive_)] {
        own->cancel();
        if (alive.lock()) {
            follow();
        }
    });
}

bool CompanionPointerPresses::shellTellsPresses() const {
    const auto& companion = link_.companion();
    return companion && companion->compositor == "gnome-shell" && companion->protocol >= 2;
}

void CompanionPointerPresses::follow() {
    const bool wanted = presses_.size() > 0;
    const bool fromShell = wanted && shellTellsPresses();
    if (fromShell != asked_) {
        asked_ = fromShell;
        link_.ask(fromShell ? R"({"presses":true})" : R"({"presses":false})");
    }
    const bool fromFallback = wanted && !fromShell && fallback_;
    if (fromFallback && !fallbackPresses_) {
        fallbackPresses_ =
            fallback_->observePresses([this](const PointerPress& press) { presses_.emit(press); });
    } else if (!fromFallback) {
        fallbackPresses_.cancel();
    }
    const bool fromFocus = wanted && !fromShell && link_.companion();
    if (fromFocus && !focusWatch_) {
        focus_ = windows_.report().focus;
        focusWatch_ = windows_.observe([this] { focusMoved(); });
    } else if (!fromFocus) {
        focusWatch_.cancel();
    }
}

void CompanionPointerPresses::focusMoved() {
    auto focus = windows_.report().focus;
    if (focus == focus_) {
        return;
    }
    focus_ = std::move(focus);
    const auto* window = focus_ ? windows_.withId(*focus_) : nullptr;
    if (window && window->pid != ::getpid()) {
        presses_.emit(PointerPress{PointerButton::left, std::nullopt, true});
    }
}

}  // namespace olvane::platform::os
