// The command line: what each option sets, and the mistakes that stop the program.
#include "ui/command_line.h"

#include <gtest/gtest.h>

namespace hueloupe {
namespace {

// The program name goes in front because the parser is given the whole argument list, as the
// program starts with it. args is a copy, so the caller's list stays as it was. Without an error
// pointer the reason lands in a local string and is dropped.
std::optional<CommandLine> parse(QStringList args, QString* error = nullptr) {
    QString ignored;
    args.prepend(QStringLiteral("hueloupe"));
    return parseCommandLine(args, error != nullptr ? error : &ignored);
}

TEST(CommandLine, NoOptionsMeansTheLiveScreen) {
    const auto cl = parse({});
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->screenImage.isEmpty());
    EXPECT_TRUE(cl->snapshotDir.isEmpty());
    // An optional, so a missing --pointer stays distinct from one given as 0,0.
    EXPECT_FALSE(cl->pointer);
    EXPECT_EQ(cl->passes, 3);
    EXPECT_FALSE(cl->help);
    EXPECT_EQ(cl->screenSource, QStringLiteral("auto"));
}

// The kinds are matched exactly and in lower case: X11 and wayland are refused in the table of
// mistakes below.
TEST(CommandLine, ScreenSourceTakesEachKind) {
    for (const char* kind : {"auto", "x11", "portal"}) {
        const auto cl = parse({"--screen-source", kind});
        ASSERT_TRUE(cl) << kind;
        EXPECT_EQ(cl->screenSource, QLatin1String(kind));
    }
    EXPECT_TRUE(usageText().contains(QStringLiteral("--screen-source")));
}

TEST(CommandLine, SnapshotRunWithEveryOption) {
    // The -3 after the comma is a negative coordinate, not an option. The list of points allows
    // spaces around its numbers and a semicolon after the last pair, so "10,20; 30 ,40;" gives two
    // points, not three.
    const auto cl = parse({"--screen-image", "s.png", "--pointer", "12,-3", "--snapshot", "out",
                           "--passes", "5", "--multi-patch", "--line", "1,2,3,4", "--points",
                           "10,20; 30 ,40;", "--dump-state", "state.json"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->screenImage, QStringLiteral("s.png"));
    EXPECT_EQ(cl->pointer, QPoint(12, -3));
    EXPECT_EQ(cl->snapshotDir, QStringLiteral("out"));
    EXPECT_EQ(cl->passes, 5);
    EXPECT_TRUE(cl->multiPatch);
    // The line's two ends come first, then the points.
    const std::vector<QPoint> picks{{1, 2}, {3, 4}, {10, 20}, {30, 40}};
    EXPECT_EQ(cl->picks, picks);
    EXPECT_EQ(cl->dumpState, QStringLiteral("state.json"));
}

// The range of --passes is inclusive at both ends, and the usage text gives it.
TEST(CommandLine, PassesTakeZeroToAMillion) {
    for (const int n : {0, 1, kMaxPasses}) {
        const auto cl = parse({"--snapshot", "out", "--passes", QString::number(n)});
        ASSERT_TRUE(cl) << n;
        EXPECT_EQ(cl->passes, n);
    }
    // Pinned as a plain number because the usage text and the error text both quote it: a new
    // kMaxPasses has to change here, in the next line and in the "0 to 1000000" rows below.
    EXPECT_EQ(kMaxPasses, 1000000);
    EXPECT_TRUE(usageText().contains(QStringLiteral("0 to 1000000")));
}

// --line without --multi-patch leaves the run in line mode, which the noise panel needs; both
// options together are refused, as the "line-mode" row below checks.
TEST(CommandLine, NoisePanelIsALineModeSnapshotOption) {
    const auto cl = parse({"--snapshot", "out", "--noise-panel", "--line", "1,2,3,4"});
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->noisePanel);
    EXPECT_FALSE(cl->multiPatch);
    EXPECT_FALSE(parse({"--snapshot", "out"})->noisePanel);
}

TEST(CommandLine, HelpIsRecognised) {
    for (const char* opt : {"--help", "-h"}) {
        const auto cl = parse({opt});
        ASSERT_TRUE(cl) << opt;
        EXPECT_TRUE(cl->help);
    }
    EXPECT_TRUE(usageText().contains(QStringLiteral("--snapshot")));
}

// version and help are separate flags: asking for one must not set the other, and a plain start
// sets neither.
TEST(CommandLine, VersionIsRecognised) {
    const auto cl = parse({"--version"});
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->version);
    EXPECT_FALSE(cl->help);
    EXPECT_FALSE(parse({})->version);
    EXPECT_TRUE(usageText().contains(QStringLiteral("--version")));
}

