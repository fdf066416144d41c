// What the running program offers colourists, end to end on a real X server: the one-pixel
// patch on a checkerboard of single pixels, the readouts copied with Ctrl+C and read back from
// the clipboard, the colour difference in the scope window's title, the extended log parsed as
// CSV, the vectorscope's targets switched by a middle click, the line plot's level scale
// switched by Ctrl+L, and the colour model chosen at start; and the options that choose them
// in a headless snapshot run. The expected figures are worked out by hand from the conversion
// formulas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app_session.h"

extern char** environ;

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

const Rgb kBackground{90, 90, 90};
const ChartPatch kFirst{60, 60, 120, 120, {200, 100, 50}};
const ChartPatch kSecond{260, 60, 120, 120, {40, 170, 110}};
const ChartPatch kBlueish{460, 60, 120, 120, {60, 140, 200}};
// A checkerboard of single pixels: black where x + y is even, white where it is odd.
constexpr int kBoardLeft = 100;
constexpr int kBoardTop = 400;
constexpr int kBoardSize = 200;
const Pixel kBlackPixel{200, 500};
const Pixel kWhitePixel{201, 500};

QImage colouristChart() {
    QImage chart = flatChart(1280, 800, kBackground, {kFirst, kSecond, kBlueish});
    for (int y = kBoardTop; y < kBoardTop + kBoardSize; ++y) {
        for (int x = kBoardLeft; x < kBoardLeft + kBoardSize; ++x) {
            chart.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return chart;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// RFC 4180: records end with CR LF, fields are separated by commas and may be quoted (a quote
// inside a quoted field doubled). Returns nothing for text that breaks those rules: a bare CR
// or LF, a quote inside an unquoted field, text after a closing quote, a last record without
// its CR LF.
std::optional<std::vector<std::vector<std::string>>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    bool closed = false;  // a quoted field's closing quote was read
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
                closed = true;
            } else {
                field += c;
            }
            continue;
        }
        if (c == ',') {
            record.push_back(field);
            field.clear();
            closed = false;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') {
                return std::nullopt;
            }
            ++i;
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            closed = false;
        } else if (c == '\n' || closed) {
            return std::nullopt;
        } else if (c == '"') {
            if (!field.empty()) {
                return std::nullopt;
            }
            quoted = true;
        } else {
            field += c;
        }
    }
    if (quoted || !field.empty() || !record.empty()) {
        return std::nullopt;
    }
    return records;
}

class ColouristE2E : public AppSession {
protected:
    void SetUp() override {
        AppSession::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(startXvfb(1280, 800));
        ASSERT_TRUE(showChart(colouristChart()));
    }

    void start(const std::vector<std::string>& arguments = {}) {
        app_ = startApp({}, arguments);
        ASSERT_TRUE(app_.error().empty()) << app_.error();
        ASSERT_TRUE(waitForMultiPatchMode());
        ASSERT_TRUE(findMainWindow(&main_));
    }

    int panelTop() const { return main_.rect.y + main_.rect.height - kPanelHeight; }

    // The RGB readout once the pointer rests at `at`.
    testing::AssertionResult readsAt(Pixel at, const std::string& rgb) {
        if (auto moved = pointerTo(at); !moved) {
            return moved;
        }
        return waitForState([&](const AppState& s) { return s.label("rgbReadout") == rgb; },
                            "the readout " + rgb + " at the pointer");
    }

    // A middle click on the readouts opens the scope window.
    void openScope(XWindow* scope) {
        ASSERT_TRUE(clickAt({main_.rect.x + 20, panelTop() + 12}, 2));
        AppState state;
        ASSERT_TRUE(waitForState([](const AppState& s) { return s.windowVisible("scope"); },
                                 "the scope window open", &state));
        ASSERT_TRUE(findWindow(state.window("scope"), scope));
    }

    // Keys typed into the main window (it takes the keyboard focus first).
    testing::AssertionResult typeIntoMain(const std::string& keys) {
        const CommandResult focused = xdotool("windowfocus", "--sync", main_.id);
        if (!focused.ok()) {
            return testing::AssertionFailure() << "windowfocus failed: " << focused.output;
        }
        return pressKey(keys);
    }

