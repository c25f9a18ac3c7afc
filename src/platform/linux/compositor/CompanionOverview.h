#pragma once

#include "platform/DesktopOverview.h"
#include "platform/linux/compositor/CompositorLink.h"

namespace olvane::platform::os {

// GNOME Shell's overview, which its companion leaves when asked (protocol 3); one of an earlier
// install does not know how, and the window shows behind it as before.
class CompanionOverview final : public DesktopOverview {
  public:
    explicit CompanionOverview(CompositorLink& link) : link_(link) {}
    CompanionOverview(const CompanionOverview&) = delete;
    CompanionOverview& operator=(const CompanionOverview&) = delete;

    void leave() override;

  private:
    CompositorLink& link_;
};

}  // namespace olvane::platform::os
