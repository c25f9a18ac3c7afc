#include "support/ScreenPictures.h"

#include <QImage>
#include <QString>
#include <algorithm>

#include "platform/linux/x11/X11Connection.h"
#include "support/ChildProcess.h"

namespace olvane::test {

std::optional<PixelCounts> pixelCounts(const std::filesystem::path& picture) {
    QImage image;
    if (picture.empty() || !image.load(QString::fromStdString(picture.string()))) {
        return std::nullopt;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    PixelCounts counts;
    std::size_t lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]);
            const int g = qGreen(line[x]);
            const int b = qBlue(line[x]);
            counts.coloured += std::max({r, g, b}) - std::min({r, g, b}) > 30 ? 1 : 0;
            lit += qGray(line[x]) > 40 ? 1 : 0;
        }
    }
    counts.lit = double(lit) / double(std::max(1, image.width() * image.height()));
    return counts;
}

std::optional<std::size_t> colouredPixels(const std::filesystem::path& picture) {
    const auto counts = pixelCounts(picture);
    return counts ? std::optional<std::size_t>(counts->coloured) : std::nullopt;
}

bool picturesShowGrey(const std::function<std::filesystem::path()>& take) {
    return eventually([&] { return colouredPixels(take()) == 0u; });
}

bool picturesShowColour(const std::function<std::filesystem::path()>& take) {
    constexpr std::size_t kColourShown = 20'000;
    return eventually([&] { return colouredPixels(take()) > kColourShown; });
}

std::filesystem::path x11Screenshot(const std::string& display, const std::filesystem::path& file) {
    const auto x = platform::os::X11Connection::open(display);
    if (!x || x->screen().root_depth != 24) {
        return {};
    }
    const auto width = x->screen().width_in_pixels;
    const auto height = x->screen().height_in_pixels;
    const platform::os::XcbPtr<xcb_get_image_reply_t> pixels(xcb_get_image_reply(
        x->get(),
        xcb_get_image(x->get(), XCB_IMAGE_FORMAT_Z_PIXMAP, x->root(), 0, 0, width, height, ~0u),
        nullptr));
    const auto stride = qsizetype(width) * 4;
    if (!pixels || xcb_get_image_data_length(pixels.get()) < stride * height) {
        return {};
    }
    const QImage image(xcb_get_image_data(pixels.get()), width, height, stride,
                       QImage::Format_RGB32);
    return image.save(QString::fromStdString(file.string()), "PNG") ? file
                                                                    : std::filesystem::path();
}

}  // namespace olvane::test
