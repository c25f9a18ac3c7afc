#include "vm/GuestScreen.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "vm/GuestCase.h"

namespace olvane::test {
namespace {

using namespace std::chrono_literals;

// A screen lit by the windows the case opens, not the dark text console of before the
// compositor's first frame.
constexpr double kLit = 0.2;
// A few windows' worth of colour.
constexpr std::size_t kColourShown = 20'000;

struct ScreenSeen {
    std::size_t coloured = 0;  // channels more than 30 apart: more than a grey's rounding
    double lit = 0;            // share of pixels brighter than the console's black
    bool operator==(const ScreenSeen&) const = default;
};

std::optional<ScreenSeen> seenIn(const std::filesystem::path& picture) {
    QImage image;
    if (picture.empty() || !image.load(QString::fromStdString(picture.string()))) {
        return std::nullopt;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    ScreenSeen seen;
    std::size_t lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]);
            const int g = qGreen(line[x]);
            const int b = qBlue(line[x]);
            seen.coloured += std::max({r, g, b}) - std::min({r, g, b}) > 30 ? 1 : 0;
            lit += qGray(line[x]) > 40 ? 1 : 0;
        }
    }
    seen.lit = double(lit) / double(std::max(1, image.width() * image.height()));
    return seen;
}

}  // namespace

::testing::AssertionResult GuestScreen::shows(bool grey, const std::string& name) {
    std::vector<std::pair<long, ScreenSeen>> seen;
    const auto deadline = std::chrono::steady_clock::now() + kGuestPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto now = seenIn(case_.machine().screendump(name));
        if (now && (seen.empty() || !(seen.back().second == *now))) {
            seen.emplace_back(case_.secondsSinceStart(), *now);
        }
        if (now && now->lit > kLit && (grey ? now->coloured == 0 : now->coloured > kColourShown)) {
            case_.tell(std::string("écran ") + (grey ? "gris" : "en couleurs") + " (" + name + ")");
            return ::testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(500ms);
    }
    auto failure = ::testing::AssertionFailure();
    failure << (grey ? "jamais gris" : "jamais en couleurs") << " (" << name
            << "), vu : pixels colorés, part éclairée";
    for (const auto& [when, screen] : seen) {
        failure << "\n  à " << when << " s : " << screen.coloured << ", " << screen.lit;
    }
    return failure << "\n" << case_.olvaneMacLog();
}

}  // namespace olvane::test
