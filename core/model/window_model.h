// A plain model of the two windows and their controls: the windows' geometry, the controls'
// visibility, enabled and checked states, captions, font colours and the picture each image
// shows. No control geometry is kept here: layoutMainWindow derives each control's rectangle
// from this model (the pictures' sizes) and from the ControlPlacement the Loupe keeps beside it
// (the places the handlers' rules moved some of them to).
//
// Event handlers and the sampling pass change this model (and that placement) only; the ui layer
// mirrors it onto the Qt widgets after every event and every tick, and feeds real geometry changes
// (resizes, moves) back through the layout handlers. This keeps every rule testable without a GUI.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/model/desktop.h"
#include "core/raster/bgra_bitmap.h"
#include "core/raster/changed_area.h"

namespace hueloupe {

constexpr std::uint32_t kOrange = 0x000080FFu;  // 255, 128, 0 as 0x00BBGGRR

struct Control {
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::string caption;
    std::uint32_t fontColor = kOrange;  // 0x00BBGGRR
    int position = 0;                   // track bars, up-down
    int minPosition = 0;
    int maxPosition = 0;
};

// An image control: a control plus the picture on its canvas. The picture persists between
// passes; a pass draws its bitmap onto it at (0, 0).
struct ImageControl : Control {
    // The picture's size: the pass draws the picture at it and the window shows it at it.
    int width = 0;
    int height = 0;
    BgraBitmap canvas;
    // Counts the changes of the canvas, so the ui can skip copies and the pass gate can tell a
    // pass that changed nothing shown.
    std::uint64_t generation = 0;
    // The canvas pixels the change that made this generation could have changed (all of them
    // when it changed in place): a window that showed the generation before repaints only them.
    ChangedArea lastChange;
};

// Puts a bitmap onto an image control's canvas at (0, 0), blended by its alpha (not opaque).
// The control's generation changes only when the canvas changed (the ui repaints then).
void drawOnImage(ImageControl& image, const BgraBitmap& bmp);
// The same when the canvas holds what putting an earlier bitmap there left, bmp differs from
// that bitmap only inside the rectangles of area, and bmp's pixels outside them are opaque or
// fully transparent (putting them there again changes nothing): only the pixels inside area
// are compared and put, with the same result. A canvas of another size is made anew and gets
// the whole bitmap.
void drawOnImage(ImageControl& image, const BgraBitmap& bmp, std::span<const PixelRect> area);
// After the canvas was changed in place: its generation follows.
void canvasChanged(ImageControl& image);

// An image's canvas as a view's last put left it. A canvas changes only through drawOnImage or
// with canvasChanged, so while the mark still holds, the canvas shows the view's last picture
// and a view that knows where its picture changed since may put only that.
struct CanvasMark {
    std::uint64_t generation = 0;
    int width = -1;
    int height = -1;
    const std::uint8_t* pixels = nullptr;

    static CanvasMark of(const ImageControl& image) {
        return {image.generation, image.canvas.width(), image.canvas.height(), image.canvas.data()};
    }
    // The canvas is as it was left, and at the image's size (a put would not make it anew).
    bool holds(const ImageControl& image) const {
        return generation == image.generation && width == image.canvas.width() &&
               height == image.canvas.height() && pixels == image.canvas.data() &&
               width == image.width && height == image.height;
    }
};

struct TopLevelWindow {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int minWidth = 0;
    int maxWidth = 1 << 24;
    int minHeight = 0;
    bool visible = false;
    std::string caption;
    bool alphaBlend = true;
    int alphaBlendValue = 255;
};

// What the main window measures: placed patches, or the line between two points with its plot.
enum class MeasuringMode { MultiPatch, Line };

struct WindowModel {
    // The program starts in line mode behind the splash; the splash's end switches to
    // multi-patch mode.
    MeasuringMode mode = MeasuringMode::Line;

    TopLevelWindow mainWindow;
    TopLevelWindow overlayWindow;  // the scope window, which holds the vectorscope

    ImageControl splashView;           // splash picture
    ImageControl sampleView;           // sample bar view
    ImageControl plotView;             // line plot
    ImageControl noiseView;            // noise view
    ImageControl hueStripView;         // hue strip
    ImageControl scaledHueStripView;   // hue strip beside the sample view
    ImageControl saturationStripView;  // saturation strip (no picture of its own)
    ImageControl zoneStripView;        // zone strip
    ImageControl scopeView;            // vectorscope
    ImageControl magnifierView;        // magnifier
    Control fitChart;

    Control magnifierPanel;  // magnifier and readouts
    Control xCoordinatesLabel, yCoordinatesLabel, segmentLabel, selectionLabel;
    Control readoutPanel;  // main readouts and buttons
    Control rgbReadoutLabel, colourReadoutLabel, helpLabel;
    Control averageAddButton, averageDeleteButton, logAppendButton, logSaveButton;
    Control luminanceBox, hueBox, fitCurveBox, rgbBox;
    Control noisePanel;  // noise readouts
    Control noiseAveragingBar, noiseScaleBar;
    Control noiseLuminanceLabel, noiseRedLabel, noiseGreenLabel, noiseBlueLabel, noiseCbLabel,
        noiseCrLabel, noiseSaturationLabel, noiseHueLabel;
    Control scopeRotationControl;
    Control foldedBar;

    bool samplingTimerOn = true;
    bool splashTimerOn = true;
    bool fadeTimerOn = false;

    // The overlay is open: from its opening until the user closes it, also while folding the
    // main window hides it (unfolding shows it again).
    bool overlayOpen = false;
    // The main window's size before it was folded, restored by unfolding.
    int unfoldedHeight = 0;
    int unfoldedWidth = 0;

    // scopeView and scopeRotationControl become children of the overlay once it is first opened.
    bool scopeInOverlay = false;
    // The overlay's placement rule: placed beside the main window at its first opening; from
    // then on (and after any move) it keeps the place it was left at.
    bool overlayPlacedOnOpen = true;

    // The monitors, kept current by the ui.
    Desktop desktop;

    // One-shot requests to the ui, cleared by it when served.
    bool focusMainRequested = false;
    bool showMainRequested = false;
};

inline bool lineMode(const WindowModel& w) {
    return w.mode == MeasuringMode::Line;
}

// The vectorscope picture is on the screen: its window is open (not closed, not folded away)
// and the picture lives in it. Passes copy the scope to its control only then.
inline bool scopeShown(const WindowModel& w) {
    return w.overlayWindow.visible && w.scopeView.visible;
}

}  // namespace hueloupe
