#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/PointerPresses.h"
#include "platform/Signal.h"
#include "platform/linux/compositor/CompanionWindows.h"
#include "platform/linux/compositor/CompositorLink.h"

namespace olvane::platform::os {

// The session's mouse-downs in a Wayland session, where the X server sees only those on
// Xwayland's windows (`fallback`). GNOME Shell's companion tells every press outside OlvaneMac's
// windows and icon, asked only while someone observes. A companion that tells none (KWin's
// script, GNOME's of an earlier install): another application's window taking the focus counts
// as a press, beside the fallback's. The fallback alone serves while no companion is attached.
class CompanionPointerPresses final : public PointerPresses {
  public:
    CompanionPointerPresses(CompositorLink& link, CompanionWindows& windows,
                            PointerPresses* fallback);
    CompanionPointerPresses(const CompanionPointerPresses&) = delete;
    CompanionPointerPresses& operator=(const CompanionPointerPresses&) = delete;

    Handle observePresses(Observer observer) override;

  private:
    bool shellTellsPresses() const;
    // Follows the presses from where they come now, while someone observes them.
    void follow();
    void focusMoved();

    CompositorLink& link_;
    CompanionWindows& windows_;
    PointerPresses* fallback_;
    Signal<PointerPress> presses_;
    // {"presses": true} was asked of the companion attached now.
    bool asked_ = false;
    std::optional<std::string> focus_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Handle companion_;
    Handle pressed_;
    Handle fallbackPresses_;
    Handle focusWatch_;
};

}  // namespace olvane::platform::os
