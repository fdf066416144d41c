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
#include <limits>
#include <utility>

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
    parts_.push_back({std::numeric_limits<std::int64_t>::min(), 0});
}

void DisplayList::beginPart(std::int64_t id) {
    // Ids that do not rise stay in the part before: a coarser comparison, never a wrong one.
    if (parts_.empty() || id > parts_.back().id) {
        parts_.push_back({id, ops_.size()});
    }
}

void DisplayList::add(Op op) {
    // An operation that changes no pixel of the frame is left out.
    if (op.colour.alpha == 0 || op.bounds.empty()) {
        return;
    }
    if (parts_.empty()) {
        parts_.push_back({std::numeric_limits<std::int64_t>::min(), 0});
    }
    ops_.push_back(op);
}

void DisplayList::FillRect(int x, int y, int x2, int y2, BgraPixel c, DrawMode mode) {
    const auto [left, right] = within(std::min(x, x2), std::max(x, x2), width_);
    const auto [top, bottom] = within(std::min(y, y2), std::max(y, y2), height_);
    add({Kind::Rect, mode, true, c, x, y, x2, y2, -1, {left, top, right, bottom}});
}

void DisplayList::DrawLine(int x1, int y1, int x2, int y2, BgraPixel c, bool drawLastPixel) {
    // Every pixel of the line lies in the box of its two ends.
    const auto [left, right] =
        within(std::min(x1, x2), static_cast<std::int64_t>(std::max(x1, x2)) + 1, width_);
    const auto [top, bottom] =
        within(std::min(y1, y2), static_cast<std::int64_t>(std::max(y1, y2)) + 1, height_);
    add({Kind::Line,
         dmLinearBlend,
         drawLastPixel,
         c,
         x1,
         y1,
         x2,
         y2,
         -1,
         {left, top, right, bottom}});
}

void DisplayList::DrawHorizLine(int x, int y, int x2, BgraPixel c) {
    const auto [left, right] =
        within(std::min(x, x2), static_cast<std::int64_t>(std::max(x, x2)) + 1, width_);
    const auto [top, bottom] = within(y, static_cast<std::int64_t>(y) + 1, height_);
    add({Kind::HorizLine, dmLinearBlend, true, c, x, y, x2, y, -1, {left, top, right, bottom}});
}

void DisplayList::DrawVertLine(int x, int y, int y2, BgraPixel c) {
    const auto [left, right] = within(x, static_cast<std::int64_t>(x) + 1, width_);
    const auto [top, bottom] =
        within(std::min(y, y2), static_cast<std::int64_t>(std::max(y, y2)) + 1, height_);
    add({Kind::VertLine, dmLinearBlend, true, c, x, y, x, y2, -1, {left, top, right, bottom}});
}

void DisplayList::TextOut(int x, int y, const std::string& text, BgraPixel c) {
    if (c.alpha == 0 || text.empty()) {
        return;
    }
    const PixelRect ink = BgraBitmap::textBounds(fontName_, fontHeight_, x, y, text);
    if (ink.empty()) {
        return;
    }
    const auto [left, right] = within(ink.left, ink.right, width_);
    const auto [top, bottom] = within(ink.top, ink.bottom, height_);
    const Op op{Kind::Text,
                dmLinearBlend,
                true,
                c,
                x,
                y,
                x,
                y,
                static_cast<int>(texts_.size()),
                {left, top, right, bottom}};
    if (op.bounds.empty()) {
        return;
    }
    texts_.push_back({text, fontName_, fontHeight_});
    add(op);
}

