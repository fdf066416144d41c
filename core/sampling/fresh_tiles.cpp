/*
 * Keeps one byte per screen tile, 1 while the tile is current, in a row-by-row array that reset
 * sizes and the other methods share. Rounding is deliberately uneven: forget and staleAround work
 * outwards through touched, so a rectangle counts for each tile it grazes, while remember works
 * inwards and marks only tiles it covers whole. A partly captured tile is thus never newly marked
 * current.
 */
#include "core/sampling/fresh_tiles.h"

#include <algorithm>

namespace hueloupe {

void FreshTiles::reset(int screenWidth, int screenHeight) {
    width_ = std::max(0, screenWidth);
    height_ = std::max(0, screenHeight);
    // Rounds up so a cut tile at the edge gets its own column: a width of 100 gives 131 / 32 = 4,
    // the last one 4 pixels wide.
    columns_ = (width_ + kTileSize - 1) / kTileSize;
    rows_ = (height_ + kTileSize - 1) / kTileSize;
    fresh_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

void FreshTiles::forgetAll() {
    std::fill(fresh_.begin(), fresh_.end(), std::uint8_t{0});
}

FreshTiles::Span FreshTiles::touched(const ScreenRect& r) const {
    const ScreenRect on = clippedToScreen(r, width_, height_);
    if (on.empty()) {
        // The default span ends at -1, before its start, so the callers' loops run zero times.
        return {};
    }
    // Last indices are inclusive, hence the - 1: x 32 with width 32 ends in column 63 / 32 = 1,
    // not 2.
    return {on.x / kTileSize, (on.right() - 1) / kTileSize, on.y / kTileSize,
            (on.bottom() - 1) / kTileSize};
}

void FreshTiles::forget(const ScreenRect& r) {
    const Span s = touched(r);
    for (int row = s.firstRow; row <= s.lastRow; ++row) {
        const auto start = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        std::fill(fresh_.begin() + static_cast<std::ptrdiff_t>(start + s.firstColumn),
                  fresh_.begin() + static_cast<std::ptrdiff_t>(start + s.lastColumn + 1),
                  std::uint8_t{0});
    }
}

ScreenRect FreshTiles::staleAround(const ScreenRect& r) const {
    const Span s = touched(r);
    // Starts inverted so the first stale tile sets all four bounds; lastColumn still at -1 means
    // none was found.
    Span stale{columns_, -1, rows_, -1};
    for (int row = s.firstRow; row <= s.lastRow; ++row) {
        for (int column = s.firstColumn; column <= s.lastColumn; ++column) {
            if (!fresh(column, row)) {
                stale.firstColumn = std::min(stale.firstColumn, column);
                stale.lastColumn = std::max(stale.lastColumn, column);
                stale.firstRow = std::min(stale.firstRow, row);
                stale.lastRow = std::max(stale.lastRow, row);
            }
        }
    }
    if (stale.lastColumn < 0) {
        return {};
    }
    // One bounding rectangle, so current tiles in between are included: stale columns 1 and 3 give
    // x 32 and width 96.
    const ScreenRect tiles{stale.firstColumn * kTileSize, stale.firstRow * kTileSize,
                           (stale.lastColumn - stale.firstColumn + 1) * kTileSize,
                           (stale.lastRow - stale.firstRow + 1) * kTileSize};
    return clippedToScreen(tiles, width_, height_);
}

void FreshTiles::remember(const ScreenRect& r) {
    const ScreenRect on = clippedToScreen(r, width_, height_);
    if (on.empty()) {
        return;
    }
    // Whole tiles only; a tile cut by the screen's edge is whole up to the edge.
    const int firstColumn = (on.x + kTileSize - 1) / kTileSize;
    const int firstRow = (on.y + kTileSize - 1) / kTileSize;
    // With width 100, plain division would end at 3 and column 3 could never become current.
    const int endColumn = on.right() == width_ ? columns_ : on.right() / kTileSize;
    const int endRow = on.bottom() == height_ ? rows_ : on.bottom() / kTileSize;
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = firstColumn; column < endColumn; ++column) {
            fresh_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                   static_cast<std::size_t>(column)] = 1;
        }
    }
}

bool FreshTiles::fresh(int tileColumn, int tileRow) const {
    if (tileColumn < 0 || tileRow < 0 || tileColumn >= columns_ || tileRow >= rows_) {
        return false;
    }
    return fresh_[static_cast<std::size_t>(tileRow) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(tileColumn)] != 0;
}

}  // namespace hueloupe
