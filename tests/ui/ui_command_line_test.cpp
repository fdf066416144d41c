// The command line: what each option sets, and the mistakes that stop the program.
#include "ui/command_line.h"

#include <gtest/gtest.h>

namespace hueloupe {
namespace {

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
    EXPECT_FALSE(cl->pointer);
    EXPECT_EQ(cl->passes, 3);
    EXPECT_FALSE(cl->help);
    EXPECT_EQ(cl->screenSource, QStringLiteral("auto"));
}

TEST(CommandLine, ScreenSourceTakesEachKind) {
    for (const char* kind : {"auto", "x11", "portal"}) {
        const auto cl = parse({"--screen-source", kind});
        ASSERT_TRUE(cl) << kind;
        EXPECT_EQ(cl->screenSource, QLatin1String(kind));
    }
    EXPECT_TRUE(usageText().contains(QStringLiteral("--screen-source")));
}

TEST(CommandLine, SnapshotRunWithEveryOption) {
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

struct BadLine {
    QStringList args;
    const char* mentions;
};

class CommandLineMistakes : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineMistakes, AreRefusedWithAReason) {
    QString error;
    EXPECT_FALSE(parse(GetParam().args, &error));
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().mentions))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineMistakes,
    ::testing::Values(BadLine{{"--pointer", "12"}, "--pointer"},
                      BadLine{{"--pointer", "a,b"}, "--pointer"},
                      BadLine{{"--snapshot", "d", "--passes", "-1"}, "--passes"},
                      BadLine{{"--snapshot", "d", "--passes", "many"}, "--passes"},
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

TEST(CommandLinePoints, ParsePointAcceptsOnlyTwoWholeNumbers) {
    EXPECT_EQ(parsePoint(QStringLiteral(" 7 , 8 ")), QPoint(7, 8));
    EXPECT_FALSE(parsePoint(QStringLiteral("7,8,9")));
    EXPECT_FALSE(parsePoint(QStringLiteral("7.5,8")));
    EXPECT_FALSE(parsePoint(QString()));
}

}  // namespace
}  // namespace hueloupe
