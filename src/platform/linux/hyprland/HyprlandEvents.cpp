#include "platform/linux/hyprland/HyprlandEvents.h"

#include <utility>

namespace olvane::platform::os {

void HyprlandEventReader::add(std::string_view bytes) {
    buffer_.append(bytes);
}

std::optional<HyprlandEvent> HyprlandEventReader::next() {
    for (;;) {
        const auto end = buffer_.find('\n');
        if (end == std::string::npos) {
            if (buffer_.size() > kMaxLine) {
                buffer_.clear();
                skipping_ = true;
            }
            return std::nullopt;
        }
        const std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (std::exchange(skipping_, false) || line.size() > kMaxLine) {
            continue;
        }
        const auto separator = line.find(">>");
        if (separator == std::string::npos || separator == 0) {
            continue;
        }
        return HyprlandEvent{line.substr(0, separator), line.substr(separator + 2)};
    }
}

}  // namespace olvane::platform::os
