#include "ui/effects/X11EffectWindows.h"

#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <map>
#include <memory>

#include "platform/linux/kernel/SessionType.h"
#include "platform/linux/x11/Ewmh.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11Input.h"
#include "platform/linux/x11/X11OverlayClickFocus.h"
#include "platform/linux/x11/X11OverlayStacking.h"
#include "platform/linux/x11/X11OverlayWindows.h"

namespace olvane::ui {

namespace os = platform::os;

// The window manager's offers of the focus (WM_TAKE_FOCUS) come to the window's owner, Qt, which
// would hand them to a modal window of ours: a fog's are taken from it.
class X11EffectWindows::FocusOffers final : public QAbstractNativeEventFilter {
  public:
    FocusOffers(os::X11Connection& qt, os::X11OverlayClickFocus& clickFocus)
        : clickFocus_(clickFocus),
          protocols_(qt.atom("WM_PROTOCOLS")),
          takeFocus_(qt.atom("WM_TAKE_FOCUS")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        const auto& event = *static_cast<const xcb_generic_event_t*>(message);
        if ((event.response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto& offer = reinterpret_cast<const xcb_client_message_event_t&>(event);
        return offer.type == protocols_ && offer.format == 32 &&
               offer.data.data32[0] == takeFocus_ &&
               clickFocus_.offered(offer.window, offer.data.data32[1]);
    }

  private:
    os::X11OverlayClickFocus& clickFocus_;
    xcb_atom_t protocols_;
    xcb_atom_t takeFocus_;
};

// The presses on the windows that asked for them, as the X server tells Qt (XInput 2).
class X11EffectWindows::Presses final : public QAbstractNativeEventFilter {
  public:
    explicit Presses(std::uint8_t xinput) : xinput_(xinput) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    platform::Handle watch(xcb_window_t window, std::function<void()> onPress) {
        watched_[window] = std::move(onPress);
        return platform::Handle([this, window, alive = std::weak_ptr(alive_)] {
            if (alive.lock()) {
                watched_.erase(window);
            }
        });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (watched_.empty() || type != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        const auto& event = *static_cast<const xcb_generic_event_t*>(message);
        if (os::xinputEventType(event, xinput_) != XCB_INPUT_BUTTON_PRESS) {
            return false;
        }
        const auto& press = reinterpret_cast<const xcb_input_button_press_event_t&>(event);
        if (const auto found = watched_.find(press.event); found != watched_.end()) {
            const auto onPress = found->second;
            onPress();
        }
        return false;
    }

  private:
    std::uint8_t xinput_;
    std::map<xcb_window_t, std::function<void()>> watched_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::unique_ptr<X11EffectWindows> X11EffectWindows::create(platform::RunLoop& loop) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    auto qt = os::X11Connection::borrow(x11 ? x11->connection() : nullptr);
    auto stacking = os::X11OverlayStacking::create(loop);
    if (!qt || !stacking) {
        return nullptr;
    }
    // On an X11 desktop a click through the fog goes to its target, and the window manager sees
    // it there.
    auto clickFocus = os::isWaylandSession() ? os::X11OverlayClickFocus::create() : nullptr;
    return std::unique_ptr<X11EffectWindows>(
        new X11EffectWindows(std::move(qt), std::move(stacking), std::move(clickFocus)));
}

X11EffectWindows::X11EffectWindows(std::unique_ptr<os::X11Connection> qt,
                                   std::unique_ptr<os::X11OverlayStacking> stacking,
                                   std::unique_ptr<os::X11OverlayClickFocus> clickFocus)
    : qt_(std::move(qt)), stacking_(std::move(stacking)), clickFocus_(std::move(clickFocus)) {
    if (clickFocus_) {
        focusOffers_ = std::make_unique<FocusOffers>(*qt_, *clickFocus_);
    }
    if (const auto xinput = qt_->extensionMajorOpcode(xcb_input_id)) {
        presses_ = std::make_unique<Presses>(*xinput);
    }
}

X11EffectWindows::~X11EffectWindows() {
    if (fogLeader_ != 0) {
        xcb_destroy_window(qt_->get(), fogLeader_);
        (void)qt_->flush();
    }
}

std::optional<platform::Rect> X11EffectWindows::frameOf(const QWidget& window) {
    if (!window.testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt;
    }
    return os::ewmh::windowBounds(*qt_, static_cast<xcb_window_t>(window.winId()));
}

void X11EffectWindows::place(QWidget& window, const platform::Rect& frame) {
    os::overlay::place(*qt_, static_cast<xcb_window_t>(window.winId()), frame);
}

void X11EffectWindows::dressAsPanel(QWidget& window) {
    os::overlay::markAsOverlay(*qt_, static_cast<xcb_window_t>(window.winId()));
}

void X11EffectWindows::dressAsScreenPanel(QWidget& window, bool unmanaged) {
    dressAsPanel(window);
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (unmanaged) {
        os::overlay::markAsEffect(*qt_, id);
        // Where only a window that may have the keyboard gets the pointer, the panel takes it
        // for its buttons, the keyboard with it.
        if (!os::overlay::pointerGoesOnlyToFocusable(*qt_)) {
            os::overlay::markAsPassive(*qt_, id);
        }
    } else {
        os::overlay::coverMonitor(*qt_, id);
    }
}

bool X11EffectWindows::fogMustBeManaged() {
    return os::overlay::unmanagedWindowsStayOnTop(*qt_);
}

bool X11EffectWindows::overlaysStayUnmanaged() {
    return os::isWaylandSession() && !os::overlay::unmanagedWindowsStayOnTop(*qt_);
}

bool X11EffectWindows::fogTakesClicksOverNativeWindow() {
    return !os::overlay::compositorSeesInputShapes(*qt_);
}

bool X11EffectWindows::fogStandsInForTargetWithoutKeyboard() {
    return overlaysStayUnmanaged() && os::overlay::pointerGoesOnlyToFocusable(*qt_);
}

void X11EffectWindows::letFogTakePointer(QWidget& window, bool take) {
    const auto id = static_cast<xcb_window_t>(window.winId());
    os::overlay::markAsPassive(*qt_, id, !take);
    if (take) {
        (void)os::overlay::restoreInputRegion(*qt_, id);
    } else {
        (void)os::overlay::clearInputRegion(*qt_, id);
    }
}

void X11EffectWindows::dressAsManagedFog(QWidget& window, bool overNativeWindow) {
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (fogLeader_ == 0) {
        fogLeader_ = os::overlay::makeGroupLeader(*qt_);
    }
    os::overlay::markAsFog(
        *qt_, id,
        clickFocus_ ? os::overlay::ClickFocus::offered : os::overlay::ClickFocus::neverOffered,
        fogLeader_);
    // Qt leaves a window that takes no mouse events out of the input shape.
    if (!overNativeWindow || os::overlay::compositorSeesInputShapes(*qt_)) {
        (void)os::overlay::clearInputRegion(*qt_, id);
    } else {
        (void)os::overlay::restoreInputRegion(*qt_, id);
    }
}

platform::Handle X11EffectWindows::passClickFocus(QWidget& window, std::uint32_t x11Target,
                                                  std::function<bool()> byCompositor) {
    if (!clickFocus_ || (x11Target == 0 && !byCompositor)) {
        return {};
    }
    return clickFocus_->passOn(static_cast<xcb_window_t>(window.winId()), x11Target,
                               std::move(byCompositor));
}

platform::Handle X11EffectWindows::onPress(QWidget& window, std::function<void()> onPress) {
    if (!presses_) {
        return {};
    }
    return presses_->watch(static_cast<xcb_window_t>(window.winId()), std::move(onPress));
}

void X11EffectWindows::raiseToTop(QWidget& window) {
    os::ewmh::raiseAsPager(*qt_, static_cast<xcb_window_t>(window.winId()));
}

void X11EffectWindows::showManagedFog(QWidget& window, std::uint32_t target) {
    // The window manager reads WM_TRANSIENT_FOR when the window is mapped, and Qt writes it at
    // each show, right before the map, from the transient parent. A window of another
    // application can be one only as a foreign window, on which Qt writes too (the application's
    // icon when it changes): it lives only as long as this show, when nothing else runs.
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (target != 0 && !window.isVisible()) {
        os::overlay::conceal(*qt_, id);
    }
    std::unique_ptr<QWindow> standIn(target == 0 ? nullptr : QWindow::fromWinId(target));
    window.windowHandle()->setTransientParent(standIn.get());
    window.show();
    window.windowHandle()->setTransientParent(nullptr);
    // KWin marks a window that asked not to be activated at its map as demanding attention,
    // which its shortcut would then bring forward over the windows the user put in front.
    os::ewmh::removeState(*qt_, id, "DEMANDS_ATTENTION");
}

void X11EffectWindows::dressAsUnmanagedFog(QWidget& window, bool overNativeWindow) {
    const auto id = static_cast<xcb_window_t>(window.winId());
    os::overlay::markAsOverlay(*qt_, id);
    if (overlaysStayUnmanaged()) {
        os::overlay::markAsEffect(*qt_, id);
        os::overlay::markAsPassive(*qt_, id);
    }
    if (overNativeWindow && fogTakesClicksOverNativeWindow()) {
        (void)os::overlay::restoreInputRegion(*qt_, id);
    } else {
        (void)os::overlay::clearInputRegion(*qt_, id);
    }
}

void X11EffectWindows::sendRequests() {
    (void)qt_->flush();
}

platform::Handle X11EffectWindows::keepOnTop(QWidget& window) {
    return stacking_->keepOnTop(static_cast<xcb_window_t>(window.winId()));
}

platform::Handle X11EffectWindows::keepJustAbove(QWidget& window, std::uint32_t target,
                                                 bool managed) {
    const auto id = static_cast<xcb_window_t>(window.winId());
    return managed ? stacking_->keepManagedJustAbove(id, target)
                   : stacking_->keepJustAbove(id, target);
}

}  // namespace olvane::ui
