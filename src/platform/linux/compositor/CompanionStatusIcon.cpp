#include "platform/linux/compositor/CompanionStatusIcon.h"

#include <utility>

#include "platform/Base64.h"
#include "platform/Json.h"

namespace olvane::platform::os {
namespace {

// The companion takes the pixels as red, green, blue and alpha bytes.
std::string rgbaBytes(const StatusIconImage& image) {
    std::string bytes;
    bytes.reserve(image.argb.size() * 4);
    for (const std::uint32_t pixel : image.argb) {
        bytes += static_cast<char>((pixel >> 16) & 0xff);
        bytes += static_cast<char>((pixel >> 8) & 0xff);
        bytes += static_cast<char>(pixel & 0xff);
        bytes += static_cast<char>(pixel >> 24);
    }
    return bytes;
}

std::string iconRequest(const std::vector<StatusIconImage>& images, const std::string& name) {
    Json shown = Json::array();
    for (const auto& image : images) {
        shown.push_back({{"scale", image.scale},
                         {"size", image.size},
                         {"rgba", base64Encode(rgbaBytes(image))}});
    }
    return json::dumpCompact(Json{{"icon", {{"name", name}, {"images", shown}}}});
}

}  // namespace

CompanionStatusIcon::CompanionStatusIcon(CompositorLink& link, CompanionWindows& windows)
    : link_(link), windows_(windows) {
    companion_ = link_.observeCompanion([this] { companionChanged(); });
    icon_ = link_.observeIcon([this](const CompanionIcon& icon) { placed(icon); });
}

bool CompanionStatusIcon::available() {
    const auto& companion = link_.companion();
    return companion && companion->compositor == "gnome-shell" && companion->protocol >= 2;
}

Handle CompanionStatusIcon::observeAvailability(std::function<void()> observer) {
    return availability_.connect([observer] { observer(); });
}

std::optional<Rect> CompanionStatusIcon::area() {
    return area_ ? std::optional(windows_.toXwayland(*area_)) : std::nullopt;
}

Handle CompanionStatusIcon::observeClicks(ClickObserver observer) {
    return clicks_.connect(std::move(observer));
}

void CompanionStatusIcon::show(const std::vector<StatusIconImage>& images,
                               const std::string& name) {
    auto request = iconRequest(images, name);
    if (request_ != request) {
        request_ = std::move(request);
        asked_ = false;
    }
    askIfAvailable();
}

void CompanionStatusIcon::hide() {
    if (request_ && asked_ && available()) {
        link_.ask(R"({"icon":null})");
    }
    request_.reset();
    asked_ = false;
    area_.reset();
}

void CompanionStatusIcon::setExpected(bool expected) {
    if (std::exchange(expected_, expected) != expected) {
        availability_.emit();
    }
}

void CompanionStatusIcon::companionChanged() {
    // A companion that attaches knows nothing of what the last one showed.
    asked_ = false;
    area_.reset();
    askIfAvailable();
    availability_.emit();
}

void CompanionStatusIcon::askIfAvailable() {
    if (request_ && !asked_ && available()) {
        asked_ = true;
        link_.ask(*request_);
    }
}

void CompanionStatusIcon::placed(const CompanionIcon& icon) {
    if (!request_) {
        return;  // one it was asked to take away
    }
    area_ = icon.area;
    if (icon.activated) {
        clicks_.emit(StatusIconClick{area(), std::nullopt});
    }
}

}  // namespace olvane::platform::os
