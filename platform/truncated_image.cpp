// The end of a PNG (the IEND chunk) and of a JPEG (EOI after the last scan), found by walking
// the file's chunks and segments.
#include "platform/truncated_image.h"

#include <cstddef>
#include <cstdint>

namespace hueloupe {

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

unsigned byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// Chunks are length (4 bytes), type (4), data (length), CRC (4); IEND is the last.
bool pngEndsEarly(std::string_view bytes) {
    std::size_t at = kPngSignature.size();
    for (;;) {
        if (bytes.size() - at < 12) {
            return true;
        }
        const std::uint64_t next = at + 12 + std::uint64_t{bigEndian32(bytes, at)};
        if (next > bytes.size()) {
            return true;
        }
        if (bytes.substr(at + 4, 4) == "IEND") {
            return false;
        }
        at = static_cast<std::size_t>(next);
    }
}

constexpr unsigned kMarker = 0xFF;
constexpr unsigned kEndOfImage = 0xD9;
constexpr unsigned kStartOfScan = 0xDA;

// Markers without a length: TEM, the restart markers RST0-RST7, and SOI.
bool standsAlone(unsigned marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// After a scan's header come its entropy-coded bytes, in which 0xFF is followed by 0x00 (a
// stuffed byte), a restart marker or more 0xFF (fill); any other marker ends the scan. Returns
// the position of that marker's 0xFF, or the size when the data run out first.
std::size_t endOfScan(std::string_view bytes, std::size_t at) {
    while (at < bytes.size()) {
        if (byteAt(bytes, at) != kMarker) {
            ++at;
            continue;
        }
        if (at + 1 >= bytes.size()) {
            return bytes.size();
        }
        const unsigned next = byteAt(bytes, at + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at += 2;
        } else if (next == kMarker) {
            ++at;
        } else {
            return at;
        }
    }
    return bytes.size();
}

// Segments after SOI: a marker (0xFF, any fill 0xFF, the code), then for most a two-byte length
// that counts itself; a progressive file has several scans with tables between them.
bool jpegEndsEarly(std::string_view bytes) {
    std::size_t at = 2;
    for (;;) {
        // Bytes where a marker belongs are skipped, as decoders do ("extraneous bytes").
        while (at < bytes.size() && byteAt(bytes, at) != kMarker) {
            ++at;
        }
        while (at + 1 < bytes.size() && byteAt(bytes, at + 1) == kMarker) {
            ++at;
        }
        if (at + 1 >= bytes.size()) {
            return true;
        }
        const unsigned marker = byteAt(bytes, at + 1);
        if (marker == kEndOfImage) {
            return false;
        }
        if (standsAlone(marker)) {
            at += 2;
            continue;
        }
        if (at + 4 > bytes.size()) {
            return true;
        }
        const std::size_t length = (byteAt(bytes, at + 2) << 8) | byteAt(bytes, at + 3);
        if (at + 2 + length > bytes.size()) {
            return true;
        }
        at += 2 + length;
        if (marker == kStartOfScan) {
            at = endOfScan(bytes, at);
        }
    }
}

}  // namespace

bool isTruncatedImage(std::string_view bytes) {
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) {
        return pngEndsEarly(bytes);
    }
    if (bytes.size() >= 2 && byteAt(bytes, 0) == kMarker && byteAt(bytes, 1) == 0xD8) {
        return jpegEndsEarly(bytes);
    }
    return false;
}

}  // namespace hueloupe
