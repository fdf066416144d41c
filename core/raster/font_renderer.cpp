// FreeType and Fontconfig behind the drawing surface's text. C handles are held by unique_ptr
// with their library's release function.
#include "core/raster/font_renderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>

namespace hueloupe {

namespace {

// FT_Done_FreeType also discards the faces opened from the library, so each FtFacePtr has to go
// first. FontRenderer declares faces_ after library_, and reverse destruction gives that order.
struct FtLibraryDeleter {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FtFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct FcConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

using FtLibraryPtr = std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter>;
using FtFacePtr = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;
using FcConfigPtr = std::unique_ptr<FcConfig, FcConfigDeleter>;
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

// Limits that keep a run with unusual input from growing the caches without bound.
constexpr std::size_t kMaxFaces = 32;
constexpr std::size_t kMaxGlyphsPerFace = 4096;

constexpr std::uint32_t kReplacement = 0xFFFD;

// Copies FreeType's rendered bitmap (8-bit grey or 1-bit mono, either row order) into glyph.
void copyBitmap(const FT_Bitmap& bitmap, GlyphImage& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // A glyph without pixels, such as a space, ends with an empty coverage vector, which layout
    // takes as nothing to draw.
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    if (bitmap.buffer == nullptr) {
        return;
    }
    const int pitch = bitmap.pitch;
    // A negative pitch means the buffer starts with the bottom row. With pitch -4 and 3 rows the
    // top row is at buffer + 8, and adding the pitch then steps down to + 4 and + 0.
    const unsigned char* firstRow = pitch >= 0
                                        ? bitmap.buffer
                                        : bitmap.buffer - static_cast<std::ptrdiff_t>(pitch) *
                                                              (static_cast<int>(bitmap.rows) - 1);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = firstRow + static_cast<std::ptrdiff_t>(pitch) * y;
        std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono rows pack eight pixels to a byte, leftmost in the high bit: x = 10 reads
                // byte 1 with mask 0x20.
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            } else {
                out[x] = row[x];
            }
        }
    }
}

}  // namespace

struct FontRenderer::Library {
    FtLibraryPtr freetype;
    FcConfigPtr fontconfig;
};

// A face together with the one size set on it. An FT_Face carries its current size, so each full
// height opens its own and the cached glyphs all match it.
struct FontRenderer::SizedFace {
    FtFacePtr face;
    int baseline = 0;
    bool hasKerning = false;
    std::unordered_map<std::uint32_t, GlyphImage> glyphs;
};

// Failure of either library is kept as a null handle instead of thrown: sizedFace then returns
// null, or resolveLocked finds no file.
FontRenderer::FontRenderer() : library_(std::make_unique<Library>()) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) {
        library_->freetype.reset(lib);
    }
    library_->fontconfig.reset(FcInitLoadConfigAndFonts());
}

// Defined here because unique_ptr can only delete Library and SizedFace where both types are
// complete.
FontRenderer::~FontRenderer() = default;

FontRenderer& FontRenderer::shared() {
    static FontRenderer renderer;
    return renderer;
}

// Locks and delegates. Code that already holds mutex_ calls resolveLocked directly, since
// std::mutex cannot be locked twice by one thread.
std::optional<FontFile> FontRenderer::resolve(const std::string& family) {
    std::lock_guard lock(mutex_);
    return resolveLocked(family);
}

// Remembers the answer per family name, including "nothing found", so Fontconfig is searched once
// for each name.
std::optional<FontFile> FontRenderer::resolveLocked(const std::string& family) {
    if (const auto it = resolved_.find(family); it != resolved_.end()) {
        return it->second;
    }
    std::optional<FontFile> found;
    FcConfig* config = library_->fontconfig.get();
    FcPatternPtr pattern(FcPatternCreate());
    if (config != nullptr && pattern != nullptr) {
        if (!family.empty()) {
            FcPatternAddString(pattern.get(), FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(family.c_str()));
        }
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // Both substitutions have to run before FcFontMatch: they add the configured aliases and
        // the default values that the match compares.
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        const FcPatternPtr match(FcFontMatch(config, pattern.get(), &result));
        FcChar8* file = nullptr;
        if (match != nullptr &&
            FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch &&
            file != nullptr) {
            int index = 0;
            if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) {
                index = 0;
            }
            // file points into match, so the path is copied into a string before match is
            // released.
            found = FontFile{reinterpret_cast<const char*>(file), index};
        }
    }
    resolved_.emplace(family, found);
    return found;
}

