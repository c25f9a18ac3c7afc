#include "platform/linux/X11OverlayClickFocus.h"

#include "platform/linux/Ewmh.h"
#include "platform/linux/X11OverlayWindows.h"

namespace olvane::platform::os {

std::unique_ptr<X11OverlayClickFocus> X11OverlayClickFocus::create(const std::string& display) {
    auto x = X11Connection::open(display);
    if (!x) {
        return nullptr;
    }
    return std::unique_ptr<X11OverlayClickFocus>(new X11OverlayClickFocus(std::move(x)));
}

X11OverlayClickFocus::X11OverlayClickFocus(std::unique_ptr<X11Connection> x) : x_(std::move(x)) {}

Handle X11OverlayClickFocus::passOn(xcb_window_t fog, xcb_window_t target) {
    return follow(fog, {target, {}});
}

Handle X11OverlayClickFocus::passOn(xcb_window_t fog, std::function<void()> giveFocus) {
    return follow(fog, {XCB_NONE, std::move(giveFocus)});
}

Handle X11OverlayClickFocus::follow(xcb_window_t fog, Fog entry) {
    fogs_[fog] = std::move(entry);
    return Handle([this, fog, alive = std::weak_ptr(alive_)] {
        if (alive.lock()) {
            fogs_.erase(fog);
        }
    });
}

bool X11OverlayClickFocus::offered(xcb_window_t window, xcb_timestamp_t time) {
    const auto fog = fogs_.find(window);
    if (fog == fogs_.end()) {
        return false;
    }
    const Fog& entry = fog->second;
    if (!pointerOnTarget(window, entry)) {
        return true;
    }
    if (entry.giveFocus) {
        entry.giveFocus();
    } else {
        ewmh::requestActivation(*x_, entry.target, time, window);
    }
    return true;
}

bool X11OverlayClickFocus::pointerOnTarget(xcb_window_t fog, const Fog& entry) const {
    const XcbPtr<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(x_->get(), xcb_query_pointer(x_->get(), x_->root()), nullptr));
    if (!pointer) {
        return false;
    }
    if (entry.giveFocus) {
        const auto frame = ewmh::windowBounds(*x_, fog);
        return frame && frame->contains(Point{double(pointer->root_x), double(pointer->root_y)});
    }
    // The fog takes no input: the X server finds the target's window under the pointer.
    return overlay::topLevelOf(*x_, entry.target) == pointer->child;
}

}  // namespace olvane::platform::os
