#pragma once

#include <QObject>
#include <memory>

#include "platform/Signal.h"
#include "platform/StatusIcon.h"
#include "platform/SystemTray.h"

class QSystemTrayIcon;

namespace olvane::ui {

// The icon in X11's system tray (XEmbed), through Qt's tray icon, which knows where the icon
// stands. Qt settles on a StatusNotifier host or X11's tray the first time it makes an icon, for
// the whole run: this one is made only when it is to show, which the menu bar asks only while no
// StatusNotifier host takes icons, so that Qt keeps to X11's.
class XEmbedTrayIcon final : public QObject, public platform::StatusIcon {
    Q_OBJECT

  public:
    explicit XEmbedTrayIcon(platform::SystemTray& tray);
    ~XEmbedTrayIcon() override;

    bool available() override { return tray_.isPresent(); }
    platform::Handle observeAvailability(std::function<void()> observer) override {
        return tray_.observeChanges(std::move(observer));
    }
    void show(const std::vector<platform::StatusIconImage>& images,
              const std::string& name) override;
    void hide() override;
    std::optional<platform::Rect> area() override;
    platform::Handle observeClicks(ClickObserver observer) override {
        return clicks_.connect(std::move(observer));
    }

    QSystemTrayIcon* trayIcon() const { return icon_.get(); }

  private:
    platform::SystemTray& tray_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    platform::Signal<platform::StatusIconClick> clicks_;
};

}  // namespace olvane::ui