void DisplayList::draw(BgraBitmap& bmp, const Op& op) const {
    switch (op.kind) {
        case Kind::Rect:
            bmp.FillRect(op.x1, op.y1, op.x2, op.y2, op.colour, op.mode);
            return;
        case Kind::Line:
            bmp.DrawLine(op.x1, op.y1, op.x2, op.y2, op.colour, op.drawLastPixel);
            return;
        case Kind::HorizLine:
            bmp.DrawHorizLine(op.x1, op.y1, op.x2, op.colour);
            return;
        case Kind::VertLine:
            bmp.DrawVertLine(op.x1, op.y1, op.y2, op.colour);
            return;
        case Kind::Text: {
            const Text& t = texts_[static_cast<std::size_t>(op.text)];
            bmp.setFontName(t.fontName);
            bmp.SetFontFullHeight(t.fontHeight);
            bmp.TextOut(op.x1, op.y1, t.text, op.colour);
            return;
        }
    }
}

void DisplayList::drawAll(BgraBitmap& bmp) const {
    bmp.recreate(width_, height_, background_);
    for (const Op& op : ops_) {
        draw(bmp, op);
    }
}

bool DisplayList::sameOp(const Op& a, const DisplayList& other, const Op& b) const {
    if (a.kind != b.kind || a.mode != b.mode || a.drawLastPixel != b.drawLastPixel ||
        !(a.colour == b.colour) || a.x1 != b.x1 || a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2 ||
        !(a.bounds == b.bounds)) {
        return false;
    }
    return a.kind != Kind::Text || texts_[static_cast<std::size_t>(a.text)] ==
                                       other.texts_[static_cast<std::size_t>(b.text)];
}

std::size_t DisplayList::partEnd(std::size_t part) const {
    return part + 1 < parts_.size() ? parts_[part + 1].first : ops_.size();
}

bool DisplayList::redrawChanges(BgraBitmap& bmp, const DisplayList& shown) const {
    if (bmp.width() != width_ || bmp.height() != height_ || shown.width_ != width_ ||
        shown.height_ != height_ || !(shown.background_ == background_)) {
        drawAll(bmp);
        return true;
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
    std::size_t changedOps = 0;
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
        changedOps += list.partEnd(part) - list.parts_[part].first;
    };
    auto samePart = [&](std::size_t old, std::size_t now) {
        const std::size_t oldFirst = shown.parts_[old].first;
        const std::size_t nowFirst = parts_[now].first;
        const std::size_t count = partEnd(now) - nowFirst;
        if (shown.partEnd(old) - oldFirst != count) {
            return false;
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (!sameOp(ops_[nowFirst + k], shown, shown.ops_[oldFirst + k])) {
                return false;
            }
        }
        return true;
    };
    // Parts pair up by id; a part on one side only changed every pixel it touches.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < shown.parts_.size() || j < parts_.size()) {
        if (j == parts_.size() || (i < shown.parts_.size() && shown.parts_[i].id < parts_[j].id)) {
            addPart(shown, i++);
        } else if (i == shown.parts_.size() || parts_[j].id < shown.parts_[i].id) {
            addPart(*this, j++);
        } else {
            if (!samePart(i, j)) {
                addPart(shown, i);
                addPart(*this, j);
            }
            ++i;
            ++j;
        }
    }
    flush();
    if (region_.empty()) {
        return false;
    }
    // When most of the frame changed, drawing it whole costs less than in pieces.
    if (2 * changedOps > ops_.size() + shown.ops_.size()) {
        drawAll(bmp);
        return true;
    }
    // Back to the background there, then every operation of the frame again, clipped to it.
    region_.forEachPiece({0, 0, width_, height_}, [&](const PixelRect& piece) {
        for (int y = piece.top; y < piece.bottom; ++y) {
            std::fill(bmp.scanline(y) + piece.left, bmp.scanline(y) + piece.right, background_);
        }
    });
    for (const Op& op : ops_) {
        region_.forEachPiece(op.bounds, [&](const PixelRect& piece) {
            bmp.setClip(piece);
            draw(bmp, op);
        });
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
        changed = next_.redrawChanges(picture, shown_);
    } else {
        next_.drawAll(picture);
    }
    picture.setFontName(next_.fontName());
    picture.SetFontFullHeight(next_.fontFullHeight());
    std::swap(shown_, next_);
    valid_ = true;
    shownPixels_ = picture.data();
    return changed;
}

}  // namespace hueloupe
