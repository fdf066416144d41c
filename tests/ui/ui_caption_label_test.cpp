// The window's labels: drawn exactly as a QLabel of the same font and colours draws its text,
// and repainting, when the text changes, at least every pixel the change touches.
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <random>
#include <string>
#include <vector>

#include "ui/caption_label.h"
#include "ui/control_mirror.h"

#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

const QSize kBox(240, 130);

void setUp(QWidget& label, const QFont& font, bool enabled) {
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(255, 128, 0));
    label.setPalette(palette);
    label.setEnabled(enabled);
    label.setFixedSize(kBox);
}

// The label painted over a dark panel colour, as in the window.
QImage picture(QWidget& label) {
    QImage image(kBox, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(16, 16, 16));
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

std::vector<QFont> windowFonts() {
    QFont help = arialNarrowFont(15);
    help.setUnderline(true);
    return {courierFont(14), courierFont(15), arialFont(12), help};
}

const char* const kCaptions[] = {
    "Y: 25%\nC: 32%\nH: 68deg\nCb: 19\nCr: 47",
    "R 137\nG 40\nB 99",
    "R 137   \nG 40\n\nB 99\n",
    "   leading\n\ttab\nA&B <b>not bold</b>",
    "Help",
    "Help me",
    "gjpqy|_@ WMW\n'\"`^~",
    "",
    "H: 68\xc2\xb0\nCr: 47",
    "1 of 2",
};

TEST(CaptionLabel, DrawsItsTextAsAQLabelDoes) {
    for (const QFont& font : windowFonts()) {
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(font.toString().toStdString() + (enabled ? " enabled" : " disabled"));
            QLabel reference;
            reference.setTextFormat(Qt::PlainText);
            reference.setAlignment(Qt::AlignLeft | Qt::AlignTop);
            reference.setContentsMargins(0, 0, 0, 0);
            setUp(reference, font, enabled);
            CaptionLabel label;
            setUp(label, font, enabled);
            for (const char* caption : kCaptions) {
                SCOPED_TRACE(caption);
                reference.setText(QString::fromUtf8(caption));
                label.setText(QString::fromUtf8(caption));
                EXPECT_EQ(label.text(), reference.text());
                EXPECT_TRUE(picture(label) == picture(reference));
            }
        }
    }
}

// Every pixel that differs between the pictures before and after a change lies in the area the
// change repaints.
void expectChangeCovered(CaptionLabel& label, const QString& from, const QString& to) {
    label.setText(from);
    const QImage before = picture(label);
    label.setText(to);
    const QImage after = picture(label);
    const QRegion area = label.changedArea(from, to);
    for (int y = 0; y < kBox.height(); ++y) {
        for (int x = 0; x < kBox.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y) && !area.contains(QPoint(x, y))) {
                ADD_FAILURE() << "pixel (" << x << ", " << y
                              << ") changed outside the area, from \"" << from.toStdString()
                              << "\" to \"" << to.toStdString() << '"';
                return;
            }
        }
    }
}

TEST(CaptionLabel, RepaintsEveryPixelAChangeTouches) {
    std::mt19937 random(20261215);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Lines of the readouts' shapes with some characters changed, and now and then another line
    // count, a glyph reaching below the baseline or above the capitals, or another character set.
    const std::string alphabet = "0123456789%: -RGBYCHbrdegjpqy@|_'^~WMiI";
    auto randomCaption = [&] {
        std::string caption;
        const int lines = 1 + below(5);
        for (int line = 0; line < lines; ++line) {
            if (line > 0) {
                caption += '\n';
            }
            const int length = below(11);
            for (int c = 0; c < length; ++c) {
                caption +=
                    alphabet[static_cast<std::size_t>(below(static_cast<int>(alphabet.size())))];
            }
        }
        if (below(40) == 0) {
            caption += "\xc2\xb0";
        }
        return QString::fromUtf8(caption);
    };
    for (const QFont& font : windowFonts()) {
        SCOPED_TRACE(font.toString().toStdString());
        CaptionLabel label;
        setUp(label, font, true);
        QString previous = randomCaption();
        for (int i = 0; i < 150; ++i) {
            // Mostly one line changed, as the readouts change: a few of its characters changed,
            // put in or taken out, or the whole line.
            QString next = previous;
            const int kind = below(6);
            if (kind != 0 && !previous.isEmpty()) {
                QStringList lines = previous.split(u'\n');
                const auto which = static_cast<qsizetype>(below(static_cast<int>(lines.size())));
                QString& line = lines[which];
                const QChar other = QChar(
                    alphabet[static_cast<std::size_t>(below(static_cast<int>(alphabet.size())))]);
                const auto at = static_cast<qsizetype>(below(static_cast<int>(line.size()) + 1));
                if (kind == 1 || line.isEmpty()) {
                    line.insert(at, other);
                } else if (kind == 2) {
                    line.remove(std::min(at, line.size() - 1), 1);
                } else if (kind <= 4) {
                    for (int n = 1 + below(2); n > 0; --n) {
                        line[below(static_cast<int>(line.size()))] = other;
                    }
                } else {
                    line = randomCaption().split(u'\n').first();
                }
                next = lines.join(u'\n');
            } else {
                next = randomCaption();
            }
            expectChangeCovered(label, previous, next);
            previous = next;
        }
    }
}

