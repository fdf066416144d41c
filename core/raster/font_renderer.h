// Text for the drawing surface: font files found through Fontconfig, glyphs rendered by
// FreeType as 8-bit coverage and cached per (font file, full height).
//
// Full height is the height of the font's line box: ascender - descender of the face's design
// metrics (for TrueType the hhea values), scaled so that it equals the requested pixels. The
// em size follows from it: em = fullHeight * unitsPerEm / (ascender - descender), set in 1/64
// pixel. The baseline lies Round(ascender * fullHeight / (ascender - descender)) pixels below
// the top of the line box. For Liberation Sans (2048 units, 1854 / -434) at full height 12 the
// em is 10.74 px and the baseline 10 px down.
//
// One process-wide renderer serves every bitmap (bitmaps are short-lived, glyphs are not); its
// calls are serialised by a mutex. Nothing here ever throws for a missing font or glyph: text
// that cannot be rendered is simply not drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace hueloupe {

// A font file (and face index inside it) that Fontconfig picked for a family name.
struct FontFile {
    std::string path;
    int index = 0;

    friend bool operator==(const FontFile&, const FontFile&) = default;
};

// One rendered glyph: coverage 0..255, row by row, placed relative to the pen on the baseline.
struct GlyphImage {
    int left = 0;  // pixels from the pen position to the first column
    int top = 0;   // pixels from the baseline up to the first row
    int width = 0;
    int height = 0;
    std::int64_t advance = 0;  // pen advance in 1/64 pixel
    std::uint32_t index = 0;   // glyph index in the face (for kerning)
    std::vector<std::uint8_t> coverage;
};

// A glyph as laid out in a line box: (x, y) is the top-left of its coverage image relative to
// the top-left corner of the line box.
using GlyphSink = std::function<void(const GlyphImage& glyph, std::int64_t x, std::int64_t y)>;

class FontRenderer {
public:
    FontRenderer();
    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    // The renderer every bitmap draws its text with.
    static FontRenderer& shared();

    // The font file Fontconfig matches best for the family name ("Arial" gives Liberation Sans
    // on a system with fonts-liberation), or nothing when no font is available at all.
    std::optional<FontFile> resolve(const std::string& family);

    // The baseline's distance below the top of the line box, or nothing without a font.
    std::optional<int> baseline(const std::string& family, int fullHeight);

    // Lays out UTF-8 text on one line and hands each glyph with ink to sink, left to right.
    // Control characters are skipped; invalid UTF-8 bytes show as
    // U+FFFD. Returns false when the family has no usable font or fullHeight is out of range
    // (1..kMaxFullHeight).
    bool layout(const std::string& family, int fullHeight, std::string_view text,
                const GlyphSink& sink);

    static constexpr int kMaxFullHeight = 2048;

private:
    struct Library;
    struct SizedFace;

    // The callers hold mutex_.
    std::optional<FontFile> resolveLocked(const std::string& family);
    SizedFace* sizedFace(const std::string& family, int fullHeight);
    const GlyphImage* glyph(SizedFace& face, std::uint32_t index);

    std::mutex mutex_;
    std::unique_ptr<Library> library_;
    std::unordered_map<std::string, std::optional<FontFile>> resolved_;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<SizedFace>> faces_;
};

// Decodes one UTF-8 code point starting at text[pos] and advances pos past it. Malformed or
// truncated sequences yield U+FFFD and consume one byte.
std::uint32_t decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace hueloupe
