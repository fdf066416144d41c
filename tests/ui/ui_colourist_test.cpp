// What the windows add for colourists: the readouts' colour difference in their tooltip and in
// the scope window's title.
#include <gtest/gtest.h>

#include "core/colour/ciede2000.h"
#include "core/shell/mouse.h"
#include "core/text/number_text.h"
#include "ui_test_support.h"

namespace hueloupe {
namespace {

using test::UiFixture;

// Multi-patch mode with point 1 on the red square and point 2 on the green one of the
// synthetic screen, the scope window open.
struct TwoPoints : UiFixture {
    TwoPoints() {
        passSplash();
        for (const QPoint at : {QPoint(120, 120), QPoint(220, 120)}) {
            pointAt(at.x(), at.y());
            tick();
            test::typeKey(&w(), Qt::Key_Q, QStringLiteral("q"));
            tick();
        }
        onReadoutPress(L, MouseInput{.middle = true});  // opens the scope window
        w().sync();
        pointAt(400, 300);  // grey
    }
    void select(int point) {
        test::click(child("sampleView"), Qt::LeftButton, QPoint(point * 24 + 4, 100));
        tick();
    }
};

std::string deltaEText(Rgb8 reference, Rgb8 sample) {
    return "\u0394E00 " + fixedText(ciede2000(labOf(reference), labOf(sample)), 1);
}

TEST(ColourDifferenceShown, InTheReadoutsTooltipAndTheScopeTitle) {
    TwoPoints f;
    ASSERT_EQ(f.L.st.points.count, 2);
    f.select(2);
    ASSERT_EQ(f.L.st.points.selected, 2);
    const QString text = QString::fromStdString(deltaEText({255, 0, 0}, {0, 255, 0}));
    const QString tip = f.child("rgbReadoutLabel")->toolTip();
    EXPECT_EQ(tip, QStringLiteral("multi patch mode\nYCbCr / YCH, REC709\n") + text +
                       QStringLiteral(": point 2 against point 1"));
    EXPECT_EQ(f.scope().windowTitle(),
              QStringLiteral("hueLOUPE: multi patch mode / YCbCr / YCH, REC709  \u2014  ") + text);
    // The model's caption stays the design's own text.
    EXPECT_EQ(f.L.ui.overlayWindow.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");

    // Point 1 has no reference: neither place says anything.
    f.select(1);
    EXPECT_EQ(f.child("rgbReadoutLabel")->toolTip(),
              QStringLiteral("multi patch mode\nYCbCr / YCH, REC709"));
    EXPECT_EQ(f.scope().windowTitle(),
              QStringLiteral("hueLOUPE: multi patch mode / YCbCr / YCH, REC709"));
}

}  // namespace
}  // namespace hueloupe