    ChildProcess app_;
    XWindow main_;
};

const std::string kGrey127 = "R 127\nG 127\nB 127";
const std::string kBlack = "R 0\nG 0\nB 0";
const std::string kWhite = "R 255\nG 255\nB 255";

// The 2 x 2 patch averages a black and a white pair wherever it stands on the board; after one
// double click on the magnifier the patch is the pixel under the pointer.
TEST_F(ColouristE2E, DoubleClickOnTheMagnifierGivesTheOnePixelPatch) {
    start();
    ASSERT_TRUE(readsAt(kBlackPixel, kGrey127));
    ASSERT_TRUE(readsAt(kWhitePixel, kGrey127));
    // The magnifier at the left of its panel, which begins 201 pixels in.
    ASSERT_TRUE(clickAt({main_.rect.x + 240, panelTop() + 40}, 1, 2));
    ASSERT_TRUE(readsAt(kWhitePixel, kWhite));
    ASSERT_TRUE(readsAt(kBlackPixel, kBlack));
    EXPECT_TRUE(readsAt(Pixel{kBlackPixel.x, kBlackPixel.y + 1}, kWhite));
}

TEST_F(ColouristE2E, PatchSizeOneFromTheCommandLine) {
    start({"--patch-size", "1"});
    ASSERT_TRUE(readsAt(kBlackPixel, kBlack));
    ASSERT_TRUE(readsAt(kWhitePixel, kWhite));
}

// Point 1 on (200, 100, 50), the pointer on (60, 140, 200): Ctrl+C in the main window puts the
// pointer's readouts on the clipboard, with the difference from point 1 (CIEDE2000 45.79),
// which the scope window's title shows as well; in the scope window Ctrl+C copies the same.
TEST_F(ColouristE2E, CtrlCCopiesTheReadoutsWithTheirColourDifference) {
    if (!programAvailable("xclip")) {
        GTEST_SKIP() << "xclip is not installed (scripts/setup.sh installs it)";
    }
    start();
    ASSERT_TRUE(pick(kFirst.centre(), 1));
    ASSERT_TRUE(readsAt(kBlueish.centre(), "R 60\nG 140\nB 200"));
    const std::string expected =
        "60 140 200  #3C8CC8  Y49.9 Cb40.0 Cr-43.7 C38.2 H312.5  \u0394E00 45.8";
    const auto clipboardReads = [&](const std::string& text) {
        std::string last;
        const bool read = waitUntil(
            [&] {
                last = run({"xclip", "-o", "-selection", "clipboard"}).output;
                return last == text;
            },
            kWait);
        return read ? testing::AssertionSuccess()
                    : testing::AssertionFailure() << "the clipboard reads \"" << last << "\"";
    };
    ASSERT_TRUE(typeIntoMain("ctrl+c"));
    EXPECT_TRUE(clipboardReads(expected));
    EXPECT_EQ(readState()->numPoints(), 1);  // Ctrl+C places no point

    XWindow scope;
    openScope(&scope);
    ASSERT_TRUE(readsAt(kBlueish.centre(), "R 60\nG 140\nB 200"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return xdotool("getwindowname", scope.id).output ==
                   "hueLOUPE: multi patch mode / YCbCr / YCH, REC709  \u2014  \u0394E00 45.8\n";
        },
        kWait))
        << xdotool("getwindowname", scope.id).output;
    ASSERT_TRUE(run({"xclip", "-selection", "clipboard", "/dev/null"}).ok());  // empties it
    ASSERT_TRUE(xdotool("windowfocus", "--sync", scope.id).ok());
    ASSERT_TRUE(pressKey("ctrl+c"));
    EXPECT_TRUE(clipboardReads(expected));
}

