// The drawing surface: a 32-bit BGRA bitmap with exact, documented pixel semantics.
//
// Memory layout: rows top to bottom, each row width * 4 bytes, pixel bytes B, G, R, A — the
// same byte order as a little-endian QImage::Format_ARGB32, so the ui can wrap data() without
// converting pixels. Pixel (0, 0) is the top-left corner; pixel (x, y) covers the unit square
// centred on (x, y). Every operation clips at the edges; coordinates far outside (e.g. +-1e6,
// INT_MIN, INT_MAX) are clipped without overflow and without walking the invisible part.
//
// Blend modes (colour c with alpha a over destination d, per channel, a in 0..255):
//   dmLinearBlend:           out = (c * a + d * (255 - a) + 127) / 255 (integer division) in
//                            plain sRGB code values.
//   dmDrawWithTransparency:  the same mix done on linear light (gamma-correct): c and d are
//                            decoded with the sRGB curve (IEC 61966-2-1), mixed as
//                            lin(c) * a / 255 + lin(d) * (255 - a) / 255, and encoded back to
//                            the nearest 8-bit code value.
//   Destination alpha, both modes: out = (255 * a + da * (255 - a) + 127) / 255.
// With a = 255 both modes store the colour exactly (alpha included); with a = 0 both leave the
// pixel unchanged. Lines, horizontal/vertical lines, ellipses and text blend with dmLinearBlend;
// antialiased ink (ellipse, text) blends c with its alpha scaled by the pixel's coverage,
// Round(c.alpha * coverage) with halves up.
//
// A clip rectangle (setClip) limits every drawing operation, FillRect to TextOut, to the pixels
// inside it: each one then changes exactly the pixels inside the clip it changes without one.
// Pixel access, Fill, recreate and Assign ignore it; recreate and Assign reset it to the bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hueloupe {

struct BgraPixel {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 0;

    friend bool operator==(const BgraPixel&, const BgraPixel&) = default;
};

constexpr BgraPixel BGRA(int r, int g, int b, int a = 255) {
    return BgraPixel{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                     static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(a)};
}

// The toolkit colour 0x00BBGGRR of a pixel, alpha dropped.
constexpr std::uint32_t packedColour(BgraPixel p) {
    return static_cast<std::uint32_t>(p.red) | (static_cast<std::uint32_t>(p.green) << 8) |
           (static_cast<std::uint32_t>(p.blue) << 16);
}

enum class DrawMode { dmLinearBlend, dmDrawWithTransparency };
inline constexpr DrawMode dmLinearBlend = DrawMode::dmLinearBlend;
inline constexpr DrawMode dmDrawWithTransparency = DrawMode::dmDrawWithTransparency;

class FontRenderer;

// Columns left..right-1 and rows top..bottom-1.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What a view draws on: a bitmap, or a list that records the drawing to compare it with the
// frame before (core/raster/display_list.h). The operations are those of BgraBitmap.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void recreate(int width, int height, BgraPixel fill) = 0;
    virtual void FillRect(int x, int y, int x2, int y2, BgraPixel c,
                          DrawMode mode = dmLinearBlend) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, BgraPixel c,
                          bool drawLastPixel = true) = 0;
    virtual void DrawHorizLine(int x, int y, int x2, BgraPixel c) = 0;
    virtual void DrawVertLine(int x, int y, int y2, BgraPixel c) = 0;
    virtual void setFontName(const std::string& name) = 0;
    virtual const std::string& fontName() const = 0;
    virtual void SetFontFullHeight(int pixels) = 0;
    virtual int fontFullHeight() const = 0;
    virtual void TextOut(int x, int y, const std::string& text, BgraPixel c) = 0;
    // Marks the start of the part of the picture with this id (ids rise through a frame): a
    // list compares a frame with the one before part by part; a bitmap has no use for it.
    virtual void beginPart(std::int64_t /*id*/) {}

protected:
    Canvas() = default;
    Canvas(const Canvas&) = default;
    Canvas& operator=(const Canvas&) = default;
    Canvas(Canvas&&) noexcept = default;
    Canvas& operator=(Canvas&&) noexcept = default;
};

