#include "core/colour/display_profile.h"

#include <fcntl.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hueloupe {

namespace {

// The models' white (the D65 white of the CIE conversions) with Y = 1.
const cmsCIEXYZ kD65{0.95047, 1.0, 1.08883};

std::string profileDescription(cmsHPROFILE profile) {
    char text[256] = {};
    const cmsUInt32Number n =
        cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    if (n <= 1) {
        return "unnamed profile";
    }
    return std::string(text);
}

// LittleCMS reports a damaged profile through its error handler; a handler of our own keeps it
// from printing, and the null result tells the caller.
void quietErrors(cmsContext, cmsUInt32Number, const char*) {}

// The profile connection space's D50 to the models' D65, scaled to Y = 100 for the white.
Xyz adapted(const cmsCIEXYZ& pcs) {
    cmsCIEXYZ d65{};
    cmsAdaptToIlluminant(&d65, cmsD50_XYZ(), &kD65, &pcs);
    return {100.0 * d65.X, 100.0 * d65.Y, 100.0 * d65.Z};
}

struct ProfileHandle {
    cmsHPROFILE profile;
    ~ProfileHandle() {
        if (profile != nullptr) {
            cmsCloseProfile(profile);
        }
    }
};

}  // namespace

std::shared_ptr<const DisplayProfile> DisplayProfile::fromBytes(
    const std::vector<std::uint8_t>& bytes, std::string& why) {
    cmsSetLogErrorHandler(quietErrors);
    // A header of 128 bytes and a tag count; the file signature "acsp" at offset 36.
    if (bytes.size() < 132 || bytes[36] != 'a' || bytes[37] != 'c' || bytes[38] != 's' ||
        bytes[39] != 'p') {
        why = "not an ICC profile (" + std::to_string(bytes.size()) + " bytes)";
        return nullptr;
    }
    // The header's size field: a profile cut short is refused, not read with zeros.
    const std::uint32_t declared = (std::uint32_t{bytes[0]} << 24) |
                                   (std::uint32_t{bytes[1]} << 16) |
                                   (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    if (declared > bytes.size()) {
        why = "the profile is cut short (" + std::to_string(bytes.size()) + " of " +
              std::to_string(declared) + " bytes)";
        return nullptr;
    }
    cmsHPROFILE profile =
        cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (profile == nullptr) {
        why = "not an ICC profile";
        return nullptr;
    }
    return build(profile, why);
}

std::shared_ptr<const DisplayProfile> DisplayProfile::fromFile(const std::string& path,
                                                               std::string& why) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes, why)) {
        return nullptr;
    }
    return fromBytes(bytes, why);
}

bool DisplayProfile::readFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                              std::string& why) {
    bytes.clear();
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer. The type is
    // asked of the opened file, so it cannot be swapped between the check and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        why = "cannot read " + path + ": " + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = path + " is not a regular file";
        ok = false;
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        why = path + " is too large for a display profile (" + std::to_string(info.st_size) +
              " bytes)";
        ok = false;
    }
    // Read to the end, but never past the limit: a file that grows meanwhile is refused.
    std::uint8_t chunk[65536];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            why = "cannot read " + path + ": " + std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
            why = path + " is too large for a display profile";
            ok = false;
        } else {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

std::shared_ptr<const DisplayProfile> DisplayProfile::build(void* opened, std::string& why) {
    const ProfileHandle profile{static_cast<cmsHPROFILE>(opened)};
    if (cmsGetColorSpace(profile.profile) != cmsSigRgbData) {
        why = "not an RGB profile";
        return nullptr;
    }
    const ProfileHandle xyz{cmsCreateXYZProfile()};
    if (xyz.profile == nullptr) {
        why = "no XYZ profile";
        return nullptr;
    }
    // Unoptimised: the transform evaluates the profile's own curves and matrices (or tables) in
    // floating point instead of a precalculated grid, for the accuracy the readouts show.
    cmsHTRANSFORM transform =
        cmsCreateTransform(profile.profile, TYPE_RGB_8, xyz.profile, TYPE_XYZ_DBL,
                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    if (transform == nullptr) {
        why = "no transform can be built from the profile";
        return nullptr;
    }
    std::shared_ptr<DisplayProfile> result(new DisplayProfile());
    result->transform_ = transform;
    result->description_ = profileDescription(profile.profile);
    if (cmsIsMatrixShaper(profile.profile)) {
        result->separateChannels();
    }
    return result;
}

void DisplayProfile::separateChannels() {
    const auto colourOf = [this](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const std::uint8_t rgb[3] = {r, g, b};
        cmsCIEXYZ pcs{};
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), rgb, &pcs, 1);
        return adapted(pcs);
    };
    black_ = colourOf(0, 0, 0);
    for (int v = 0; v < 256; ++v) {
        const auto level = static_cast<std::uint8_t>(v);
        const Xyz alone[3] = {colourOf(level, 0, 0), colourOf(0, level, 0), colourOf(0, 0, level)};
        for (std::size_t c = 0; c < 3; ++c) {
            const Xyz own = {alone[c].x - black_.x, alone[c].y - black_.y, alone[c].z - black_.z};
            channels_[c][static_cast<std::size_t>(v)] = own;
            linearChannels_[c][static_cast<std::size_t>(v)] = linearSrgbOf(own.x, own.y, own.z);
        }
    }
    linearBlack_ = linearSrgbOf(black_.x, black_.y, black_.z);
    separable_ = true;
}

DisplayProfile::~DisplayProfile() {
    if (transform_ != nullptr) {
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
    }
}

namespace {

std::uint32_t colourKey(int red, int green, int blue) {
    return 0x01000000u | (static_cast<std::uint32_t>(red & 255) << 16) |
           (static_cast<std::uint32_t>(green & 255) << 8) | static_cast<std::uint32_t>(blue & 255);
}

// A multiplicative hash spreads neighbouring colours over a table of 2^bits entries.
std::size_t slotOf(std::uint32_t key, int bits) {
    return static_cast<std::size_t>((key * 2654435761u) >> (32 - bits));
}

}  // namespace

Xyz DisplayProfile::shown(int red, int green, int blue) const {
    if (separable_) {
        const Xyz& r = channels_[0][static_cast<std::size_t>(red & 255)];
        const Xyz& g = channels_[1][static_cast<std::size_t>(green & 255)];
        const Xyz& b = channels_[2][static_cast<std::size_t>(blue & 255)];
        return {black_.x + r.x + g.x + b.x, black_.y + r.y + g.y + b.y, black_.z + r.z + g.z + b.z};
    }
    const std::uint32_t key = colourKey(red, green, blue);
    CacheEntry& entry = cache_[slotOf(key, 12)];
    if (entry.key != key) {
        const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(red),
                                     static_cast<std::uint8_t>(green),
                                     static_cast<std::uint8_t>(blue)};
        cmsCIEXYZ pcs{};
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), rgb, &pcs, 1);
        entry.key = key;
        entry.colour = adapted(pcs);
    }
    return entry.colour;
}

}  // namespace hueloupe
