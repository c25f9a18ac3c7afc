#pragma once

#include "platform/Signal.h"
#include "platform/StatusIcon.h"

namespace olvane::platform::sim {

// A place for the status icon that the test opens, closes and clicks; it keeps what it shows.
class SimStatusIcon final : public StatusIcon {
  public:
    explicit SimStatusIcon(bool available = false) : available_(available) {}

    bool available() override { return available_; }
    bool pending() override { return pending_; }
    Handle observeAvailability(std::function<void()> observer) override {
        return availability_.connect([observer] { observer(); });
    }
    void show(const std::vector<StatusIconImage>& images, const std::string& name) override {
        images_ = images;
        name_ = name;
        shown_ = true;
    }
    void hide() override { shown_ = false; }
    std::optional<Rect> area() override { return area_; }
    Handle observeClicks(ClickObserver observer) override {
        return clicks_.connect(std::move(observer));
    }

    void setAvailable(bool available) {
        available_ = available;
        availability_.emit();
    }
    void setPending(bool pending) {
        pending_ = pending;
        availability_.emit();
    }
    void setArea(std::optional<Rect> area) { area_ = area; }
    void click(const StatusIconClick& click = {}) { clicks_.emit(click); }
    // Shown while available.
    bool showing() const { return shown_ && available_; }
    const std::vector<StatusIconImage>& images() const { return images_; }
    const std::string& name() const { return name_; }

  private:
    bool available_;
    bool pending_ = false;
    bool shown_ = false;
    std::optional<Rect> area_;
    std::vector<StatusIconImage> images_;
    std::string name_;
    Signal<> availability_;
    Signal<StatusIconClick> clicks_;
};

}  // namespace olvane::platform::sim
