#include "ui/foundation/ScreenWorkArea.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace olvane::ui {
namespace {

std::vector<std::uint32_t> rootCardinals(xcb_connection_t* connection, xcb_window_t root,
                                         std::string_view name, std::uint32_t count) {
    std::vector<std::uint32_t> values;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    if (!atom) {
        return values;
    }
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, count),
            nullptr);
        if (reply && reply->format == 32 &&
            std::uint32_t(xcb_get_property_value_length(reply)) >= count * 4) {
            values.resize(count);
            std::memcpy(values.data(), xcb_get_property_value(reply), count * 4);
        }
        std::free(reply);
    }
    std::free(atom);
    return values;
}

// The work area in X's pixels, when the window manager gives it in its desktop's units and those
// are not X's.
std::optional<QRect> workAreaInDesktopUnits() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return std::nullopt;
    }
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!root) {
        return std::nullopt;
    }
    const auto desktop = rootCardinals(connection, root->root, "_NET_DESKTOP_GEOMETRY", 2);
    if (desktop.size() != 2 || desktop[0] == 0 || desktop[1] == 0 ||
        (desktop[0] == root->width_in_pixels && desktop[1] == root->height_in_pixels)) {
        return std::nullopt;
    }
    // The desktop must be the root window in other units, not a larger desktop of viewports.
    const double scale = double(root->width_in_pixels) / desktop[0];
    if (std::abs(desktop[1] * scale - root->height_in_pixels) > 1) {
        return std::nullopt;
    }
    const auto area = rootCardinals(connection, root->root, "_NET_WORKAREA", 4);
    // A work area beyond the desktop is in X's pixels already (KWin names it so when it comes
    // after Xwayland's scale, in its desktop's units when it came before).
    if (area.size() != 4 || area[0] + area[2] > desktop[0] || area[1] + area[3] > desktop[1]) {
        return std::nullopt;
    }
    const auto pixels = [scale](std::uint32_t units) { return int(std::lround(units * scale)); };
    return QRect(QPoint(pixels(area[0]), pixels(area[1])),
                 QPoint(pixels(area[0] + area[2]) - 1, pixels(area[1] + area[3]) - 1));
}

}  // namespace

QRect ScreenWorkArea::of(const QScreen& screen) {
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        if (const auto pixels = workAreaInDesktopUnits()) {
            return onScreen(screen.geometry(), screen.devicePixelRatio(), *pixels);
        }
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