// The result stays valid only until a later call empties faces_, so callers use it under the same
// lock and don't keep it.
FontRenderer::SizedFace* FontRenderer::sizedFace(const std::string& family, int fullHeight) {
    if (fullHeight < 1 || fullHeight > kMaxFullHeight || library_->freetype == nullptr) {
        return nullptr;
    }
    const std::optional<FontFile> file = resolveLocked(family);
    if (!file) {
        return nullptr;
    }
    // Keyed by file, not family, so two names that resolve to the same file share one face and its
    // glyphs.
    const auto key = std::make_tuple(file->path, file->index, fullHeight);
    if (const auto it = faces_.find(key); it != faces_.end()) {
        return it->second.get();
    }
    if (faces_.size() >= kMaxFaces) {
        faces_.clear();
    }
    // A face that fails to load or size is remembered as missing, so it is tried once.
    std::unique_ptr<SizedFace>& slot = faces_[key];
    FT_Face raw = nullptr;
    if (FT_New_Face(library_->freetype.get(), file->path.c_str(), file->index, &raw) != 0) {
        return nullptr;
    }
    auto sized = std::make_unique<SizedFace>();
    // Owned from here on, so the early returns below close the face.
    sized->face.reset(raw);
    if (!FT_IS_SCALABLE(raw)) {
        return nullptr;
    }
    double ascender = raw->ascender;
    double descender = raw->descender;
    if (ascender - descender <= 0.0) {
        // Fonts without line metrics: the common 80 / 20 split of the em.
        ascender = 0.8 * raw->units_per_EM;
        // The line box then equals the em: with 1000 units, 800 / -200 at full height 12 gives a
        // 12 px em and a baseline of 9.6, rounded to 10.
        descender = -0.2 * raw->units_per_EM;
    }
    const double lineUnits = ascender - descender;
    const double emPixels = fullHeight * static_cast<double>(raw->units_per_EM) / lineUnits;
    const auto em26_6 = static_cast<FT_F26Dot6>(std::nearbyint(emPixels * 64.0));
    // At 72 dpi a point is a pixel, so the size is passed in 1/64 pixel; width 0 means the same as
    // the height.
    if (em26_6 <= 0 || FT_Set_Char_Size(raw, 0, em26_6, 72, 72) != 0) {
        return nullptr;
    }
    sized->baseline = static_cast<int>(std::nearbyint(ascender * fullHeight / lineUnits));
    sized->hasKerning = FT_HAS_KERNING(raw);
    slot = std::move(sized);
    return slot.get();
}

// Returns a pointer into face.glyphs. Inserting leaves it valid, but the clear below does not, so
// layout finishes with each glyph before asking for the next.
const GlyphImage* FontRenderer::glyph(SizedFace& face, std::uint32_t index) {
    if (const auto it = face.glyphs.find(index); it != face.glyphs.end()) {
        return &it->second;
    }
    if (face.glyphs.size() >= kMaxGlyphsPerFace) {
        face.glyphs.clear();
    }
    FT_Face ft = face.face.get();
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return nullptr;
    }
    GlyphImage image;
    image.index = index;
    image.left = ft->glyph->bitmap_left;
    image.top = ft->glyph->bitmap_top;
    image.advance = ft->glyph->advance.x;
    // The next load overwrites the face's glyph slot, so the pixels are copied out.
    copyBitmap(ft->glyph->bitmap, image);
    return &face.glyphs.emplace(index, std::move(image)).first->second;
}

std::optional<int> FontRenderer::baseline(const std::string& family, int fullHeight) {
    std::lock_guard lock(mutex_);
    const SizedFace* face = sizedFace(family, fullHeight);
    if (face == nullptr) {
        return std::nullopt;
    }
    return face->baseline;
}

// sink runs while mutex_ is held, so it must not call back into this renderer. The GlyphImage it
// receives is the cache's own and should not be kept by reference.
bool FontRenderer::layout(const std::string& family, int fullHeight, std::string_view text,
                          const GlyphSink& sink) {
    std::lock_guard lock(mutex_);
    SizedFace* face = sizedFace(family, fullHeight);
    if (face == nullptr) {
        return false;
    }
    std::int64_t pen = 0;  // 1/64 pixel
    std::uint32_t previous = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::uint32_t cp = decodeUtf8(text, pos);
        // previous is left alone, so the glyphs on both sides of a control character still kern as
        // a pair.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            continue;
        }
        // Index 0 means the font lacks the character: the face's missing-glyph shape is drawn,
        // without kerning on either side.
        const std::uint32_t index = FT_Get_Char_Index(face->face.get(), cp);
        if (face->hasKerning && previous != 0 && index != 0) {
            FT_Vector delta{};
            if (FT_Get_Kerning(face->face.get(), previous, index, FT_KERNING_DEFAULT, &delta) ==
                0) {
                pen += delta.x;
            }
        }
        const GlyphImage* image = glyph(*face, index);
        if (image == nullptr) {
            previous = 0;
            continue;
        }
        // Only the drawing position is rounded; pen keeps its fraction, so errors don't add up
        // along the line. A pen of 687 (10.73 px) draws at 11.
        const auto penPixels =
            static_cast<std::int64_t>(std::nearbyint(static_cast<double>(pen) / 64.0));
        if (!image->coverage.empty()) {
            sink(*image, penPixels + image->left, face->baseline - image->top);
        }
        pen += image->advance;
        previous = index;
    }
    return true;
}

// pos must be below text.size(). Every path moves it forward, which is what ends layout's loop.
std::uint32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    int length = 0;
    std::uint32_t cp = 0;
    // The smallest value that needs this length; overlong forms fall below it, as C0 AF does by
    // decoding to 0x2F.
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07u;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Checked before any continuation byte is read. E2 82 at the end of the text gives two U+FFFD,
    // one per byte.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

}  // namespace hueloupe
