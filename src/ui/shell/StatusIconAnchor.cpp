#include "ui/shell/StatusIconAnchor.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/foundation/ScreenWorkArea.h"

namespace olvane::ui {

QRect StatusIconAnchor::aroundPoint(QPoint point, const QRect& screen, const QRect& available) {
    const int left = point.x() - kIconSide / 2;
    if (point.y() < available.top() && available.top() > screen.top()) {
        return {left, screen.top(), kIconSide, available.top() - screen.top()};
    }
    if (point.y() > available.bottom() && available.bottom() < screen.bottom()) {
        return {left, available.bottom() + 1, kIconSide, screen.bottom() - available.bottom()};
    }
    return {left, point.y() - kIconSide / 2, kIconSide, kIconSide};
}

QRect StatusIconAnchor::aroundPoint(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) {
        return aroundPoint(point, QRect(point, QSize(1, 1)), QRect(point, QSize(1, 1)));
    }
    return aroundPoint(point, screen->geometry(), ScreenWorkArea::of(*screen));
}

}  // namespace olvane::ui
