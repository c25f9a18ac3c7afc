#pragma once

#include "platform/PointerPresses.h"
#include "platform/Signal.h"

namespace olvane::platform::sim {

// Presses the test makes, delivered at once; at run time, the stand-in where no X server
// shows them.
class SimPointerPresses final : public PointerPresses {
  public:
    // `everyPress`: as the X server of an X11 session, which tells the presses on the panels too.
    explicit SimPointerPresses(bool everyPress = false) : everyPress_(everyPress) {}

    Handle observePresses(Observer observer) override {
        return presses_.connect(std::move(observer));
    }
    void press(PointerButton button, std::optional<Point> at = std::nullopt,
               bool elsewhere = false) {
        presses_.emit(PointerPress{button, at, elsewhere});
    }
    bool seesEveryPress() const override { return everyPress_; }

  private:
    bool everyPress_;
    Signal<PointerPress> presses_;
};

}  // namespace olvane::platform::sim
