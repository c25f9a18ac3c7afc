#include "platform/linux/compositor/CompanionOverview.h"

namespace olvane::platform::os {

void CompanionOverview::leave() {
    const auto& companion = link_.companion();
    if (companion && companion->compositor == "gnome-shell" && companion->protocol >= 3) {
        link_.ask(R"({"overview":false})");
    }
}

}  // namespace olvane::platform::os
