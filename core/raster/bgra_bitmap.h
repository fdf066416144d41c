// The drawing surface: a 32-bit BGRA bitmap with exact, documented pixel semantics.
//
// Memory layout: rows top to bottom, each row width * 4 bytes, pixel bytes B, G, R, A — the
// same byte order as a little-endian QImage::Format_ARGB32, so the ui can wrap data() without
// converting pixels. Pixel (0, 0) is the top-left corner. Every operation clips at the edges;
// coordinates far outside (e.g. +-1e6) are clipped without overflow.
//
// Blend modes (colour c with alpha a over destination d, per channel, a in 0..255):
//   dmLinearBlend:           out = (c * a + d * (255 - a) + 127) / 255 in plain sRGB values;
//                            destination alpha becomes a + da * (255 - a) / 255 (rounded).
//   dmDrawWithTransparency:  the same blend, done on linear light: both values are decoded from
//                            sRGB, mixed by a / 255, and encoded back (gamma-correct blending).
// With a = 255 both modes store the colour exactly; with a = 0 both leave the pixel unchanged.
// Lines, horizontal/vertical lines, ellipses and text blend with dmLinearBlend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hueloupe {

struct TBGRAPixel {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 0;

    friend bool operator==(const TBGRAPixel&, const TBGRAPixel&) = default;
};

constexpr TBGRAPixel BGRA(int r, int g, int b, int a = 255) {
    return TBGRAPixel{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(a)};
}

// The toolkit colour 0x00BBGGRR of a pixel, alpha dropped.
constexpr std::uint32_t BGRAToColor(TBGRAPixel p) {
    return static_cast<std::uint32_t>(p.red) | (static_cast<std::uint32_t>(p.green) << 8) |
           (static_cast<std::uint32_t>(p.blue) << 16);
}

enum class DrawMode { dmLinearBlend, dmDrawWithTransparency };
inline constexpr DrawMode dmLinearBlend = DrawMode::dmLinearBlend;
inline constexpr DrawMode dmDrawWithTransparency = DrawMode::dmDrawWithTransparency;

class FontRenderer;

class BGRABitmap {
public:
    BGRABitmap();
    // Every pixel set to fill. Negative sizes are treated as 0.
    BGRABitmap(int width, int height, TBGRAPixel fill);
    BGRABitmap(const BGRABitmap& other);
    BGRABitmap& operator=(const BGRABitmap& other);
    BGRABitmap(BGRABitmap&&) noexcept;
    BGRABitmap& operator=(BGRABitmap&&) noexcept;
    ~BGRABitmap();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    std::uint8_t* data() { return pixels_.empty() ? nullptr : &pixels_[0].blue; }
    const std::uint8_t* data() const { return pixels_.empty() ? nullptr : &pixels_[0].blue; }
    int bytesPerLine() const { return width_ * 4; }
    TBGRAPixel* scanline(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const TBGRAPixel* scanline(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }

    // Pixel access; out-of-range reads return transparent black, writes are ignored.
    TBGRAPixel getPixel(int x, int y) const;
    void setPixel(int x, int y, TBGRAPixel c);

    // Re-creates the bitmap at a new size, every pixel set to fill.
    void recreate(int width, int height, TBGRAPixel fill);
    // Becomes a copy of the source (size and pixels); keeps allocated memory where it can.
    void Assign(const BGRABitmap& source);
    void Fill(TBGRAPixel c);

    // Blends c into columns x..x2-1 and rows y..y2-1 (corners in either order).
    void FillRect(int x, int y, int x2, int y2, TBGRAPixel c, DrawMode mode = dmLinearBlend);
    // One-pixel outline of the area FillRect(x, y, x2, y2) would fill.
    void Rectangle(int x, int y, int x2, int y2, TBGRAPixel c, DrawMode mode = dmLinearBlend);
    // One-pixel line (Bresenham), both end pixels set when drawLastPixel, each pixel once.
    void DrawLine(int x1, int y1, int x2, int y2, TBGRAPixel c, bool drawLastPixel = true);
    // Pixels x..x2 of row y (ends in either order, both included).
    void DrawHorizLine(int x, int y, int x2, TBGRAPixel c);
    // Pixels y..y2 of column x (ends in either order, both included).
    void DrawVertLine(int x, int y, int y2, TBGRAPixel c);
    // Antialiased ellipse outline centred on (cx, cy) with radii rx, ry and pen width w.
    // A radius of 0 draws at most a small dot at the centre and never fails.
    void EllipseAntialias(double cx, double cy, double rx, double ry, TBGRAPixel c, double w);

    // Text: the font is looked up through Fontconfig ("Arial" resolves to Liberation Sans).
    void setFontName(const std::string& name);
    const std::string& fontName() const { return fontName_; }
    // Full height in pixels: the distance from the top of the ascent to the bottom of the
    // descent of the font's line box.
    void SetFontFullHeight(int pixels);
    int fontFullHeight() const { return fontHeight_; }
    // Text with the top-left corner of its line box at (x, y), antialiased, blended in c.
    void TextOut(int x, int y, const std::string& text, TBGRAPixel c);

private:
    void blendPixel(TBGRAPixel& d, TBGRAPixel c, DrawMode mode);

    int width_ = 0;
    int height_ = 0;
    std::vector<TBGRAPixel> pixels_;
    std::string fontName_ = "Arial";
    int fontHeight_ = 12;
};

}  // namespace hueloupe
