#pragma once

#include <array>

namespace olvane::platform {

// A colour transform, row by row: each output channel is its row's mix of red, green and blue.
using ColourMatrix = std::array<double, 9>;

// Every row gives each channel the luma of the pixel (BT.709 weights).
inline constexpr ColourMatrix kGrayscaleMatrix = {
    0.2126, 0.7152, 0.0722,  //
    0.2126, 0.7152, 0.0722,  //
    0.2126, 0.7152, 0.0722,
};
inline constexpr ColourMatrix kIdentityMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace olvane::platform
