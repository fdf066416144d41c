// STUB
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {
BGRABitmap::BGRABitmap() = default;
BGRABitmap::BGRABitmap(int width, int height, TBGRAPixel fill) { recreate(width, height, fill); }
BGRABitmap::BGRABitmap(const BGRABitmap& other) = default;
BGRABitmap& BGRABitmap::operator=(const BGRABitmap& other) = default;
BGRABitmap::BGRABitmap(BGRABitmap&&) noexcept = default;
BGRABitmap& BGRABitmap::operator=(BGRABitmap&&) noexcept = default;
BGRABitmap::~BGRABitmap() = default;
TBGRAPixel BGRABitmap::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}
void BGRABitmap::setPixel(int x, int y, TBGRAPixel c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}
void BGRABitmap::recreate(int width, int height, TBGRAPixel fill) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}
void BGRABitmap::Assign(const BGRABitmap& source) { *this = source; }
void BGRABitmap::Fill(TBGRAPixel c) { pixels_.assign(pixels_.size(), c); }
void BGRABitmap::FillRect(int, int, int, int, TBGRAPixel, DrawMode) {}
void BGRABitmap::Rectangle(int, int, int, int, TBGRAPixel, DrawMode) {}
void BGRABitmap::DrawLine(int, int, int, int, TBGRAPixel, bool) {}
void BGRABitmap::DrawHorizLine(int, int, int, TBGRAPixel) {}
void BGRABitmap::DrawVertLine(int, int, int, TBGRAPixel) {}
void BGRABitmap::EllipseAntialias(double, double, double, double, TBGRAPixel, double) {}
void BGRABitmap::setFontName(const std::string& name) { fontName_ = name; }
void BGRABitmap::SetFontFullHeight(int pixels) { fontHeight_ = pixels; }
void BGRABitmap::TextOut(int, int, const std::string&, TBGRAPixel) {}
void BGRABitmap::blendPixel(TBGRAPixel& d, TBGRAPixel c, DrawMode) { d = c; }
}  // namespace hueloupe
