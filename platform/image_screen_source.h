// A still picture that stands in for the screen: tests, headless runs and demonstrations.
//
// The picture is converted once into the capture buffer format; every capture() then just
// succeeds. The pointer and the two polled keys are whatever the owner sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen_source.h"

class QImage;

namespace hueloupe {

class ImageScreenSource final : public ScreenSource {
public:
    // Loads a PNG or JPEG. Returns null and fills error when the file cannot be read.
    static std::unique_ptr<ImageScreenSource> load(const std::string& path, std::string& error);

    // A picture in memory. Transparent pixels read as drawn over black, as on a screen.
    explicit ImageScreenSource(const QImage& picture);
    // Pixels already in the buffer format (0xXXRRGGBB words, rows width words long).
    ImageScreenSource(std::vector<std::uint32_t> pixels, int width, int height);

    bool capture() override;
    ScreenImage image() const override;
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    // The pointer starts at the centre of the picture.
    bool pointer(int& x, int& y) override;
    KeyState keyState(PolledKey key) override;
    bool keyHeld(std::uint32_t nativeKeyCode) override {
        return nativeKeyCode != 0 && nativeKeyCode == heldKeyCode_;
    }
    std::string name() const override { return "image"; }

    void setPointer(int x, int y);
    // Both keys start up.
    void setKeyState(PolledKey key, KeyState state);
    // The one key that keyHeld() reports down (0: none).
    void setHeldKeyCode(std::uint32_t nativeKeyCode) { heldKeyCode_ = nativeKeyCode; }

private:
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    int pointerX_ = 0;
    int pointerY_ = 0;
    KeyState keyQ_ = KeyState::Up;
    KeyState keyW_ = KeyState::Up;
    std::uint32_t heldKeyCode_ = 0;
};

}  // namespace hueloupe
