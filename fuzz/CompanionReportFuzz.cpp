// Arbitrary bytes as a compositor companion's report of the windows. A report that is taken
// holds only windows OlvaneMac can place: a name, finite coordinates within bounds, a size that
// is never negative, a process identifier that is positive when given, and a positive Xwayland
// scale; a report refused says why. The pointer's position is finite when taken, so are the
// icon's place, never negative in size, and a press's, of the first or third button.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/linux/compositor/CompanionReport.h"

namespace {

using olvane::fuzz::check;

bool finite(const olvane::platform::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    olvane::platform::ComposedText error;
    const auto report = olvane::platform::os::parseCompanionReport(text, error);
    check(report.has_value() == error.empty());
    if (report) {
        check(report->windows.size() <= olvane::platform::os::kMaxReportedWindows);
        for (const auto& window : report->windows) {
            check(!window.id.empty());
            check(finite(window.client) && window.client.width >= 0 && window.client.height >= 0);
            check(!window.pid || *window.pid > 0);
        }
        check(!report->focus || !report->focus->empty());
        check(!report->xwaylandScale ||
              (*report->xwaylandScale > 0 && std::isfinite(*report->xwaylandScale)));
    }
    if (const auto at = olvane::platform::os::parseCompanionPointer(text)) {
        check(std::isfinite(at->x) && std::isfinite(at->y));
    }
    if (const auto icon = olvane::platform::os::parseCompanionIcon(text)) {
        check(finite(icon->area) && icon->area.width >= 0 && icon->area.height >= 0);
    }
    if (const auto press = olvane::platform::os::parseCompanionPress(text)) {
        check(std::isfinite(press->at.x) && std::isfinite(press->at.y));
        check(press->button == 1 || press->button == 3);
    }
    return 0;
}
