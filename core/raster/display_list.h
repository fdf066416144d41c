// A picture kept from frame to frame and redrawn only where its drawing changed.
//
// A view that draws a whole picture every frame, mostly the same as the frame before (the line
// plot over a still or partly changing screen), records each frame into a DisplayList: the
// operations in order, in parts marked by rising ids. RetainedPicture compares the list with the
// frame's before it part by part; pixels that no differing operation touches, old or new, see
// the same operations in the same order and keep their value. The rest is cleared to the
// background and the new list is replayed there, clipped, so every pixel ends as a full redraw
// of the list leaves it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

class DisplayList final : public Canvas {
public:
    // Starts a new frame of this size on this background: no operations.
    void recreate(int width, int height, BgraPixel fill) override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    BgraPixel background() const { return background_; }

    void FillRect(int x, int y, int x2, int y2, BgraPixel c,
                  DrawMode mode = dmLinearBlend) override;
    void DrawLine(int x1, int y1, int x2, int y2, BgraPixel c, bool drawLastPixel = true) override;
    void DrawHorizLine(int x, int y, int x2, BgraPixel c) override;
    void DrawVertLine(int x, int y, int y2, BgraPixel c) override;
    void setFontName(const std::string& name) override { fontName_ = name; }
    const std::string& fontName() const override { return fontName_; }
    void SetFontFullHeight(int pixels) override { fontHeight_ = pixels; }
    int fontFullHeight() const override { return fontHeight_; }
    void TextOut(int x, int y, const std::string& text, BgraPixel c) override;
    void beginPart(std::int64_t id) override;

    // The whole frame onto bmp, recreated at the list's size.
    void drawAll(BgraBitmap& bmp) const;
    // bmp shows shown's frame (drawn by drawAll or redrawChanges); afterwards it shows this
    // one. Returns whether any pixel may have changed; changed becomes rectangles that do not
    // overlap and hold every pixel that did (none when it returns false).
    bool redrawChanges(BgraBitmap& bmp, const DisplayList& shown,
                       std::vector<PixelRect>& changed) const;

    std::size_t operationCount() const { return ops_.size(); }

private:
    enum class Kind : std::uint8_t { Rect, Line, HorizLine, VertLine, Text };
    // What an operation draws, compared byte for byte (no padding): a text's string and font
    // are its entry in texts_, the texts of a part in the order of its text operations. The
    // bounds follow from the rest and the frame's size.
    struct Op {
        Kind kind = Kind::Rect;
        std::uint8_t mode = 0;  // DrawMode
        std::uint8_t drawLastPixel = 1;
        std::uint8_t unused = 0;
        BgraPixel colour;
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        PixelRect bounds;  // the pixels it may change, inside the frame
    };
    static_assert(sizeof(Op) == 40);
    struct Text {
        std::string text;
        std::string fontName;
        int fontHeight = 0;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Part {
        std::int64_t id = 0;
        std::size_t first = 0;      // its first operation
        std::size_t firstText = 0;  // its first text
    };
    static constexpr int kBand = 64;
    static constexpr int kSpans = 4;
    // Row intervals closer than this merge: replaying one taller piece costs less than two.
    static constexpr int kGap = 4;
    // The bands of the region to redraw.
    class Region {
    public:
        struct Band {
            std::array<std::pair<int, int>, kSpans + 1> spans{};  // rows [first, second), sorted
            int count = 0;

