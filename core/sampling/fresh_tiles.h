// Which parts of a screen-sized picture still show what the screen shows: a grid of square
// tiles, each current once captured whole and stale again as soon as the screen reports a
// change touching it. A region whose tiles are all current needs no capture.
#pragma once

#include <cstdint>
#include <vector>

#include "core/sampling/screen_rect.h"

namespace hueloupe {

class FreshTiles {
public:
    static constexpr int kTileSize = 32;

    // A grid for a screen of this size, every tile stale.
    void reset(int screenWidth, int screenHeight);
    void forgetAll();
    // The tiles r touches are stale.
    void forget(const ScreenRect& r);
    // The rectangle around the stale tiles r touches, on the tile grid and clipped to the
    // screen: what to capture so that all of r is current (empty when it already is).
    ScreenRect staleAround(const ScreenRect& r) const;
    // Tiles lying wholly inside r (which was captured) are current.
    void remember(const ScreenRect& r);
    bool fresh(int tileColumn, int tileRow) const;

private:
    struct Span {
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;
    };
    // The tiles r touches (none when it lies off the screen).
    Span touched(const ScreenRect& r) const;

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> fresh_;
};

}  // namespace hueloupe
