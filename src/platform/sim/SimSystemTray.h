#pragma once

#include "platform/Signal.h"
#include "platform/SystemTray.h"

namespace olvane::platform::sim {

// A tray the test puts up and takes down at once.
class SimSystemTray final : public SystemTray {
  public:
    explicit SimSystemTray(bool present = false) : present_(present) {}

    bool isPresent() override { return present_; }
    Handle observeChanges(Observer observer) override {
        return changes_.connect(std::move(observer));
    }
    void arrive() { set(true); }
    void leave() { set(false); }

  private:
    void set(bool present) {
        present_ = present;
        changes_.emit();
    }

    bool present_;
    Signal<> changes_;
};

}  // namespace olvane::platform::sim
