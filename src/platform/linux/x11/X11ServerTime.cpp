#include "platform/linux/x11/X11ServerTime.h"

namespace olvane::platform::os {

std::unique_ptr<X11ServerTime> X11ServerTime::create(const std::string& display) {
    auto x = X11Connection::open(display);
    if (!x) {
        return nullptr;
    }
    // Never shown: it only takes the changes whose time is asked.
    const xcb_window_t window = xcb_generate_id(x->get());
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x->get(), XCB_COPY_FROM_PARENT, window, x->root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    return std::unique_ptr<X11ServerTime>(new X11ServerTime(std::move(x), window));
}

X11ServerTime::X11ServerTime(std::unique_ptr<X11Connection> x, xcb_window_t window)
    : x_(std::move(x)), window_(window) {}

X11ServerTime::~X11ServerTime() {
    xcb_destroy_window(x_->get(), window_);
    (void)x_->flush();
}

std::optional<xcb_timestamp_t> X11ServerTime::now() {
    // Adding nothing to a property changes nothing, and still tells the time of the change.
    xcb_change_property(x_->get(), XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    if (!x_->flush()) {
        return std::nullopt;
    }
    while (XcbPtr<xcb_generic_event_t> event{xcb_wait_for_event(x_->get())}) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
            if (change.window == window_) {
                return change.time;
            }
        }
    }
    return std::nullopt;
}

}  // namespace olvane::platform::os