// Two points, two rows: a CSV file of a header and two records of 19 fields each, the time
// stamp in ISO 8601, the colours, the model's values and the difference of point 2 from point
// 1 (point 1 has none); no default log beside it.
TEST_F(ColouristE2E, ExtendedLogIsCsv) {
    start({"--log-format", "extended"});
    ASSERT_TRUE(pick(kFirst.centre(), 1));
    ASSERT_TRUE(pick(kSecond.centre(), 2));
    const std::string path = tempPath("Data_MultPatchMode.csv");
    const Pixel add{main_.rect.x + 128 + 17, panelTop() + 49 + 12};
    for (const std::size_t records : {2u, 3u}) {
        ASSERT_TRUE(clickAt(add));
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto csv = parseCsv(fileText(path));
                return csv && csv->size() == records;
            },
            kWait))
            << fileText(path);
    }
    const auto csv = parseCsv(fileText(path));
    ASSERT_TRUE(csv) << fileText(path);
    const std::vector<std::string> header{"Time", "X1", "Y1",     "R1", "G1",    "B1", "Y1",
                                          "C1",   "H1", "dE00_1", "X2", "Y2",    "R2", "G2",
                                          "B2",   "Y2", "C2",     "H2", "dE00_2"};
    EXPECT_EQ((*csv)[0], header);
    const std::regex stamp(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2})");
    const Pixel p1 = kFirst.centre();
    const Pixel p2 = kSecond.centre();
    const std::vector<std::string> values{std::to_string(p1.x),
                                          std::to_string(p1.y),
                                          "200",
                                          "100",
                                          "50",
                                          "46.14",
                                          "41.97",
                                          "124.87",
                                          "",
                                          std::to_string(p2.x),
                                          std::to_string(p2.y),
                                          "40",
                                          "170",
                                          "110",
                                          "54.13",
                                          "42.17",
                                          "256.35",
                                          "53.98"};
    for (std::size_t r = 1; r < csv->size(); ++r) {
        const auto& record = (*csv)[r];
        ASSERT_EQ(record.size(), header.size()) << "record " << r;
        EXPECT_TRUE(std::regex_match(record[0], stamp)) << record[0];
        EXPECT_EQ(std::vector<std::string>(record.begin() + 1, record.end()), values)
            << "record " << r;
    }
    EXPECT_FALSE(std::filesystem::exists(tempPath("Data_MultPatchMode.txt")));
}