            void add(int top, int bottom) {
                // The intervals it meets join it; the rest stay in order around it.
                std::array<std::pair<int, int>, kSpans + 1> kept{};
                int n = 0;
                for (int i = 0; i < count; ++i) {
                    const std::pair<int, int> s = spans[static_cast<std::size_t>(i)];
                    if (s.second + kGap >= top && s.first <= bottom + kGap) {
                        top = std::min(top, s.first);
                        bottom = std::max(bottom, s.second);
                    } else {
                        kept[static_cast<std::size_t>(n++)] = s;
                    }
                }
                int at = n;
                while (at > 0 && kept[static_cast<std::size_t>(at - 1)].first > top) {
                    kept[static_cast<std::size_t>(at)] = kept[static_cast<std::size_t>(at - 1)];
                    --at;
                }
                kept[static_cast<std::size_t>(at)] = {top, bottom};
                ++n;
                if (n > kSpans) {
                    // Too many: the two closest become one.
                    int closest = 0;
                    auto gap = [&](int k) {
                        return kept[static_cast<std::size_t>(k) + 1].first -
                               kept[static_cast<std::size_t>(k)].second;
                    };
                    for (int i = 1; i + 1 < n; ++i) {
                        closest = gap(i) < gap(closest) ? i : closest;
                    }
                    kept[static_cast<std::size_t>(closest)].second =
                        kept[static_cast<std::size_t>(closest) + 1].second;
                    for (int i = closest + 1; i + 1 < n; ++i) {
                        kept[static_cast<std::size_t>(i)] = kept[static_cast<std::size_t>(i) + 1];
                    }
                    --n;
                }
                spans = kept;
                count = n;
            }
        };

        void reset(int width) {
            width_ = width;
            bands_.assign(static_cast<std::size_t>((width + kBand - 1) / kBand), Band{});
            empty_ = true;
        }
        void add(const PixelRect& r) {
            for (int b = r.left / kBand; b <= (r.right - 1) / kBand; ++b) {
                bands_[static_cast<std::size_t>(b)].add(r.top, r.bottom);
            }
            empty_ = false;
        }
        bool empty() const { return empty_; }
        // f(piece) for each piece of the region that meets r.
        template <class F>
        void forEachPiece(const PixelRect& r, F&& f) const {
            for (int b = r.left / kBand; b <= (r.right - 1) / kBand; ++b) {
                const Band& band = bands_[static_cast<std::size_t>(b)];
                for (int i = 0; i < band.count; ++i) {
                    const auto [top, bottom] = band.spans[static_cast<std::size_t>(i)];
                    if (top < r.bottom && r.top < bottom) {
                        f(PixelRect{b * kBand, top, std::min((b + 1) * kBand, width_), bottom});
                    }
                }
            }
        }

    private:
        int width_ = 0;
        std::vector<Band> bands_;
        bool empty_ = true;
    };

    // Appends an operation of this kind, colour and bounds, drawn with drawLastPixel set and
    // in mode dmLinearBlend; the caller sets the rest. Its fields are written straight into the
    // list (a frame records some ten thousand).
    Op& add(Kind kind, BgraPixel colour, int left, int top, int right, int bottom);
    std::size_t partEnd(std::size_t part) const;
    std::size_t partTextEnd(std::size_t part) const;
    bool samePart(std::size_t part, const DisplayList& other, std::size_t otherPart) const;
    // Operation k; text is the index of its text when it is one.
    void draw(BgraBitmap& bmp, std::size_t k, std::size_t text) const;

    int width_ = 0;
    int height_ = 0;
    BgraPixel background_;
    std::string fontName_ = "Arial";
    int fontHeight_ = 12;
    std::vector<Op> ops_;
    std::vector<Text> texts_;
    std::vector<Part> parts_;
    // redrawChanges's working space, kept to save allocating it every frame.
    mutable Region region_;
    mutable std::vector<std::int64_t> changedParts_;
};

// A bitmap and the list of the frame it shows.
class RetainedPicture {
public:
    // The list to record the next frame into, starting with picture's font settings.
    DisplayList& startFrame(const BgraBitmap& picture);
    // Makes picture show the recorded frame, redrawing only what changed when picture still
    // holds the frame this presented last, and leaves it the font settings the frame ended
    // with, as drawing on it directly would. Returns whether any pixel may have changed.
    bool present(BgraBitmap& picture);
    // The next present draws the whole frame (the picture was changed by other means).
    void forget() { valid_ = false; }
    // Where the last present changed the picture: rectangles that do not overlap, outside
    // which every pixel is as before it (the whole picture after a present that drew it all).
    std::span<const PixelRect> changedArea() const { return changed_; }

private:
    DisplayList shown_;
    DisplayList next_;
    std::vector<PixelRect> changed_;
    bool valid_ = false;
    const std::uint8_t* shownPixels_ = nullptr;  // the picture's memory when it was presented
};

}  // namespace hueloupe
