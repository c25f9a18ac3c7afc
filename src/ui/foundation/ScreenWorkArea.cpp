#include "ui/foundation/ScreenWorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/linux/x11/Ewmh.h"

namespace olvane::ui {
namespace {

// Over Qt's own X connection: absent off X11 or where the work area is Qt's to read.
std::optional<QRect> workAreaInDesktopUnits() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return std::nullopt;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto x = platform::os::X11Connection::borrow(x11 ? x11->connection() : nullptr);
    const auto area = x ? platform::os::ewmh::workAreaInDesktopUnits(*x) : std::nullopt;
    if (!area) {
        return std::nullopt;
    }
    const auto pixels = [](double value) { return int(std::lround(value)); };
    return QRect(QPoint(pixels(area->x), pixels(area->y)),
                 QPoint(pixels(area->x + area->width) - 1, pixels(area->y + area->height) - 1));
}

}  // namespace

QRect ScreenWorkArea::of(const QScreen& screen) {
    if (const auto pixels = workAreaInDesktopUnits()) {
        return onScreen(screen.geometry(), screen.devicePixelRatio(), *pixels);
    }
    return screen.availableGeometry();
}

QRect ScreenWorkArea::onScreen(const QRect& geometry, qreal ratio, const QRect& workAreaPixels) {
    const QPoint origin = geometry.topLeft();
    const QRect screenPixels(origin, (QSizeF(geometry.size()) * ratio).toSize());
    const QRect common = screenPixels & workAreaPixels;
    if (common.isEmpty()) {
        return geometry;
    }
    const auto logical = [&](int pixels, int from) {
        return from + qRound((pixels - from) / ratio);
    };
    return QRect(QPoint(logical(common.left(), origin.x()), logical(common.top(), origin.y())),
                 QPoint(logical(common.right() + 1, origin.x()) - 1,
                        logical(common.bottom() + 1, origin.y()) - 1));
}

}  // namespace olvane::ui
