#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunLoop.h"
#include "platform/Signal.h"
#include "platform/StatusIcon.h"
#include "platform/SystemTray.h"

namespace olvane::platform::os {

class AsyncBus;

// The application's own StatusNotifierItem on the session bus (KDE Plasma's tray, GNOME's
// AppIndicator extension…), available while `host` says a StatusNotifier host takes icons. Shown,
// it is an object on a connection of its own, registered with the watcher (again when a new
// watcher comes); hidden, that connection closes and the item goes with it. A click comes as
// Activate(x, y), with the point the host names; without a menu of its own, the item serves an
// empty one, which some hosts need before they show an item.
class StatusNotifierItem final : public StatusIcon {
  public:
    StatusNotifierItem(RunLoop& loop, SystemTray& host);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    bool available() override { return host_.isPresent(); }
    Handle observeAvailability(std::function<void()> observer) override {
        return host_.observeChanges(std::move(observer));
    }
    void show(const std::vector<StatusIconImage>& images, const std::string& name) override;
    void hide() override;
    // The host names a point of the icon only when it is clicked.
    std::optional<Rect> area() override { return std::nullopt; }
    Handle observeClicks(ClickObserver observer) override {
        return clicks_.connect(std::move(observer));
    }

    // The bus connection that carries the item while it is shown (for the tests): its unique
    // name is the service registered with the watcher.
    AsyncBus* connection() const { return bus_.get(); }

  private:
    struct Served;

    bool publish();
    void registerWithWatcher();
    void activated(double x, double y);

    RunLoop& loop_;
    SystemTray& host_;
    std::vector<StatusIconImage> images_;
    std::string name_;
    std::unique_ptr<AsyncBus> bus_;
    std::unique_ptr<Served> served_;
    Signal<StatusIconClick> clicks_;
    Handle registration_;
    Handle watcherOwner_;
    Handle lost_;
    Handle pendingHide_;
};

}  // namespace olvane::platform::os
