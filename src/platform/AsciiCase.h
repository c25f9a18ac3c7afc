#pragma once

#include <string>
#include <string_view>

namespace olvane::platform {

// Case folded the way names of applications and window classes are compared: ASCII letters only,
// whatever the locale.
std::string asciiLowercased(std::string_view text);
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace olvane::platform
