#include "platform/linux/x11/X11OverlayClickFocus.h"

#include "platform/linux/x11/Ewmh.h"

namespace olvane::platform::os {

std::unique_ptr<X11OverlayClickFocus> X11OverlayClickFocus::create(const std::string& display) {
    auto x = X11Connection::open(display);
    if (!x) {
        return nullptr;
    }
    return std::unique_ptr<X11OverlayClickFocus>(new X11OverlayClickFocus(std::move(x)));
}

X11OverlayClickFocus::X11OverlayClickFocus(std::unique_ptr<X11Connection> x) : x_(std::move(x)) {}

Handle X11OverlayClickFocus::passOn(xcb_window_t fog, xcb_window_t target,
                                    ByCompositor byCompositor) {
    fogs_[fog] = {target, std::move(byCompositor)};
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
    if (fog->second.byCompositor && fog->second.byCompositor()) {
        return true;
    }
    if (fog->second.target != XCB_NONE && pointerWithin(window)) {
        ewmh::requestActivation(*x_, fog->second.target, time, window);
    }
    return true;
}

bool X11OverlayClickFocus::pointerWithin(xcb_window_t fog) const {
    const XcbPtr<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(x_->get(), xcb_query_pointer(x_->get(), x_->root()), nullptr));
    const auto frame = pointer ? ewmh::windowBounds(*x_, fog) : std::nullopt;
    return frame && frame->contains(Point{double(pointer->root_x), double(pointer->root_y)});
}

}  // namespace olvane::platform::os
