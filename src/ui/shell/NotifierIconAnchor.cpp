#include "ui/shell/NotifierIconAnchor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/linux/kernel/SessionType.h"
#include "platform/linux/x11/Ewmh.h"
#include "ui/effects/QtDevicePixels.h"
#include "ui/foundation/ScreenWorkArea.h"
#include "ui/shell/StatusIconAnchor.h"

namespace olvane::ui {
namespace {

// The panel under the pointer, over Qt's own X connection.
std::optional<QRect> dockUnder(QPoint pointer) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto x = platform::os::X11Connection::borrow(x11 ? x11->connection() : nullptr);
    const platform::Rect at = deviceGeometry(QRect(pointer, QSize(1, 1)));
    const auto dock = x ? platform::os::ewmh::dockAt(*x, {at.x, at.y}) : std::nullopt;
    return dock ? std::optional(logicalGeometry(*dock)) : std::nullopt;
}

// An icon's width around the pointer, across the panel (lengthwise when it stands upright).
QRect acrossDock(QPoint pointer, const QRect& dock) {
    constexpr int kSide = StatusIconAnchor::kIconSide;
    if (dock.width() >= dock.height()) {
        return {pointer.x() - kSide / 2, dock.top(), kSide, dock.height()};
    }
    return {dock.left(), pointer.y() - kSide / 2, dock.width(), kSide};
}

}  // namespace

std::optional<QRect> NotifierIconAnchor::ofClick(std::optional<QPoint> hostPoint) {
    if (const auto onABar = aroundPointerOnABar()) {
        return onABar;
    }
    if (hostPoint) {
        return StatusIconAnchor::aroundPoint(*hostPoint);
    }
    return std::nullopt;
}

std::optional<QRect> NotifierIconAnchor::aroundPointerOnABar() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
        platform::os::isWaylandSession()) {
        return std::nullopt;
    }
    const QPoint pointer = QCursor::pos();
    if (const auto dock = dockUnder(pointer)) {
        return acrossDock(pointer, *dock);
    }
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen || ScreenWorkArea::of(*screen).contains(pointer)) {
        return std::nullopt;
    }
    return StatusIconAnchor::aroundPoint(pointer, screen->geometry(), ScreenWorkArea::of(*screen));
}

}  // namespace olvane::ui
