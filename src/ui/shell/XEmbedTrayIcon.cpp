#include "ui/shell/XEmbedTrayIcon.h"

#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "ui/effects/QtDevicePixels.h"

namespace olvane::ui {

XEmbedTrayIcon::XEmbedTrayIcon(platform::SystemTray& tray) : tray_(tray) {}

XEmbedTrayIcon::~XEmbedTrayIcon() = default;

void XEmbedTrayIcon::show(const std::vector<platform::StatusIconImage>& images,
                          const std::string& name) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        connect(icon_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) {
                        clicks_.emit(platform::StatusIconClick{area(), std::nullopt});
                    }
                });
    }
    // Each image at its scale: Qt draws the one of the screen's.
    QIcon icon;
    for (const auto& image : images) {
        const QImage pixels(reinterpret_cast<const uchar*>(image.argb.data()), image.size,
                            image.size, image.size * 4, QImage::Format_ARGB32);
        QPixmap pixmap = QPixmap::fromImage(pixels.copy());
        pixmap.setDevicePixelRatio(image.scale);
        icon.addPixmap(pixmap);
    }
    icon_->setIcon(icon);
    icon_->setToolTip(QString::fromStdString(name));
    icon_->show();
}

void XEmbedTrayIcon::hide() {
    if (icon_) {
        icon_->hide();
    }
}

std::optional<platform::Rect> XEmbedTrayIcon::area() {
    const QRect geometry = icon_ && icon_->isVisible() ? icon_->geometry() : QRect();
    if (!geometry.isValid() || geometry.isEmpty()) {
        return std::nullopt;
    }
    return deviceGeometry(geometry);
}

}  // namespace olvane::ui
