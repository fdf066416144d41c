// Cost of a screen-cast frame as the portal source receives it, against one memcpy of it.
//
// Per frame the PipeWire thread converts the stream's pixels into the capture layout, and the
// next capture places the new frame into the composed picture. Figures to compare at 1080p and
// 2160p: BGRx conversion (a row copy) and placement each about one memcpy; the byte-swapping
// layouts (RGBx, xRGB) a few times that; a whole frame (convert + place) about two.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/stream_frame.h"

namespace {

using hueloupe::ComposedPicture;
using hueloupe::StreamPixelFormat;

std::vector<std::uint8_t> streamFrame(int width, int height) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
    }
    return bytes;
}

void setBytes(benchmark::State& state, int width, int height) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4);
}

void BM_Memcpy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const auto frame = streamFrame(w, h);
    std::vector<std::uint8_t> out(frame.size());
    for (auto _ : state) {
        std::memcpy(out.data(), frame.data(), frame.size());
        benchmark::ClobberMemory();
    }
    setBytes(state, w, h);
}

void convert(benchmark::State& state, StreamPixelFormat format) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const auto frame = streamFrame(w, h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    for (auto _ : state) {
        hueloupe::convertStreamPixels(format, frame.data(), w * 4, w, h, out.data(), w);
        benchmark::ClobberMemory();
    }
    setBytes(state, w, h);
}

void BM_ConvertBGRx(benchmark::State& state) {
    convert(state, StreamPixelFormat::BGRx);
}
void BM_ConvertRGBx(benchmark::State& state) {
    convert(state, StreamPixelFormat::RGBx);
}
void BM_ConvertxRGB(benchmark::State& state) {
    convert(state, StreamPixelFormat::xRGB);
}

// The capture's share: the new frame into its place in the composed picture.
void BM_PlaceInPicture(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(w) * h, 0x00102030u);
    ComposedPicture picture;
    picture.setLayout({{0, 0, w, h}});
    for (auto _ : state) {
        picture.place(0, frame.data(), w, w, h);
        benchmark::ClobberMemory();
    }
    setBytes(state, w, h);
}

// Everything a received BGRx frame costs: conversion on the PipeWire thread, placement in the
// capture.
void BM_WholeFrameBGRx(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const auto frame = streamFrame(w, h);
    std::vector<std::uint32_t> converted(static_cast<std::size_t>(w) * h);
    ComposedPicture picture;
    picture.setLayout({{0, 0, w, h}});
    for (auto _ : state) {
        hueloupe::convertStreamPixels(StreamPixelFormat::BGRx, frame.data(), w * 4, w, h,
                                      converted.data(), w);
        picture.place(0, converted.data(), w, w, h);
        benchmark::ClobberMemory();
    }
    setBytes(state, w, h);
}

#define SCREEN_SIZES ->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)

BENCHMARK(BM_Memcpy) SCREEN_SIZES;
BENCHMARK(BM_ConvertBGRx) SCREEN_SIZES;
BENCHMARK(BM_ConvertRGBx) SCREEN_SIZES;
BENCHMARK(BM_ConvertxRGB) SCREEN_SIZES;
BENCHMARK(BM_PlaceInPicture) SCREEN_SIZES;
BENCHMARK(BM_WholeFrameBGRx) SCREEN_SIZES;

}  // namespace
