#include "core/colour/display_profile.h"

#include <lcms2.h>

#include <fstream>
#include <iterator>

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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return fromBytes(bytes, why);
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
    return result;
}

DisplayProfile::~DisplayProfile() {
    if (transform_ != nullptr) {
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
    }
}

namespace {

// The profile connection space's D50 to the models' D65, scaled to Y = 100 for the white.
Xyz adapted(const cmsCIEXYZ& pcs) {
    cmsCIEXYZ d65{};
    cmsAdaptToIlluminant(&d65, cmsD50_XYZ(), &kD65, &pcs);
    return {100.0 * d65.X, 100.0 * d65.Y, 100.0 * d65.Z};
}

}  // namespace

Xyz DisplayProfile::shown(int red, int green, int blue) const {
    const std::uint32_t key = 0x01000000u | (static_cast<std::uint32_t>(red & 255) << 16) |
                              (static_cast<std::uint32_t>(green & 255) << 8) |
                              static_cast<std::uint32_t>(blue & 255);
    // A multiplicative hash spreads neighbouring colours over the table.
    CacheEntry& entry = cache_[((key * 2654435761u) >> 20) % kCacheSize];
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
