// Mirrors one control of the window model onto its Qt widget. Only properties that differ
// from what the widget shows are set, so mirroring every control ten times a second stays
// cheap and never echoes a change back as a user action.
#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>
#include <string>

#include "core/layout/main_window_layout.h"
#include "core/model/window_model.h"

class QWidget;

namespace hueloupe {

enum class ControlKind { Plain, Label, Button, CheckBox, TrackBar, UpDown, Image };

struct ControlMirror {
    QWidget* widget = nullptr;
    const Control* model = nullptr;
    // Where the layout puts it.
    ControlRect MainWindowLayout::*rect = nullptr;
    ControlKind kind = ControlKind::Plain;
    // Labels size themselves to their text (width and height follow the caption).
    bool autoSize = false;

    // What the widget shows now, to skip unchanged properties.
    std::string shownCaption;
    bool captionShown = false;
    std::uint32_t shownFontColor = 0xFFFFFFFFu;
};

// Applies the control's rectangle in the layout, its visibility, enabled state and the kind's
// own properties.
void applyControl(ControlMirror& mirror, const MainWindowLayout& layout);

// A toolkit colour 0x00BBGGRR as a QColor.
QColor toQColor(std::uint32_t bgr);

// Fonts of the controls: "Courier" (fixed pitch), "Arial", "Arial Narrow", by pixel height.
QFont courierFont(int pixelSize);
QFont arialFont(int pixelSize);
QFont arialNarrowFont(int pixelSize);

}  // namespace hueloupe
