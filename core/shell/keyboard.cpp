// Keyboard commands. Every key path ends in KPress or Label1DblClick; the pick latch BOOLNEXT
// makes one press of the polled Q key (and a typed q followed by the poll of the same press)
// place a single point.
#include "core/shell/keyboard.h"

#include "core/loupe.h"
#include "core/shell/layout.h"

namespace hueloupe {

namespace {

// One patch column of the sample bar view, and the margin around the columns.
constexpr int kPatchColumnWidth = 24;
constexpr int kPatchMargin = 30;

bool isPickKey(const std::string& key) {
    return key == "q" || key == "yy" || key == "a";
}

// Step 3: store the pointer as the next point (the 52nd and later overwrite point 51).
void pick(Loupe& L) {
    auto& p = L.st.points;
    p.BOOLNEXT = false;
    if (p.NUMPOINTS <= kMaxPoints - 1) {
        ++p.NUMPOINTS;
    }
    p.ARRPX[p.NUMPOINTS] = L.st.sample.MOUSEPOSX;
    p.ARRPY[p.NUMPOINTS] = L.st.sample.MOUSEPOSY;
    showPickCount(L);
    auto& image2 = L.ui.Image2;
    image2.left = image2.left - 12 > 2 ? image2.left - 12 : 2;
}

// Step 4: make room for every patch column.
void widenForPoints(Loupe& L) {
    const int needed = L.st.points.NUMPOINTS * kPatchColumnWidth + kPatchMargin;
    if (L.ui.form1.width < needed) {
        setFormWidth(L.ui.form1, needed);
        L.ui.repaintMainRequested = true;
    }
}

}  // namespace

void showPickCount(Loupe& L) {
    const auto& p = L.st.points;
    L.ui.lbNum.caption = std::to_string(p.NUMSELECT) + " of " + std::to_string(p.NUMPOINTS);
}

void clearPickList(Loupe& L) {
    auto& p = L.st.points;
    p.BOOLNEXT = true;
    p.NUMPOINTS = 0;
    p.NUMSELECT = 0;
    showPickCount(L);
    L.st.log.BOOLWRITEHEAD = true;
    L.ui.Image2.left = 0;
    L.ui.btAppend.enabled = false;
}

void KPress(Loupe& L, const std::string& key) {
    auto& p = L.st.points;
    L.ui.focusMainRequested = true;
    const bool pickKey = isPickKey(key);
    // In line mode a third pick starts a new line; the latch stays armed for the pick below.
    if (pickKey && p.BOOLNEXT && lineMode(L.ui) && p.NUMPOINTS > 1) {
        clearPickList(L);
    }
    if (pickKey && p.BOOLNEXT) {
        pick(L);
    }
    widenForPoints(L);
    L.ui.btAppend.enabled = p.NUMPOINTS >= 1;
    // One point: the line runs from it to the live pointer; two or more: from point 1 to 2.
    p.NUMSELECT1 = 1;
    p.NUMSELECT2 = p.NUMPOINTS == 1 ? 0 : 2;
}

void Label1DblClick(Loupe& L) {
    if (lineMode(L.ui)) {
        L.st.line.BOOLPLOTPOINTS = !L.st.line.BOOLPLOTPOINTS;
    } else {
        clearPickList(L);
    }
}

void FormKeyPress(Loupe& L, const std::string& key) {
    KPress(L, key);
}

void FormKeyUp(Loupe& L) {
    L.st.points.BOOLNEXT = true;
}

void Form3KeyPress(Loupe& L, const std::string& key) {
    FormKeyPress(L, key);
    if (key == "a") {
        L.ui.showMainRequested = true;
    }
}

}  // namespace hueloupe