// One refused command line. args goes without the program name, which parse adds; mentions is a
// piece of text the error must contain, so the wording around it may change.
struct BadLine {
    QStringList args;
    const char* mentions;
};

// Carries nothing but the row. The four suites below share one test body, so a new group of
// mistakes needs rows under a new prefix and no new test.
class CommandLineMistakes : public ::testing::TestWithParam<BadLine> {};

// A refusal has two parts: no command line comes back, and the error names the culprit. An error
// left empty fails too.
TEST_P(CommandLineMistakes, AreRefusedWithAReason) {
    QString error;
    EXPECT_FALSE(parse(GetParam().args, &error));
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().mentions))) << error.toStdString();
}

// Rows that look alike cover different rules. 1000001 is one past the limit while 99999999999 does
// not fit a 32-bit int, yet both errors must give the range. One bad pair (1,2;3) refuses the
// whole list, and a lone semicolon is refused because it holds no point. --multi-patch,
// --noise-panel and --points are refused without --snapshot, and the error names the option they
// lack.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineMistakes,
    ::testing::Values(BadLine{{"--pointer", "12"}, "--pointer"},
                      BadLine{{"--pointer", "a,b"}, "--pointer"},
                      BadLine{{"--snapshot", "d", "--passes", "-1"}, "--passes"},
                      BadLine{{"--snapshot", "d", "--passes", "many"}, "--passes"},
                      BadLine{{"--snapshot", "d", "--passes", "1000001"}, "0 to 1000000"},
                      BadLine{{"--snapshot", "d", "--passes", "99999999999"}, "0 to 1000000"},
                      BadLine{{"--snapshot", "d", "--line", "1,2,3"}, "--line"},
                      BadLine{{"--snapshot", "d", "--points", "1,2;3"}, "--points"},
                      BadLine{{"--snapshot", "d", "--points", ";"}, "--points"},
                      BadLine{{"--multi-patch"}, "--snapshot"},
                      BadLine{{"--noise-panel"}, "--snapshot"},
                      BadLine{{"--snapshot", "d", "--multi-patch", "--noise-panel"}, "line-mode"},
                      BadLine{{"--points", "1,2"}, "--snapshot"},
                      BadLine{{"--screen-source", "wayland"}, "--screen-source"},
                      BadLine{{"--screen-source", "X11"}, "--screen-source"},
                      BadLine{{"--screen-source"}, "screen-source"},
                      BadLine{{"--frobnicate"}, "frobnicate"}, BadLine{{"stray"}, "stray"}));

// --version takes no value.
INSTANTIATE_TEST_SUITE_P(Version, CommandLineMistakes,
                         ::testing::Values(BadLine{{"--version=2"}, "version"}));

// The options of what a run starts with.
INSTANTIATE_TEST_SUITE_P(StartFlags, CommandLineMistakes,
                         ::testing::Values(BadLine{{"--patch-size", "3"}, "20, 10, 5, 2 or 1"},
                                           BadLine{{"--patch-size", "0"}, "--patch-size"},
                                           BadLine{{"--patch-size", "one"}, "--patch-size"},
                                           BadLine{{"--patch-size", "2.5"}, "--patch-size"},
                                           BadLine{{"--patch-size"}, "patch-size"},
                                           BadLine{{"--colour-model", "lab"}, "ych, lch or lsh"},
                                           BadLine{{"--colour-model", "LCH"}, "--colour-model"},
                                           BadLine{{"--colour-model", "1"}, "--colour-model"},
                                           BadLine{{"--log-format", "csv"}, "default or extended"},
                                           BadLine{{"--log-format"}, "log-format"},
                                           BadLine{{"--scope-targets", "yes"}, "on or off"},
                                           BadLine{{"--scope-targets", "ON"}, "--scope-targets"},
                                           BadLine{{"--level-scale", "1"},
                                                   "--level-scale wants on or off"}));

