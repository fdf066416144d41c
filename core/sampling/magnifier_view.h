// The magnifier view: the 20 x 20 screen pixels around the selected point enlarged four times
// with a frame around the patch, or the selected patch's mean colour against the mean colour of
// its averaging set. It owns its picture, the zoom that also sets the patch size of every
// measuring point, which of its two pictures it shows, and the gestures that change them; each
// pass draws into it (core/sampling/magnifier.cpp). When nothing is drawn in a pass the image
// keeps its last picture.
#pragma once

#include <optional>

#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

struct AveragingSet;
struct ImageControl;
struct Measurement;
struct MouseInput;
struct PatchStats;
struct Points;
struct ScreenImage;

// The zoom of the one-pixel patch: one sample per side (20 / 20), the pixel at the point itself.
inline constexpr int kOnePixelZoom = 20;

// What the magnifier shows of the selected point; a right click switches.
enum class MagnifierShows {
    Pixels,    // the pixels around it
    Swatches,  // its mean colour against its averaging set's
};

// What the magnifier of a pass draws from besides the measurement, and the image it is shown on.
struct MagnifierInputs {
    const ScreenImage& screen;
    const Points& points;  // the selected point and where it stands
    const AveragingSet& averaging;
    bool lineMode = false;
    ImageControl& image;  // magnifierView
};

class MagnifierView {
public:
    // The pass's picture, shown on the image: the pixel grid around the selected point while it
    // shows pixels; while it shows swatches, the selected patch's swatch when that is a placed
    // point the pass measured.
    void draw(const Measurement& m, const MagnifierInputs& in);
    // The pixel grid around point (x, y) of the screen, with the cross hair in line mode and the
    // patch frame otherwise; shown on `image`.
    void drawGrid(ImageControl& image, const ScreenImage& screen, int x, int y, bool lineMode);
    // Selected patch I > 0: the mean-colour swatch of `patch`, shown on `image`.
    void drawSwatch(ImageControl& image, const PatchStats& patch, const AveragingSet& averaging,
                    int patchIndex);

    // Double click: the zoom cycles 1, 2, 4, 10, kOnePixelZoom, 1 (patches of 20, 10, 5, 2 and
    // 1 pixels); line mode keeps it at 10.
    void onDoubleClick(bool lineMode);
    // A right button press switches between pixels and swatches.
    void onPress(const MouseInput& m);

    // Magnifier pixels per screen pixel along a patch: 1, 2, 4, 10 or kOnePixelZoom. A patch
    // has 20 / zoom samples per side.
    int zoom() const { return zoom_; }
    void setZoom(int zoom) { zoom_ = zoom; }
    MagnifierShows shows() const { return shows_; }
    void setShows(MagnifierShows shows) { shows_ = shows; }
    // A zoom asked for at start (--patch-size), taken when the splash ends and multi-patch mode
    // begins; nothing leaves the zoom as the start-up set it.
    void setZoomAfterSplash(std::optional<int> zoom) { zoomAfterSplash_ = zoom; }
    void takeZoomAfterSplash();
    const BgraBitmap& picture() const { return picture_; }

private:
    BgraBitmap picture_;
    int zoom_ = 10;
    MagnifierShows shows_ = MagnifierShows::Pixels;
    std::optional<int> zoomAfterSplash_;
};

}  // namespace hueloupe
