// The colour a monitor shows for a pixel value: its display profile (an ICC profile) read and
// applied by LittleCMS, with the relative colorimetric intent, to CIE XYZ, then adapted from
// the profile connection space's D50 white to the models' D65 (Bradford), so the monitor's
// white reads Y = 100 at the D65 white point (L* 100, a* = b* = 0).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/color_space.h"
#include "core/colour/xyz.h"

namespace hueloupe {

class DisplayProfile {
public:
    // Reads an RGB display profile. Returns null and says why when the bytes are no profile,
    // the profile is cut short, is not RGB (grey, CMYK), or no transform can be built from it.
    static std::shared_ptr<const DisplayProfile> fromBytes(const std::vector<std::uint8_t>& bytes,
                                                           std::string& why);
    static std::shared_ptr<const DisplayProfile> fromFile(const std::string& path,
                                                          std::string& why);
    // The bytes of a profile file: only a regular file (never a device or a pipe that would
    // block or never end) of at most kMaxFileBytes. Returns false and says why otherwise.
    static bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                         std::string& why);
    // Far more than any display profile (calibration tables included).
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} * 1024 * 1024;
    ~DisplayProfile();
    DisplayProfile(const DisplayProfile&) = delete;
    DisplayProfile& operator=(const DisplayProfile&) = delete;

    // The profile's description tag (its file name or "unnamed profile" when it has none).
    const std::string& description() const { return description_; }

    // The colour shown for one 8-bit pixel value. For a profile of tables (not matrix-shaper)
    // recently asked colours are kept: a patch or a line repeats its colours, and each is then
    // transformed once.
    Xyz shown(int red, int green, int blue) const;
    // The same colour as linear sRGB (1 for the white), as the Rec. 709 reading takes it: for a
    // matrix-shaper profile three look-ups in tables that hold each channel's colour already
    // taken through the XYZ-to-sRGB matrix (the matrix is linear, so the sum is the same colour
    // up to rounding).
    LinearRgb shownLinearSrgb(int red, int green, int blue) const {
        if (!separable_) {
            const Xyz c = shown(red, green, blue);
            return linearSrgbOf(c.x, c.y, c.z);
        }
        const LinearRgb& r = linearChannels_[0][static_cast<std::size_t>(red & 255)];
        const LinearRgb& g = linearChannels_[1][static_cast<std::size_t>(green & 255)];
        const LinearRgb& b = linearChannels_[2][static_cast<std::size_t>(blue & 255)];
        return {linearBlack_.red + r.red + g.red + b.red,
                linearBlack_.green + r.green + g.green + b.green,
                linearBlack_.blue + r.blue + g.blue + b.blue};
    }

private:
    DisplayProfile() = default;
    static std::shared_ptr<const DisplayProfile> build(void* profile, std::string& why);
    void separateChannels();

    void* transform_ = nullptr;  // cmsHTRANSFORM; LittleCMS's types stay in the .cpp
    std::string description_;

    // A matrix-shaper profile's colour is linear in its three shaped channels: LittleCMS's
    // colour of each channel's 256 values alone (less black) and of black add up to the colour
    // of any pixel, so three look-ups stand for one transform.
    bool separable_ = false;
    Xyz black_;
    std::array<std::array<Xyz, 256>, 3> channels_{};
    LinearRgb linearBlack_;
    std::array<std::array<LinearRgb, 256>, 3> linearChannels_{};

    struct CacheEntry {
        std::uint32_t key = 0;  // 0x01RRGGBB; 0 is empty
        Xyz colour;
    };
    static constexpr std::size_t kCacheSize = 4096;
    mutable std::array<CacheEntry, kCacheSize> cache_{};
};

}  // namespace hueloupe
