#pragma once

#include <array>
#include <cstdint>

#include "platform/ColourMatrix.h"

namespace olvane::platform::os {

// A colour transform matrix as the kernel's "CTM" property holds it: nine S31.32 sign-magnitude
// coefficients, row by row, each as its low 32-bit word then its high one.
using CtmWords = std::array<std::uint32_t, 18>;

CtmWords encodeCtm(const ColourMatrix& matrix);

}  // namespace olvane::platform::os
