#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace olvane::platform::os {

// One event of Hyprland's event socket, a line "NAME>>DATA".
struct HyprlandEvent {
    std::string name;
    std::string data;

    bool operator==(const HyprlandEvent&) const = default;
};

// Cuts the bytes read from the event socket into events, whatever pieces they come in. A line
// without ">>" (a title that held a line break) is no event; one longer than kMaxLine is dropped.
class HyprlandEventReader {
  public:
    static constexpr std::size_t kMaxLine = 1024 * 1024;

    void add(std::string_view bytes);
    std::optional<HyprlandEvent> next();

  private:
    std::string buffer_;
    // Within a line too long, until its end.
    bool skipping_ = false;
};

}  // namespace olvane::platform::os
