// The still-picture screen source.
#include "platform/image_screen_source.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/truncated_image.h"

namespace hueloupe {

std::unique_ptr<ImageScreenSource> ImageScreenSource::load(const std::string& path,
                                                           std::string& error) {
    // A cut-off file is refused before it is decoded: decoders would fill the missing part or
    // print notes of their own (a file that cannot be opened is the reader's to report).
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (isTruncatedImage(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
            error = "cannot read image '" + path + "': the file ends before the picture does";
            return nullptr;
        }
    }
    QImageReader reader(QString::fromStdString(path));
    // Honour the EXIF orientation of photographs, so the picture reads as it is viewed.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        error = "cannot read image '" + path + "': " + reader.errorString().toStdString();
        return nullptr;
    }
    return std::make_unique<ImageScreenSource>(picture);
}

ImageScreenSource::ImageScreenSource(const QImage& picture) {
    // Premultiplied words are 0xAARRGGBB with the colour already drawn over black, which is
    // what a screen would show of a transparent pixel; the unused top byte is cleared.
    const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    width_ = rgb.width();
    height_ = rgb.height();
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 0; x < width_; ++x) {
            out[x] = in[x] & 0xFFFFFFu;
        }
    }
    setPointer(width_ / 2, height_ / 2);
}

ImageScreenSource::ImageScreenSource(std::vector<std::uint32_t> pixels, int width, int height)
    : pixels_(std::move(pixels)), width_(width), height_(height) {
    if (width_ <= 0 || height_ <= 0 ||
        pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        pixels_.clear();
        width_ = 0;
        height_ = 0;
    }
    setPointer(width_ / 2, height_ / 2);
}

bool ImageScreenSource::capture() {
    return !pixels_.empty();
}

ScreenImage ImageScreenSource::image() const {
    if (pixels_.empty()) {
        return {};
    }
    return ScreenImage{pixels_.data(), width_, height_, width_};
}

bool ImageScreenSource::pointer(int& x, int& y) {
    x = pointerX_;
    y = pointerY_;
    return true;
}

KeyState ImageScreenSource::keyState(PolledKey key) {
    return key == PolledKey::Q ? keyQ_ : keyW_;
}

void ImageScreenSource::setPointer(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
}

void ImageScreenSource::setKeyState(PolledKey key, KeyState state) {
    (key == PolledKey::Q ? keyQ_ : keyW_) = state;
}

}  // namespace hueloupe
