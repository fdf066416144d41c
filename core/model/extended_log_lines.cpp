// The lines of the extended log format: comma-separated values after RFC 4180 (no field needs
// quoting: names and numbers only), each line ended by CR LF.
//
//   Time,X1,Y1,R1,G1,B1,L*1,C*1,h1,dE00_1,X2,...
//   2026-12-19T14:30:05+01:00,512,300,200,120,90,58.52,31.93,43.32,,700,...
//
// Per point: its position, its colour (the truncated mean R, G, B, as the readouts show it), the
// colour model's lightness, chroma (or saturation) and hue of that colour with two decimals, and
// its CIEDE2000 difference from its reference (core/model/colour_difference.h), empty when it
// has none.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/colour/model_channels.h"
#include "core/colour/model_names.h"
#include "core/model/colour_difference.h"
#include "core/model/measurement_log.h"
#include "core/text/number_text.h"

namespace hueloupe {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Two decimals; a value that rounds to zero is "0.00", never "-0.00".
std::string twoDecimals(double v) {
    const std::string text = fixedText(v, 2);
    return text == "-0.00" ? std::string("0.00") : text;
}

// 2026-12-19T14:30:05+01:00
std::string isoTime(const LocalTime& t) {
    const int offset = std::abs(t.utcOffsetMinutes);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.utcOffsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}

void field(std::string& line, const std::string& value) {
    line += ',';
    line += value;
}

int lastPoint(const LogInputs& in) {
    return std::min(in.points.count, kMaxPointIndex);
}

}  // namespace

std::string extendedLogHeaderLine(const LogInputs& in) {
    const ChannelSymbols& names = modelNames(in.colourModel).symbols;
    std::string line = "Time";
    for (int i = 1; i <= lastPoint(in); ++i) {
        const std::string n = integerText(i);
        using namespace std::string_view_literals;
        for (const std::string_view column : {"X"sv, "Y"sv, "R"sv, "G"sv, "B"sv, names.lightness,
                                              names.chroma, names.hue, "dE00_"sv}) {
            field(line, std::string(column) + n);
        }
    }
    return line + kLineEnd;
}

std::string extendedLogDataRow(const LogInputs& in, const LocalTime& written) {
    std::string line = isoTime(written);
    for (int i = 1; i <= lastPoint(in); ++i) {
        const Rgb8 c = patchColour(in.measurement.patches[i]);
        const ModelChannels channels = channelsOf(c, in.colourModel);
        field(line, integerText(in.points.x[i]));
        field(line, integerText(in.points.y[i]));
        field(line, integerText(c.r));
        field(line, integerText(c.g));
        field(line, integerText(c.b));
        field(line, twoDecimals(channels.lightness));
        field(line, twoDecimals(channels.saturation));
        field(line, twoDecimals(channels.hue));
        const auto difference =
            selectedDifference(in.measurement, in.averaging, i, in.points.count);
        field(line, difference ? twoDecimals(difference->deltaE) : std::string());
    }
    return line + kLineEnd;
}

}  // namespace hueloupe
