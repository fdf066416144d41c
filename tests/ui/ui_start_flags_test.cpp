// The command-line options of what a run starts with: each value they take, in a live run and a
// snapshot run alike, and the mistakes that stop the program.
#include <gtest/gtest.h>

#include "core/sampling/magnifier_view.h"
#include "ui/command_line.h"

namespace hueloupe {
namespace {

std::optional<CommandLine> parse(QStringList args, QString* error = nullptr) {
    QString ignored;
    args.prepend(QStringLiteral("hueloupe"));
    return parseCommandLine(args, error != nullptr ? error : &ignored);
}

TEST(StartFlags, AbsentMeansTheDefaults) {
    const auto cl = parse({});
    ASSERT_TRUE(cl);
    EXPECT_FALSE(cl->start.patchZoom);
    EXPECT_FALSE(cl->start.colourModel);
    EXPECT_EQ(cl->start.logFormat, LogFormat::Plain);
}

TEST(StartFlags, PatchSizeTakesEachSide) {
    struct Row {
        const char* side;
        int zoom;
    };
    for (const Row r : {Row{"20", 1}, Row{"10", 2}, Row{"5", 4}, Row{"2", 10},
                        Row{"1", kOnePixelZoom}, Row{" 1 ", kOnePixelZoom}}) {
        for (const bool snapshot : {false, true}) {
            QStringList args{"--patch-size", r.side};
            if (snapshot) {
                args << "--snapshot"
                     << "out"
                     << "--multi-patch";
            }
            const auto cl = parse(args);
            ASSERT_TRUE(cl) << r.side;
            EXPECT_EQ(cl->start.patchZoom, r.zoom) << r.side;
        }
    }
}

TEST(StartFlags, ColourModelTakesEachName) {
    for (const auto& [name, model] : {std::pair{"ych", ColourModel::Ych},
                                      {"lch", ColourModel::Lch},
                                      {"lsh", ColourModel::Lsh}}) {
        const auto live = parse({"--colour-model", name});
        ASSERT_TRUE(live) << name;
        EXPECT_EQ(live->start.colourModel, model);
        const auto headless = parse({"--snapshot", "out", "--colour-model", name});
        ASSERT_TRUE(headless) << name;
        EXPECT_EQ(headless->start.colourModel, model);
    }
}

TEST(StartFlags, LogFormatTakesEachName) {
    EXPECT_EQ(parse({})->start.logFormat, LogFormat::Plain);
    EXPECT_EQ(parse({"--log-format", "default"})->start.logFormat, LogFormat::Plain);
    EXPECT_EQ(parse({"--log-format", "extended"})->start.logFormat, LogFormat::Extended);
}

TEST(StartFlags, ScopeTargetsAndLevelScaleTakeOnAndOff) {
    EXPECT_FALSE(parse({})->start.scopeTargets);
    EXPECT_EQ(parse({"--scope-targets", "on"})->start.scopeTargets, true);
    EXPECT_EQ(parse({"--scope-targets", "off"})->start.scopeTargets, false);
    EXPECT_EQ(parse({"--snapshot", "out", "--scope-targets", "on"})->start.scopeTargets, true);
    EXPECT_FALSE(parse({})->start.levelScale);
    EXPECT_EQ(parse({"--level-scale", "on"})->start.levelScale, true);
    EXPECT_EQ(parse({"--snapshot", "out", "--level-scale", "off"})->start.levelScale, false);
    EXPECT_FALSE(parse({"--level-scale", "on"})->start.scopeTargets);
}

TEST(StartFlags, UsageNamesThem) {
    for (const char* option :
         {"--patch-size", "--colour-model", "--log-format", "--scope-targets", "--level-scale"}) {
        EXPECT_TRUE(usageText().contains(QLatin1String(option))) << option;
    }
    // The passes' range is still filled in beside them, and no placeholder is left.
    EXPECT_TRUE(usageText().contains(QStringLiteral("0 to 1000000")));
    EXPECT_FALSE(usageText().contains(QStringLiteral("%1")));
    EXPECT_FALSE(usageText().contains(QStringLiteral("%2")));
    EXPECT_TRUE(usageText().contains(QStringLiteral("75 % and 100 %")));
}

}  // namespace
}  // namespace hueloupe
