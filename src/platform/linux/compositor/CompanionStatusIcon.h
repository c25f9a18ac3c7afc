#pragma once

#include <optional>
#include <string>

#include "platform/Signal.h"
#include "platform/StatusIcon.h"
#include "platform/linux/compositor/CompanionWindows.h"
#include "platform/linux/compositor/CompositorLink.h"

namespace olvane::platform::os {

// OlvaneMac's icon in GNOME Shell's top bar, which the companion draws there: asked of each
// companion that attaches, it goes with the link, whatever way OlvaneMac ends. The companion
// tells where the icon stands and when the user activates it.
class CompanionStatusIcon final : public StatusIcon {
  public:
    CompanionStatusIcon(CompositorLink& link, CompanionWindows& windows);
    CompanionStatusIcon(const CompanionStatusIcon&) = delete;
    CompanionStatusIcon& operator=(const CompanionStatusIcon&) = delete;

    bool available() override;
    // Until a companion attached: one that cannot show the icon leaves it to the next place.
    bool pending() override { return expected_ && !link_.companion(); }
    Handle observeAvailability(std::function<void()> observer) override;
    void show(const std::vector<StatusIconImage>& images, const std::string& name) override;
    void hide() override;
    // In Xwayland's pixels at their scale of now.
    std::optional<Rect> area() override;
    Handle observeClicks(ClickObserver observer) override;
    // Whether GNOME Shell's companion is expected to attach within moments: from the start
    // until GNOME Shell is known to be absent or its extension was found not running, and for a
    // moment after it left (an extension switched off and on again).
    void setExpected(bool expected);

  private:
    void companionChanged();
    void askIfAvailable();
    void placed(const CompanionIcon& icon);

    CompositorLink& link_;
    CompanionWindows& windows_;
    // The request that shows the icon, while it is to be shown.
    std::optional<std::string> request_;
    // Asked of the companion attached now.
    bool asked_ = false;
    bool expected_ = true;
    // In the compositor's pixels.
    std::optional<Rect> area_;
    Signal<> availability_;
    Signal<StatusIconClick> clicks_;
    Handle companion_;
    Handle icon_;
};

}  // namespace olvane::platform::os
