// Mirroring the model onto widgets: an auto-sized label always takes the size a QLabel of its
// font asks for, whether that size is laid out again or remembered from an earlier caption of
// its shape.
#include <QLabel>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "ui/caption_label.h"
#include "ui/control_mirror.h"

#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

// A QLabel set up like the window's labels.
void setUpLabel(QLabel& label, const QFont& font) {
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setContentsMargins(0, 0, 0, 0);
}

// A mirrored auto-sized label, and a twin QLabel given the same captions in the same order that
// answers the size hint itself: the size it asks for, with the same history.
struct MirroredLabel {
    explicit MirroredLabel(const QFont& font) {
        label->setFont(font);
        setUpLabel(twin, font);
        mirror.widget = label.get();
        mirror.model = &model;
        mirror.kind = ControlKind::Label;
        mirror.autoSize = true;
        mirror.rect = &MainWindowLayout::helpLabel;
    }
    // Shows the caption; its size and the one asked for.
    std::pair<QSize, QSize> show(const std::string& caption) {
        model.caption = caption;
        applyControl(mirror, layout);
        twin.setText(QString::fromStdString(caption));
        return {label->size(), twin.sizeHint()};
    }
    Control model;
    MainWindowLayout layout;
    std::unique_ptr<CaptionLabel> label = std::make_unique<CaptionLabel>();
    QLabel twin;
    ControlMirror mirror;
};

// Captions in the order shown (the first one met by a label that never had a text): shapes met
// again with other characters, trailing and leading spaces, empty lines, glyphs reaching past their
// advance, and characters outside printable ASCII (which another font may draw).
const char* const kCaptions[] = {
    "",
    "\n",
    "Y: 25%\nC: 32%\nH: 68deg\nCb: 19\nCr: 47",
    "Y: 99%\nC: 11%\nH: 01deg\nCb: -9\nCr: 00",
    "R 137\nG 40\nB 99",
    "R 7\nG 255\nB 1",
    "W MMM\nG 40\nB 99",
    "R 137   \nG 40\nB 99",
    "R 137\nG 40  \nB 99  ",
    "R 1\n  \nB 9 ",
    "   R 13\nG 4\nB 9",
    "R 137\n\nB 99",
    "R 137\nG 40\nB 99\n",
    "",
    " ",
    "x",
    "Y: 25%\nH: 68\xc2\xb0",
    "Y: 25%\nH: 68\xe2\x80\x94",
    "iiiii\nlllll",
    "WWWWW\n@@@@@",
    "Cb: -128\nCr: 127",
    "W\n@\nW@ W",
};

TEST(AutoSizedLabel, TakesTheSizeItsCaptionAsksForInEveryFont) {
    for (const QFont& font : {courierFont(14), courierFont(15), arialFont(12)}) {
        SCOPED_TRACE(font.toString().toStdString());
        MirroredLabel mirrored(font);
        // Twice through, so that the second round meets every shape again.
        for (int round = 0; round < 2; ++round) {
            for (const char* caption : kCaptions) {
                SCOPED_TRACE(caption);
                const auto [shown, asked] = mirrored.show(caption);
                EXPECT_EQ(shown, asked);
            }
        }
    }
}

// Captions of random printable ASCII lines (spaces more frequent, so that runs of them fall at
// the start, inside and at the end of lines), seeded so that a failure repeats.
TEST(AutoSizedLabel, TakesTheSizeOfRandomCaptions) {
    std::mt19937 random(20261214);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (const QFont& font : {courierFont(14), arialFont(12)}) {
        SCOPED_TRACE(font.toString().toStdString());
        MirroredLabel mirrored(font);
        for (int i = 0; i < 300; ++i) {
            std::string caption;
            const int lines = 1 + below(6);
            for (int line = 0; line < lines; ++line) {
                if (line > 0) {
                    caption += '\n';
                }
                const int length = below(12);
                for (int c = 0; c < length; ++c) {
                    caption += below(4) == 0 ? ' ' : static_cast<char>(0x21 + below(0x7E - 0x20));
                }
            }
            SCOPED_TRACE(caption);
            const auto [shown, asked] = mirrored.show(caption);
            EXPECT_EQ(shown, asked);
        }
    }
}

}  // namespace
}  // namespace hueloupe