// A change of one readout line repaints that line and nothing of the others: in the window the
// lines' boxes overlap the check boxes and buttons beside and below them.
TEST(CaptionLabel, AChangedLineRepaintsThatLineAlone) {
    CaptionLabel label;
    setUp(label, courierFont(14), true);
    const QString before = QStringLiteral("Y: 25%\nC: 32%\nH: 68deg\nCb: 19\nCr: 47");
    const QString after = QStringLiteral("Y: 25%\nC: 32%\nH: 268deg\nCb: 19\nCr: 47");
    const QRect area = label.changedArea(before, after).boundingRect();
    ASSERT_FALSE(area.isEmpty());
    // The third line's band of the 16-pixel lines, and as wide as its text.
    EXPECT_GE(area.top(), 32 - 1);
    EXPECT_LE(area.bottom(), 48);
    EXPECT_LE(area.right(),
              QFontMetrics(courierFont(14)).horizontalAdvance(QStringLiteral("H: 268deg")) + 1);
    EXPECT_TRUE(label.changedArea(before, before).isEmpty());

    // In the fixed-pitch font, a changed number of as many digits repaints its columns alone:
    // not the unit after it, which reaches the check boxes beside the readout.
    const QString later = QStringLiteral("Y: 25%\nC: 32%\nH: 272deg\nCb: 19\nCr: 47");
    const QRect digits = label.changedArea(after, later).boundingRect();
    ASSERT_FALSE(digits.isEmpty());
    const QFontMetricsF metrics(courierFont(14));
    EXPECT_GE(digits.left(), metrics.horizontalAdvance(QStringLiteral("H: 2")) - 3);
    EXPECT_LE(digits.right(), metrics.horizontalAdvance(QStringLiteral("H: 272")) + 3);
}

// On screen: after each new text (the label resized to it, as the window does) the window shows
// what painting it afresh shows, though only the changed parts were repainted.
TEST(CaptionLabel, TheWindowShowsWhatAFreshPaintShows) {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(16, 16, 16));
    window.setPalette(dark);
    window.resize(kBox);
    auto* label = new CaptionLabel(&window);
    label->setFont(courierFont(14));
    QPalette orange = label->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 128, 0));
    label->setPalette(orange);
    label->move(4, 5);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isVisible(); }, 2000));
    const char* const captions[] = {
        "Y: 25%\nC: 32%\nH: 68deg\nCb: 19\nCr: 47",
        "Y: 25%\nC: 32%\nH: 268deg\nCb: 19\nCr: 47",
        "Y: 5%\nC: 132%\nH: 8deg\nCb: -119\nCr: 47",
        "Y: 5%\nC: 1%\nH: 8deg",
        "Y: 5%\nC: 1%\nH: 8deg\nCb: 1\nCr: 2\nxyz",
        "",
        "R 137\nG 40\nB 99",
        "R 13\nG 40\nB 99",
    };
    for (const char* caption : captions) {
        SCOPED_TRACE(caption);
        label->setText(QString::fromUtf8(caption));
        label->resize(label->sizeHint());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
        const QImage shown = window.screen()
                                 ->grabWindow(window.winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), fresh.size());
        EXPECT_TRUE(shown == fresh);
    }
}

TEST(CaptionLabel, TheRgbReadoutsLastLineStaysClearOfTheLogButtons) {
    test::UiFixture f;
    auto* readout = f.child<CaptionLabel>("rgbReadoutLabel");
    auto* logButton = f.child<QPushButton>("logAppendButton");
    ASSERT_NE(readout, nullptr);
    ASSERT_NE(logButton, nullptr);
    // Sized for its text as the window sizes it.
    const QString before = QStringLiteral("R 137\nG 40\nB 99");
    readout->setText(before);
    readout->resize(readout->sizeHint());
    const QRegion area = readout->changedArea(before, QStringLiteral("R 137\nG 40\nB 255"));
    ASSERT_FALSE(area.isEmpty());
    const QRect ink = area.boundingRect().translated(readout->pos());
    EXPECT_FALSE(ink.intersects(logButton->geometry()))
        << "repainted rows " << ink.top() << ".." << ink.bottom() << ", button from row "
        << logButton->y();
}

}  // namespace
}  // namespace hueloupe