class BgraBitmap final : public Canvas {
public:
    BgraBitmap();
    // Every pixel set to fill. Negative sizes are treated as 0.
    BgraBitmap(int width, int height, BgraPixel fill);
    BgraBitmap(const BgraBitmap& other);
    BgraBitmap& operator=(const BgraBitmap& other);
    BgraBitmap(BgraBitmap&&) noexcept;
    BgraBitmap& operator=(BgraBitmap&&) noexcept;
    ~BgraBitmap() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    std::uint8_t* data() { return pixels_.empty() ? nullptr : &pixels_[0].blue; }
    const std::uint8_t* data() const { return pixels_.empty() ? nullptr : &pixels_[0].blue; }
    int bytesPerLine() const { return width_ * 4; }
    BgraPixel* scanline(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const BgraPixel* scanline(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }

    // Pixel access; out-of-range reads return transparent black, writes are ignored.
    BgraPixel getPixel(int x, int y) const {
        return contains(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : BgraPixel{};
    }
    void setPixel(int x, int y, BgraPixel c) {
        if (contains(x, y)) {
            pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
        }
    }

    // Re-creates the bitmap at a new size, every pixel set to fill (negative sizes give 0).
    void recreate(int width, int height, BgraPixel fill) override;
    // Becomes a copy of the source (size and pixels); keeps allocated memory where it can.
    // The font settings stay as they were.
    void Assign(const BgraBitmap& source);
    void Fill(BgraPixel c);

    // Blends c into columns min(x, x2)..max(x, x2)-1 and rows min(y, y2)..max(y, y2)-1;
    // nothing when x == x2 or y == y2.
    void FillRect(int x, int y, int x2, int y2, BgraPixel c,
                  DrawMode mode = dmLinearBlend) override;
    // One-pixel outline of the area FillRect(x, y, x2, y2) would fill, each pixel blended once
    // (an area one or two pixels wide or high is filled whole).
    void Rectangle(int x, int y, int x2, int y2, BgraPixel c, DrawMode mode = dmLinearBlend);
    // One-pixel line (Bresenham), each pixel blended once. It steps along the longer axis from
    // the end with the smaller coordinate on that axis and takes the pixel nearest the exact
    // line, a half-way point going away from that end (pixel set: core/raster/line_raster.h).
    // Hence the same pixels whichever end comes first, both end pixels included, and a line
    // with equal ends is one pixel. Without drawLastPixel only (x2, y2) is left out.
    void DrawLine(int x1, int y1, int x2, int y2, BgraPixel c, bool drawLastPixel = true) override;
    // Pixels x..x2 of row y (ends in either order, both included).
    void DrawHorizLine(int x, int y, int x2, BgraPixel c) override;
    // Pixels y..y2 of column x (ends in either order, both included).
    void DrawVertLine(int x, int y, int y2, BgraPixel c) override;
    // Antialiased ellipse outline centred on (cx, cy) with radii rx, ry and pen width w: the
    // pen covers the ring between the ellipses with radii r - w/2 and r + w/2, and a pixel's
    // coverage is the share of its 8 x 8 sample points inside that ring. The result is
    // mirror-symmetric about the centre when cx and cy are whole or half pixels. Radii of 0
    // draw at most a small dot (a short stroke when only one is 0); w <= 0 or non-finite
    // arguments draw nothing; only rows and columns near the outline inside the bitmap are
    // visited, so huge radii cost no more than the bitmap.
    void EllipseAntialias(double cx, double cy, double rx, double ry, BgraPixel c, double w);

    // Text: the family is looked up through Fontconfig ("Arial" resolves to Liberation Sans,
    // "Courier" to a monospaced face); see core/raster/font_renderer.h.
    void setFontName(const std::string& name) override;
    const std::string& fontName() const override { return fontName_; }
    // Full height in pixels: the height of the font's line box, from the top of the ascent to
    // the bottom of the descent (ascender - descender of the face, scaled to this many pixels).
    // Heights outside 1..FontRenderer::kMaxFullHeight draw no text.
    void SetFontFullHeight(int pixels) override;
    int fontFullHeight() const override { return fontHeight_; }
    // UTF-8 text on one line with the top-left corner of its line box at (x, y), antialiased,
    // each glyph pixel blended in c by its coverage. Draws nothing when no font is available.
    void TextOut(int x, int y, const std::string& text, BgraPixel c) override;
    // The pixels TextOut(x, y, text, ...) blends with these font settings on a bitmap large
    // enough (an empty rectangle when it blends none).
    static PixelRect textBounds(const std::string& fontName, int fontFullHeight, int x, int y,
                                const std::string& text);

    // Limits drawing to the part of r inside the bitmap.
    void setClip(PixelRect r);
    // Drawing reaches the whole bitmap again.
    void clearClip() { clip_ = {0, 0, width_, height_}; }
    PixelRect clip() const { return clip_; }

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Blends c into the half-open area [x0, x1) x [y0, y1), clipped to the bitmap.
    void blendArea(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, BgraPixel c,
                   DrawMode mode);

    int width_ = 0;
    int height_ = 0;
    std::vector<BgraPixel> pixels_;
    PixelRect clip_;
    std::string fontName_ = "Arial";
    int fontHeight_ = 12;
};

}  // namespace hueloupe
