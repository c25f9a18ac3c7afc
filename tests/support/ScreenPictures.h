#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace olvane::test {

// Pictures of what a desktop shows, judged as the user would: grey, or in colour.

struct PixelCounts {
    std::size_t coloured = 0;  // channels more than 30 apart: more than a grey's rounding
    double lit = 0;            // share of pixels brighter than a text console's black
};

// What a picture (a PNG file) shows; nullopt when it cannot be read.
std::optional<PixelCounts> pixelCounts(const std::filesystem::path& picture);
// How many of its pixels have a colour.
std::optional<std::size_t> colouredPixels(const std::filesystem::path& picture);

// Within kPatience, a picture `take` gives shows no colour at all (showsGrey) or more than a few
// windows' worth (showsColour). `take` gives an empty path when it could take none.
bool picturesShowGrey(const std::function<std::filesystem::path()>& take);
bool picturesShowColour(const std::function<std::filesystem::path()>& take);

// The X server's whole screen as it shows it, the compositor's work included, written to `file`
// as a PNG; empty when it could not.
std::filesystem::path x11Screenshot(const std::string& display, const std::filesystem::path& file);

}  // namespace olvane::test
