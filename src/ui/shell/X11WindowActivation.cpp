#include "ui/shell/X11WindowActivation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/linux/x11/Ewmh.h"
#include "platform/linux/x11/X11ServerTime.h"

namespace olvane::ui {

std::unique_ptr<X11WindowActivation> X11WindowActivation::create() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return nullptr;
    }
    auto time = platform::os::X11ServerTime::create();
    return time ? std::unique_ptr<X11WindowActivation>(new X11WindowActivation(std::move(time)))
                : nullptr;
}

X11WindowActivation::X11WindowActivation(std::unique_ptr<platform::os::X11ServerTime> time)
    : time_(std::move(time)) {}

X11WindowActivation::~X11WindowActivation() = default;

void X11WindowActivation::activate(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!handle) {
        return;
    }
    if (waiting_) {
        waiting_->removeEventFilter(this);
    }
    waiting_ = nullptr;
    if (handle->isExposed()) {
        requestNow(*handle);
        return;
    }
    waiting_ = handle;
    handle->installEventFilter(this);
}

bool X11WindowActivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == waiting_ && event->type() == QEvent::Expose && waiting_->isExposed()) {
        waiting_->removeEventFilter(this);
        QWindow* window = std::exchange(waiting_, nullptr);
        requestNow(*window);
    }
    return false;
}

void X11WindowActivation::requestNow(QWindow& window) {
    // Qt's requests first: the server's time is then later than the focus the window manager
    // gave back when the popover left.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (const auto qt = platform::os::X11Connection::borrow(x11 ? x11->connection() : nullptr)) {
        platform::os::XcbPtr<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(qt->get(), xcb_get_input_focus(qt->get()), nullptr));
    }
    if (const auto now = time_->now()) {
        platform::os::ewmh::requestActivation(
            time_->connection(), static_cast<xcb_window_t>(window.winId()), *now, XCB_WINDOW_NONE);
    }
}

}  // namespace olvane::ui