// Near misses of Qt's options are still unknown; a Qt option without its value is refused.
INSTANTIATE_TEST_SUITE_P(QtLookalikes, CommandLineMistakes,
                         ::testing::Values(BadLine{{"-platfrom", "xcb"}, "platfrom"},
                                           BadLine{{"-platform"}, "platform"},
                                           BadLine{{"-stylo", "Fusion"}, "stylo"}));

// Qt's standard options, with and without a value, in every spelling Qt reads, are accepted
// beside the program's own; QApplication takes them later.
TEST(CommandLine, QtStandardOptionsAreAccepted) {
    const QStringList cases[] = {
        {"-platform", "offscreen"},
        {"--platform", "xcb"},
        {"-display", ":3"},
        {"-style", "Fusion"},
        {"-style=Fusion"},
        {"--stylesheet", "look.qss"},
        {"-qwindowgeometry", "300x200+10+10"},
        {"-geometry", "300x200"},
        {"-reverse"},
        {"-session", "abc"},
        {"-platformtheme", "gtk3"},
        {"-qwindowtitle", "loupe"},
        {"-qwindowicon", "icon.png"},
        {"-widgetcount"},
        {"-name", "loupe"},
        {"-sync"},
        {"-qmljsdebugger=port:1234"},
    };
    for (const QStringList& qt : cases) {
        SCOPED_TRACE(qt.join(QLatin1Char(' ')).toStdString());
        QString error;
        EXPECT_TRUE(parse(qt, &error)) << error.toStdString();
        // The Qt option lands between the program's own: --snapshot d --multi-patch -platform
        // offscreen --screen-image s.png. If -platform did not take its value, offscreen would be
        // a stray word; if -reverse took one, it would swallow --screen-image and leave s.png
        // stray.
        QStringList mixed = qt;
        mixed << "--screen-image"
              << "s.png";
        // Prepending builds the front backwards: --snapshot, added last, comes first, and d
        // follows it as its value.
        mixed.prepend(QStringLiteral("--multi-patch"));
        mixed.prepend(QStringLiteral("d"));
        mixed.prepend(QStringLiteral("--snapshot"));
        const auto cl = parse(mixed, &error);
        ASSERT_TRUE(cl) << error.toStdString();
        EXPECT_EQ(cl->screenImage, QStringLiteral("s.png"));
        EXPECT_TRUE(cl->multiPatch);
    }
    // For these two, being accepted is not enough: their values must also come back in the result.
    const auto cl = parse({"-platform", "offscreen", "-display", ":7", "-reverse"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->qtPlatform, QStringLiteral("offscreen"));
    EXPECT_EQ(cl->qtDisplay, QStringLiteral(":7"));
    EXPECT_FALSE(usageText().contains(QStringLiteral("-platformpluginpath")));
}

TEST(CommandLine, HeadlessRunDropsOnlyThePlatformOption) {
    // Both spellings are here: -platform with its value in the next element, where two elements
    // must go, and --platform=wayland, where one must. Nine elements become six, in their old
    // order and with the program name still first.
    const QStringList args{"hueloupe", "-platform",  "xcb", "-style",
                           "Fusion",   "--snapshot", "d",   "--platform=wayland",
                           "-reverse"};
    EXPECT_EQ(withoutPlatformOption(args),
              (QStringList{"hueloupe", "-style", "Fusion", "--snapshot", "d", "-reverse"}));
}

TEST(CommandLinePoints, ParsePointAcceptsOnlyTwoWholeNumbers) {
    // Spaces around either number are dropped. A third number, a fraction or an empty text gives
    // no point at all, rather than one made from the part that could be read.
    EXPECT_EQ(parsePoint(QStringLiteral(" 7 , 8 ")), QPoint(7, 8));
    EXPECT_FALSE(parsePoint(QStringLiteral("7,8,9")));
    EXPECT_FALSE(parsePoint(QStringLiteral("7.5,8")));
    EXPECT_FALSE(parsePoint(QString()));
}

}  // namespace
}  // namespace hueloupe
