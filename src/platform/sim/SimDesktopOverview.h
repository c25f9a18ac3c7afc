#pragma once

#include "platform/DesktopOverview.h"

namespace olvane::platform::sim {

// An overview that counts how often it was left.
class SimDesktopOverview final : public DesktopOverview {
  public:
    void leave() override { ++left_; }
    int timesLeft() const { return left_; }

  private:
    int left_ = 0;
};

}  // namespace olvane::platform::sim
