// Cost of one colour conversion of an 8-bit sample in each of the three models, in the colour
// record and as the pure channelsOf, measured over a large fixed sample of colours so that
// branches and table look-ups see realistic inputs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/colour/color_space.h"
#include "core/colour/display_profile.h"
#include "core/colour/model_channels.h"
#include "core/model/display_values.h"

namespace {

struct Rgb {
    int r, g, b;
};

const std::vector<Rgb>& sampleColours() {
    static const std::vector<Rgb> colours = [] {
        std::mt19937 rng(20240611u);
        std::uniform_int_distribution<int> level(0, 255);
        std::vector<Rgb> v(1 << 16);
        for (Rgb& c : v) {
            c = {level(rng), level(rng), level(rng)};
        }
        return v;
    }();
    return colours;
}

template <void (hueloupe::ColourReading::*Convert)()>
void convertSample(benchmark::State& state) {
    const std::vector<Rgb>& colours = sampleColours();
    hueloupe::ColourReading cs;
    cs.reset();
    std::size_t i = 0;
    for (auto _ : state) {
        const Rgb& c = colours[i];
        i = (i + 1) & (colours.size() - 1);
        cs.red = c.r;
        cs.green = c.g;
        cs.blue = c.b;
        (cs.*Convert)();
        benchmark::DoNotOptimize(cs.channelLightness);
        benchmark::DoNotOptimize(cs.channelChroma);
        benchmark::DoNotOptimize(cs.channelHue);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RgbToYch(benchmark::State& state) {
    convertSample<&hueloupe::ColourReading::rgbToYch>(state);
}
void BM_RgbToLch(benchmark::State& state) {
    convertSample<&hueloupe::ColourReading::rgbToLch>(state);
}
void BM_RgbToLsh(benchmark::State& state) {
    convertSample<&hueloupe::ColourReading::rgbToLsh>(state);
}

BENCHMARK(BM_RgbToYch);
BENCHMARK(BM_RgbToLch);
BENCHMARK(BM_RgbToLsh);

// The same colours through the pure conversion of each model (channelsOf), beside the record's.
template <int Model>
void channelsOfSample(benchmark::State& state) {
    const std::vector<Rgb>& colours = sampleColours();
    std::size_t i = 0;
    for (auto _ : state) {
        const Rgb& c = colours[i];
        i = (i + 1) & (colours.size() - 1);
        const hueloupe::ModelChannels channels = hueloupe::channelsOf(
            hueloupe::Rgb8{c.r, c.g, c.b}, static_cast<hueloupe::ColourModel>(Model));
        benchmark::DoNotOptimize(channels.lightness);
        benchmark::DoNotOptimize(channels.chroma);
        benchmark::DoNotOptimize(channels.hue);
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_ChannelsOfYch(benchmark::State& state) {
    channelsOfSample<0>(state);
}
void BM_ChannelsOfLch(benchmark::State& state) {
    channelsOfSample<1>(state);
}
void BM_ChannelsOfLsh(benchmark::State& state) {
    channelsOfSample<2>(state);
}
BENCHMARK(BM_ChannelsOfYch);
BENCHMARK(BM_ChannelsOfLch);
BENCHMARK(BM_ChannelsOfLsh);

// One sample as the pass converts it (convertPixel), as the signal (Arg 0) or through an
// Adobe RGB monitor profile (Arg 1), in the Rec. 709 model and in CIE L*C*h.
template <int Model>
void convertThroughProfile(benchmark::State& state) {
    std::shared_ptr<const hueloupe::DisplayProfile> profile;
    if (state.range(0) == 1) {
        std::string why;
        profile =
            hueloupe::DisplayProfile::fromFile("/usr/share/color/icc/colord/AdobeRGB1998.icc", why);
        if (!profile) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    const std::vector<Rgb>& colours = sampleColours();
    hueloupe::ColourReading cs;
    cs.reset();
    std::size_t i = 0;
    for (auto _ : state) {
        const Rgb& c = colours[i];
        i = (i + 1) & (colours.size() - 1);
        cs.red = c.r;
        cs.green = c.g;
        cs.blue = c.b;
        hueloupe::convertPixel(cs, static_cast<hueloupe::ColourModel>(Model), profile.get());
        benchmark::DoNotOptimize(cs.channelLightness);
        benchmark::DoNotOptimize(cs.channelChroma);
        benchmark::DoNotOptimize(cs.channelHue);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_ConvertPixelYch(benchmark::State& state) {
    convertThroughProfile<0>(state);
}
void BM_ConvertPixelLch(benchmark::State& state) {
    convertThroughProfile<1>(state);
}
BENCHMARK(BM_ConvertPixelYch)->Arg(0)->Arg(1);
BENCHMARK(BM_ConvertPixelLch)->Arg(0)->Arg(1);

}  // namespace