// The 75 % red box of the vectorscope, found on the screen where the bar's Rec. 709 chroma
// (Cb -22.347, Cr 97.601) and the box size (6 scope units) put it: absent at start, drawn after
// a middle click on the scope, gone after another.
TEST_F(ColouristE2E, MiddleClickOnTheScopeSwitchesItsTargets) {
    start();
    XWindow scope;
    openScope(&scope);
    const int h = scope.rect.height;
    const double k = 1.02 * h / 300.0;
    const Pixel centre{h / 2 + 26, h / 2};
    const Pixel box{centre.x + static_cast<int>(k * -22.347),
                    centre.y - static_cast<int>(k * 97.601)};
    const int half = std::max(2, static_cast<int>(6 * k));
    // The box's left edge, away from the red target line that runs through the box.
    const auto edge = [&](const QImage& shot, int dy) {
        return Rgb::of(shot.pixel(scope.rect.x + box.x - half, scope.rect.y + box.y + dy));
    };
    const auto grey = [](const Rgb& c) {
        return c.r == c.g && c.g == c.b && c.r >= 80 && c.r <= 110;
    };
    const auto boxShown = [&](const QImage& shot) {
        for (int dy = -half + 1; dy < half; ++dy) {
            if (!grey(edge(shot, dy))) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(pointerTo({1200, 20}));  // on the grey, clear of the windows
    QImage before;
    ASSERT_TRUE(settledScreenshot("before.png", &before));
    EXPECT_EQ(edge(before, 0), (Rgb{0, 0, 0}));

    const Pixel lowerRight{scope.rect.x + scope.rect.width - 60, scope.rect.y + h - 60};
    ASSERT_TRUE(clickAt(lowerRight, 2));
    ASSERT_TRUE(pointerTo({1200, 20}));
    QImage with;
    ASSERT_TRUE(settledScreenshot("with.png", &with, boxShown));
    EXPECT_TRUE(boxShown(with)) << "the box's edge shows " << edge(with, 0);

    ASSERT_TRUE(clickAt(lowerRight, 2));
    ASSERT_TRUE(pointerTo({1200, 20}));
    QImage after;
    ASSERT_TRUE(settledScreenshot("after.png", &after,
                                  [&](const QImage& shot) { return !boxShown(shot); }));
    EXPECT_EQ(edge(after, 0), (Rgb{0, 0, 0}));
}

// Line mode on a line from the first patch to the second: Ctrl+L puts the labels at the plot's
// left edge, "50%" in the line box just above the row of level 127.5, in the grid's grey; a
// second Ctrl+L takes them away.
TEST_F(ColouristE2E, CtrlLSwitchesTheLevelScaleOfTheLinePlot) {
    start();
    ASSERT_TRUE(clickAt({main_.rect.x + 100, main_.rect.y + 100}, 1, 2));  // the sample view
    ASSERT_TRUE(waitForState([](const AppState& s) { return s.mode() == "line"; }, "line mode"));
    ASSERT_TRUE(findMainWindow(&main_));
    ASSERT_TRUE(pick(kFirst.centre(), 1));
    ASSERT_TRUE(pick(kSecond.centre(), 2));
    const double scale = (main_.rect.height - kPanelHeight) / 280.0;
    const int top = static_cast<int>((258 - 127.5) * scale) - 10;
    // Grey ink of the label: some pixels of the line box with equal, dim components.
    const auto labelInk = [&](const QImage& shot) {
        int ink = 0;
        for (int y = top; y < top + 10; ++y) {
            for (int x = 2; x < 24; ++x) {
                const Rgb c = Rgb::of(shot.pixel(main_.rect.x + x, main_.rect.y + y));
                ink += c.r == c.g && c.g == c.b && c.r > 8 && c.r <= 64;
            }
        }
        return ink;
    };
    ASSERT_TRUE(pointerTo({1200, 20}));
    QImage without;
    ASSERT_TRUE(settledScreenshot("without.png", &without));
    EXPECT_EQ(labelInk(without), 0);

    ASSERT_TRUE(typeIntoMain("ctrl+l"));
    QImage with;
    ASSERT_TRUE(settledScreenshot("with.png", &with,
                                  [&](const QImage& shot) { return labelInk(shot) > 5; }));
    EXPECT_GT(labelInk(with), 5);

    ASSERT_TRUE(typeIntoMain("ctrl+l"));
    QImage again;
    ASSERT_TRUE(settledScreenshot("again.png", &again,
                                  [&](const QImage& shot) { return labelInk(shot) == 0; }));
    EXPECT_EQ(labelInk(again), 0);
}

// Started in L*S*h: the captions and the readouts name it from the first pass on.
TEST_F(ColouristE2E, ColourModelFromTheCommandLine) {
    start({"--colour-model", "lsh"});
    AppState state;
    ASSERT_TRUE(readsAt(kFirst.centre(), "R 200\nG 100\nB 50"));
    ASSERT_TRUE(waitForState([](const AppState&) { return true; }, "a state", &state));
    EXPECT_EQ(state.json.value("colourModel").toInt(), 2);
    EXPECT_EQ(state.text("mainCaption"),
              "hueLOUPE: multi patch mode / CIE-L*a*b* / L*S*H*, D65, 2deg");
    EXPECT_EQ(state.label("colourReadout").rfind("L: 54%\nS: 73%\nH: 51deg\n", 0), 0u)
        << state.label("colourReadout");
}

// --- headless snapshot runs ------------------------------------------------------------------

// The program without a display, measuring the checkerboard chart as a still picture.
class ColouristSnapshot : public testing::Test {
protected:
    void SetUp() override {
        char directory[] = "/tmp/hueloupe-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(directory), nullptr) << std::strerror(errno);
        dir_ = directory;
        ASSERT_TRUE(colouristChart().save(QString::fromStdString(path("chart.png")), "PNG"));
    }
    void TearDown() override {
        if (HasFailure()) {
            std::cerr << "kept the test's files in " << dir_ << "\n";
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A snapshot run into folder `name` with the options; its state file read back.
    QJsonObject snapshot(const std::string& name, const std::vector<std::string>& options) {
        std::vector<std::string> argv{HUELOUPE_BINARY,     "--screen-image", path("chart.png"),
                                      "--snapshot",        path(name),       "--dump-state",
                                      path(name + ".json")};
        argv.insert(argv.end(), options.begin(), options.end());
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            const std::string key = variable.substr(0, variable.find('='));
            if (key != "DISPLAY" && key != "WAYLAND_DISPLAY" && key != "QT_QPA_PLATFORM") {
                environment.push_back(variable);
            }
        }
        const CommandResult run = runCommand(argv, environment, 60s);
        EXPECT_TRUE(run.ok()) << run.output;
        return QJsonDocument::fromJson(QByteArray::fromStdString(fileText(path(name + ".json"))))
            .object();
    }
    QImage picture(const std::string& name, const char* which) const {
        return QImage(QString::fromStdString(path(name + "/" + which)))
            .convertToFormat(QImage::Format_RGB32);
    }

private:
    std::string dir_;
};

std::string rgbLabel(const QJsonObject& state) {
    return state.value("labels").toObject().value("rgbReadout").toString().toStdString();
}

TEST_F(ColouristSnapshot, PatchSizeAndColourModel) {
    const std::vector<std::string> onBlack{"--multi-patch", "--pointer", "200,500"};
    EXPECT_EQ(rgbLabel(snapshot("default", onBlack)), kGrey127);
    std::vector<std::string> onePixel = onBlack;
    onePixel.insert(onePixel.end(), {"--patch-size", "1"});
    EXPECT_EQ(rgbLabel(snapshot("one-pixel", onePixel)), kBlack);

    std::vector<std::string> lch = onBlack;
    lch.insert(lch.end(), {"--colour-model", "lch"});
    const QJsonObject state = snapshot("lch", lch);
    EXPECT_EQ(state.value("colourModel").toInt(), 1);
    EXPECT_EQ(state.value("mainCaption").toString().toStdString(),
              "hueLOUPE: multi patch mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg");
}

// The scope picture of a 365-pixel scope window: the 75 % red box's left edge at
// (208 + Trunc(1.241 * -22.347), 182 - Trunc(1.241 * 97.601)) - 7 is grey with the targets
// and black without; the line plot's "50%" label shows in main.png with the level scale.
TEST_F(ColouristSnapshot, ScopeTargetsAndLevelScale) {
    const std::vector<std::string> multi{"--multi-patch", "--pointer", "1200,20"};
    snapshot("plain", multi);
    std::vector<std::string> targets = multi;
    targets.insert(targets.end(), {"--scope-targets", "on"});
    snapshot("targets", targets);
    const QImage off = picture("plain", "scope.png");
    const QImage on = picture("targets", "scope.png");
    ASSERT_EQ(on.height(), 365);
    const double k = 1.02 * 365 / 300.0;
    const int x = 208 + static_cast<int>(k * -22.347) - std::max(2, static_cast<int>(6 * k));
    const int y = 182 - static_cast<int>(k * 97.601);
    EXPECT_EQ(Rgb::of(off.pixel(x, y)), (Rgb{0, 0, 0}));
    const Rgb edge = Rgb::of(on.pixel(x, y));
    EXPECT_TRUE(edge.r == edge.g && edge.g == edge.b && edge.r >= 80 && edge.r <= 110) << edge;

    const std::vector<std::string> line{"--pointer", "1200,20", "--line", "120,120,320,120"};
    snapshot("line", line);
    std::vector<std::string> labelled = line;
    labelled.insert(labelled.end(), {"--level-scale", "on"});
    snapshot("labelled", labelled);
    const QImage without = picture("line", "main.png");
    const QImage with = picture("labelled", "main.png");
    ASSERT_EQ(with.size(), without.size());
    const int top = static_cast<int>((258 - 127.5) * (with.height() - 84) / 280.0) - 10;
    int changed = 0;
    for (int row = 0; row < with.height(); ++row) {
        for (int column = 0; column < with.width(); ++column) {
            if (with.pixel(column, row) != without.pixel(column, row)) {
                ++changed;
                // Every change is label ink at the left edge, within some label's line box.
                EXPECT_LT(column, 30) << column << "," << row;
            }
        }
    }
    int ink = 0;
    for (int row = top; row < top + 10; ++row) {
        for (int column = 2; column < 24; ++column) {
            ink += with.pixel(column, row) != without.pixel(column, row);
        }
    }
    EXPECT_GT(ink, 5);
    EXPECT_GT(changed, ink);  // the other four labels
}

}  // namespace
}  // namespace hueloupe::e2e
