// Recording a frame, comparing it with the frame before, and redrawing the difference.
//
// The region to redraw is kept in bands of kBand columns, each with at most kSpans row
// intervals: a changed column of the line plot adds a short tall rectangle to one or two
// bands, a level line across the plot one row to every band, and neither makes the other's
// band redraw more than its own rows. Bands and their intervals do not overlap, so replaying
// an operation once per piece of the region it meets blends each pixel once.
#include "core/raster/display_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "core/raster/pixel_blend.h"

namespace hueloupe {

namespace {

// A half-open range of int64 coordinates limited to [0, size).
std::pair<int, int> within(std::int64_t from, std::int64_t to, int size) {
    return {static_cast<int>(std::clamp<std::int64_t>(from, 0, size)),
            static_cast<int>(std::clamp<std::int64_t>(to, 0, size))};
}

}  // namespace

void DisplayList::recreate(int width, int height, BgraPixel fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    background_ = fill;
    ops_.clear();
    texts_.clear();
    parts_.clear();
    parts_.push_back({std::numeric_limits<std::int64_t>::min(), 0, 0});
}

void DisplayList::beginPart(std::int64_t id) {
    // Ids that do not rise stay in the part before: a coarser comparison, never a wrong one.
    if (parts_.empty() || id > parts_.back().id) {
        parts_.push_back({id, ops_.size(), texts_.size()});
    }
}

inline DisplayList::Op& DisplayList::add(Kind kind, BgraPixel colour, int left, int top, int right,
                                         int bottom) {
    if (parts_.empty()) {
        parts_.push_back({std::numeric_limits<std::int64_t>::min(), 0, 0});
    }
    Op& op = ops_.emplace_back();
    op.kind = kind;
    op.colour = colour;
    op.bounds.left = left;
    op.bounds.top = top;
    op.bounds.right = right;
    op.bounds.bottom = bottom;
    return op;
}

void DisplayList::FillRect(int x, int y, int x2, int y2, BgraPixel c, DrawMode mode) {
    const auto [left, right] = within(std::min(x, x2), std::max(x, x2), width_);
    const auto [top, bottom] = within(std::min(y, y2), std::max(y, y2), height_);
    // An operation that changes no pixel of the frame is left out.
    if (c.alpha == 0 || left >= right || top >= bottom) {
        return;
    }
    Op& op = add(Kind::Rect, c, left, top, right, bottom);
    op.mode = static_cast<std::uint8_t>(mode);
    op.x1 = x;
    op.y1 = y;
    op.x2 = x2;
    op.y2 = y2;
}

void DisplayList::DrawLine(int x1, int y1, int x2, int y2, BgraPixel c, bool drawLastPixel) {
    // Every pixel of the line lies in the box of its two ends.
    const auto [left, right] =
        within(std::min(x1, x2), static_cast<std::int64_t>(std::max(x1, x2)) + 1, width_);
    const auto [top, bottom] =
        within(std::min(y1, y2), static_cast<std::int64_t>(std::max(y1, y2)) + 1, height_);
    if (c.alpha == 0 || left >= right || top >= bottom) {
        return;
    }
    Op& op = add(Kind::Line, c, left, top, right, bottom);
    op.drawLastPixel = drawLastPixel ? 1 : 0;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
}

void DisplayList::DrawHorizLine(int x, int y, int x2, BgraPixel c) {
    const auto [left, right] =
        within(std::min(x, x2), static_cast<std::int64_t>(std::max(x, x2)) + 1, width_);
    const auto [top, bottom] = within(y, static_cast<std::int64_t>(y) + 1, height_);
    if (c.alpha == 0 || left >= right || top >= bottom) {
        return;
    }
    Op& op = add(Kind::HorizLine, c, left, top, right, bottom);
    op.x1 = x;
    op.y1 = y;
    op.x2 = x2;
    op.y2 = y;
}

void DisplayList::DrawVertLine(int x, int y, int y2, BgraPixel c) {
    const auto [left, right] = within(x, static_cast<std::int64_t>(x) + 1, width_);
    const auto [top, bottom] =
        within(std::min(y, y2), static_cast<std::int64_t>(std::max(y, y2)) + 1, height_);
    if (c.alpha == 0 || left >= right || top >= bottom) {
        return;
    }
    Op& op = add(Kind::VertLine, c, left, top, right, bottom);
    op.x1 = x;
    op.y1 = y;
    op.x2 = x;
    op.y2 = y2;
}

void DisplayList::TextOut(int x, int y, const std::string& text, BgraPixel c) {
    if (c.alpha == 0 || text.empty()) {
        return;
    }
    const PixelRect ink = BgraBitmap::textBounds(fontName_, fontHeight_, x, y, text);
    const auto [left, right] = within(ink.left, ink.right, width_);
    const auto [top, bottom] = within(ink.top, ink.bottom, height_);
    if (ink.empty() || left >= right || top >= bottom) {
        return;
    }
    Op& op = add(Kind::Text, c, left, top, right, bottom);
    op.x1 = x;
    op.y1 = y;
    texts_.push_back({text, fontName_, fontHeight_});
}

void DisplayList::draw(BgraBitmap& bmp, std::size_t k, std::size_t text) const {
    const Op& op = ops_[k];
    switch (op.kind) {
        case Kind::Rect:
            bmp.FillRect(op.x1, op.y1, op.x2, op.y2, op.colour, static_cast<DrawMode>(op.mode));
            return;
        case Kind::Line:
            bmp.DrawLine(op.x1, op.y1, op.x2, op.y2, op.colour, op.drawLastPixel != 0);
            return;
        case Kind::HorizLine:
            bmp.DrawHorizLine(op.x1, op.y1, op.x2, op.colour);
            return;
        case Kind::VertLine:
            bmp.DrawVertLine(op.x1, op.y1, op.y2, op.colour);
            return;
        case Kind::Text: {
            const Text& t = texts_[text];
            bmp.setFontName(t.fontName);
            bmp.SetFontFullHeight(t.fontHeight);
            bmp.TextOut(op.x1, op.y1, t.text, op.colour);
            return;
        }
    }
}

void DisplayList::drawAll(BgraBitmap& bmp) const {
    bmp.recreate(width_, height_, background_);
    std::size_t text = 0;
    for (std::size_t k = 0; k < ops_.size(); ++k) {
        draw(bmp, k, text);
        text += ops_[k].kind == Kind::Text ? 1 : 0;
    }
}

std::size_t DisplayList::partEnd(std::size_t part) const {
    return part + 1 < parts_.size() ? parts_[part + 1].first : ops_.size();
}

std::size_t DisplayList::partTextEnd(std::size_t part) const {
    return part + 1 < parts_.size() ? parts_[part + 1].firstText : texts_.size();
}

bool DisplayList::samePart(std::size_t part, const DisplayList& other,
                           std::size_t otherPart) const {
    const std::size_t first = parts_[part].first;
    const std::size_t otherFirst = other.parts_[otherPart].first;
    const std::size_t count = partEnd(part) - first;
    if (other.partEnd(otherPart) - otherFirst != count ||
        (count > 0 &&
         std::memcmp(&ops_[first], &other.ops_[otherFirst], count * sizeof(Op)) != 0)) {
        return false;
    }
    // The same operations, so the same number of texts in the same places.
    return std::equal(
        texts_.begin() + static_cast<std::ptrdiff_t>(parts_[part].firstText),
        texts_.begin() + static_cast<std::ptrdiff_t>(partTextEnd(part)),
        other.texts_.begin() + static_cast<std::ptrdiff_t>(other.parts_[otherPart].firstText));
}

bool DisplayList::redrawChanges(BgraBitmap& bmp, const DisplayList& shown,
                                std::vector<PixelRect>& changed) const {
    changed.clear();
    const auto whole = [&] {
        drawAll(bmp);
        changed.push_back({0, 0, width_, height_});
        return true;
    };
    if (bmp.width() != width_ || bmp.height() != height_ || shown.width_ != width_ ||
        shown.height_ != height_ || !(shown.background_ == background_)) {
        return whole();
    }
    region_.reset(width_);
    // The boxes of neighbouring operations (a column's segments) join while that adds little
    // area; a box that would add much (a level line across a column) starts a new one.
    PixelRect pending;
    std::int64_t pendingArea = 0;
    auto area = [](const PixelRect& r) {
        return static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
    };
    auto flush = [&] {
        if (!pending.empty()) {
            region_.add(pending);
        }
        pending = {};
        pendingArea = 0;
    };
    auto addPart = [&](const DisplayList& list, std::size_t part) {
        for (std::size_t k = list.parts_[part].first; k < list.partEnd(part); ++k) {
            const PixelRect& r = list.ops_[k].bounds;
            const PixelRect joined =
                pending.empty()
                    ? r
                    : PixelRect{std::min(pending.left, r.left), std::min(pending.top, r.top),
                                std::max(pending.right, r.right),
                                std::max(pending.bottom, r.bottom)};
            if (!pending.empty() && area(joined) > 2 * (pendingArea + area(r)) + 64) {
                flush();
                pending = r;
                pendingArea = area(r);
            } else {
                pending = joined;
                pendingArea += area(r);
            }
        }
    };
    // Parts pair up by id; a part on one side only changed every pixel it touches. The changed
    // parts are listed first (old ones as part + 1, new ones as -(part + 1)), so that a frame
    // that changed mostly is drawn whole without working out where.
    changedParts_.clear();
    std::size_t changedOps = 0;
    auto changedPart = [&](const DisplayList& list, std::size_t part) {
        const auto p = static_cast<std::int64_t>(part) + 1;
        changedParts_.push_back(&list == this ? -p : p);
        changedOps += list.partEnd(part) - list.parts_[part].first;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < shown.parts_.size() || j < parts_.size()) {
        if (j == parts_.size() || (i < shown.parts_.size() && shown.parts_[i].id < parts_[j].id)) {
            changedPart(shown, i++);
        } else if (i == shown.parts_.size() || parts_[j].id < shown.parts_[i].id) {
            changedPart(*this, j++);
        } else {
            if (!samePart(j, shown, i)) {
                changedPart(shown, i);
                changedPart(*this, j);
            }
            ++i;
            ++j;
        }
    }
    if (changedParts_.empty()) {
        return false;
    }
    // When most of the frame changed, drawing it whole costs less than in pieces.
    if (2 * changedOps > ops_.size() + shown.ops_.size()) {
        return whole();
    }
    for (const std::int64_t p : changedParts_) {
        if (p < 0) {
            addPart(*this, static_cast<std::size_t>(-p - 1));
        } else {
            addPart(shown, static_cast<std::size_t>(p - 1));
        }
    }
    flush();
    // Back to the background there, then every operation of the frame again, clipped to it.
    region_.forEachPiece({0, 0, width_, height_}, [&](const PixelRect& piece) {
        for (int y = piece.top; y < piece.bottom; ++y) {
            raster::fillRow(bmp.scanline(y) + piece.left, piece.right - piece.left, background_);
        }
        changed.push_back(piece);
    });
    std::size_t text = 0;
    for (std::size_t k = 0; k < ops_.size(); ++k) {
        region_.forEachPiece(ops_[k].bounds, [&](const PixelRect& piece) {
            bmp.setClip(piece);
            draw(bmp, k, text);
        });
        text += ops_[k].kind == Kind::Text ? 1 : 0;
    }
    bmp.clearClip();
    return true;
}

DisplayList& RetainedPicture::startFrame(const BgraBitmap& picture) {
    next_.recreate(0, 0, BgraPixel{});
    next_.setFontName(picture.fontName());
    next_.SetFontFullHeight(picture.fontFullHeight());
    return next_;
}

bool RetainedPicture::present(BgraBitmap& picture) {
    bool changed = true;
    if (valid_ && picture.data() == shownPixels_) {
        changed = next_.redrawChanges(picture, shown_, changed_);
    } else {
        next_.drawAll(picture);
        changed_.assign(1, {0, 0, picture.width(), picture.height()});
    }
    picture.setFontName(next_.fontName());
    picture.SetFontFullHeight(next_.fontFullHeight());
    std::swap(shown_, next_);
    valid_ = true;
    shownPixels_ = picture.data();
    return changed;
}

}  // namespace hueloupe
