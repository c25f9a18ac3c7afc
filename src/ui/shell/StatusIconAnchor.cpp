#include "ui/shell/StatusIconAnchor.h"

#include <QGuiApplication>
#include <QScreen>

namespace olvane::ui {

QRect StatusIconAnchor::aroundPoint(QPoint point, const QRect& screen, const QRect& available) {
    if (point.y() < available.top() && available.top() > screen.top()) {
        return {point.x(), screen.top(), 1, available.top() - screen.top()};
    }
    if (point.y() > available.bottom() && available.bottom() < screen.bottom()) {
        return {point.x(), available.bottom() + 1, 1, screen.bottom() - available.bottom()};
    }
    return {point, QSize(1, 1)};
}

QRect StatusIconAnchor::aroundPoint(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) {
        return {point, QSize(1, 1)};
    }
    return aroundPoint(point, screen->geometry(), screen->availableGeometry());
}

}  // namespace olvane::ui
