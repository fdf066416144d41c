// The X11 screen source's picture: MIT-SHM or XGetImage, whole or in parts (see the header).
#include "platform/x11_capture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/pixel_conversion.h"

// After the X11 headers (x11_capture.h): XCB's shared-memory requests, for the batch of parts.
#include <xcb/shm.h>

namespace hueloupe::x11 {
namespace {

// 16-bit colour value of the colormap to an 8-bit level.
std::uint32_t level8(unsigned short value) {
    return value >> 8;
}

bool queryColours(Connection& c, std::vector<XColor>& colours) {
    const unsigned long errorsBefore = c.trap.errors();
    XQueryColors(c.display.get(), c.colormap, colours.data(), static_cast<int>(colours.size()));
    return c.trap.errors() == errorsBefore && !c.trap.connectionLost();
}

bool readPalette(Connection& c, std::vector<std::uint32_t>& palette) {
    const int entries = std::clamp(c.visual->map_entries, 1, 1 << 16);
    std::vector<XColor> colours(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        colours[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
    }
    if (!queryColours(c, colours)) {
        return false;
    }
    palette.resize(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        palette[i] = (level8(colours[i].red) << 16) | (level8(colours[i].green) << 8) |
                     level8(colours[i].blue);
    }
    return true;
}

// DirectColor: each field of a pixel indexes its own channel of the colormap.
bool readDirectColourLevels(Connection& c) {
    struct Channel {
        unsigned long mask;
        std::vector<std::uint8_t>* levels;
        unsigned short XColor::*component;
    };
    const Channel channels[] = {
        {c.visual->red_mask, &c.format.redLevels, &XColor::red},
        {c.visual->green_mask, &c.format.greenLevels, &XColor::green},
        {c.visual->blue_mask, &c.format.blueLevels, &XColor::blue},
    };
    for (const Channel& channel : channels) {
        const auto mask = static_cast<std::uint32_t>(channel.mask);
        const std::uint32_t size = channelFieldSize(mask);
        if (size == 0 || size > (1u << 16)) {
            return false;
        }
        const int shift = std::countr_zero(mask);
        std::vector<XColor> colours(size);
        for (std::uint32_t v = 0; v < size; ++v) {
            colours[v].pixel = static_cast<unsigned long>(v) << shift;
        }
        if (!queryColours(c, colours)) {
            return false;
        }
        for (std::uint32_t v = 0; v < size; ++v) {
            (*channel.levels)[v] = static_cast<std::uint8_t>(level8(colours[v].*channel.component));
        }
    }
    return true;
}

// The layout of the captured pixels. TrueColor is fixed for the connection; the colour
// tables of other visuals are read again for every capture, as programs may change them.
bool updateFormat(Connection& c, const XImage& image) {
    const int visualClass = c.visual->c_class;
    if (c.formatKnown && visualClass == TrueColor) {
        return true;
    }
    const bool msbFirst = image.byte_order == MSBFirst;
    if (visualClass == TrueColor) {
        c.format = SourcePixelFormat::decomposed(image.bits_per_pixel, msbFirst, c.visual->red_mask,
                                                 c.visual->green_mask, c.visual->blue_mask);
    } else if (visualClass == DirectColor) {
        c.format = SourcePixelFormat::decomposed(image.bits_per_pixel, msbFirst, c.visual->red_mask,
                                                 c.visual->green_mask, c.visual->blue_mask);
        if (!readDirectColourLevels(c)) {
            return false;
        }
    } else {
        std::vector<std::uint32_t> palette;
        if (!readPalette(c, palette)) {
            return false;
        }
        c.format =
            SourcePixelFormat::indexedColour(image.bits_per_pixel, msbFirst, std::move(palette));
    }
    c.formatKnown = c.format.supported();
    return c.formatKnown;
}

// Captured pixels stay right until DAMAGE reports a change over them. Not so without
// DAMAGE, nor with a colour table (a program may change the table, which DAMAGE does not
// report, and with it the colours of unchanged pixels).
bool keepsCaptures(const Connection& c) {
    return c.damage != 0 && c.visual != nullptr && c.visual->c_class == TrueColor;
}

}  // namespace

bool rootSize(Connection& c, int& width, int& height) {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    const unsigned long errorsBefore = c.trap.errors();
    const Status ok = XGetGeometry(c.display.get(), c.root, &root, &x, &y, &w, &h, &border, &depth);
    if (ok == 0 || c.trap.errors() != errorsBefore || c.trap.connectionLost() || w == 0 || h == 0) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void Capture::allocate(Connection& c, int width, int height) {
    frame_ = {};
    width_ = width;
    height_ = height;
    freshTiles_.reset(width, height);
    c.sharedImage.reset();
    c.segment.reset();
    if (c.useShm && !createShared(c)) {
        c.useShm = false;
    }
    buffer_.clear();
}

bool Capture::captureWhole(Connection& c) {
    if (captureOnce(c)) {
        return true;
    }
    // A screen that shrank before its notification arrived refuses the old size.
    int width = 0;
    int height = 0;
    if (c.trap.connectionLost() || !rootSize(c, width, height) ||
        (width == width_ && height == height_)) {
        return false;
    }
    pendingWidth_ = width;
    pendingHeight_ = height;
    allocate(c, width, height);
    return captureOnce(c);
}

bool Capture::captureRegion(Connection& c, const ScreenRegion& region) {
    ScreenRegion parts;
    for (const ScreenRect& r : region) {
        const ScreenRect clipped = clippedToScreen(r, width_, height_);
        if (!clipped.empty()) {
            parts.push_back(clipped);
        }
    }
    // Past half the screen, one request for all of it is cheaper than many.
    if (totalArea(parts) * 2 > static_cast<long long>(width_) * height_) {
        return captureWhole(c);
    }
    if (captureParts(c, parts)) {
        return true;
    }
    return !c.trap.connectionLost() && captureWhole(c);
}

bool Capture::captureKeepingTheRest(Connection& c, const ScreenRegion& region) {
    if (!showsBuffer() || sizePending()) {
        return false;
    }
    ScreenRegion parts;
    for (const ScreenRect& r : region) {
        const ScreenRect clipped = clippedToScreen(r, width_, height_);
        if (!clipped.empty()) {
            parts.push_back(clipped);
        }
    }
    return captureParts(c, parts);
}

bool Capture::keptCapturesHold(const Connection& c, const ScreenRegion& region) const {
    if (!keepsCaptures(c) || sizePending() ||
        buffer_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        return false;
    }
    for (const ScreenRect& r : region) {
        if (!freshTiles_.staleAround(r).empty()) {
            return false;
        }
    }
    return true;
}

bool Capture::captureOnce(Connection& c) {
    if (!c.useShm) {
        return captureCopy(c);
    }
    if (captureShared(c)) {
        return true;
    }
    // Shared memory can fail where copying works; keep copying on this connection when it
    // does. When copying fails too, shared memory is not at fault.
    if (c.trap.connectionLost() || !captureCopy(c)) {
        return false;
    }
    c.sharedImage.reset();
    c.segment.reset();
    c.useShm = false;
    return true;
}

bool Capture::createShared(Connection& c) {
    Display* display = c.display.get();
    SharedSegmentHandle segment(new SharedSegment);
    segment->display = display;
    segment->info.shmid = -1;
    SharedImage image(XShmCreateImage(display, c.visual, static_cast<unsigned>(c.depth), ZPixmap,
                                      nullptr, &segment->info, static_cast<unsigned>(width_),
                                      static_cast<unsigned>(height_)));
    if (!image) {
        return false;
    }
    const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
    segment->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment->info.shmid < 0) {
        segment->removed = true;
        return false;
    }
    void* address = shmat(segment->info.shmid, nullptr, 0);
    if (reinterpret_cast<std::intptr_t>(address) == -1) {  // shmat's (void*)-1
        return false;
    }
    segment->mapped = true;
    segment->info.shmaddr = static_cast<char*>(address);
    segment->info.readOnly = False;
    image->data = segment->info.shmaddr;

    const unsigned long errorsBefore = c.trap.errors();
    const Bool sent = XShmAttach(display, &segment->info);
    XSync(display, False);
    if (!sent || c.trap.errors() != errorsBefore || c.trap.connectionLost()) {
        // A remote server cannot reach the segment and refuses it (BadAccess).
        return false;
    }
    segment->attachedInServer = true;
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    segment->removed = true;
    c.segment = std::move(segment);
    c.sharedImage = std::move(image);
    c.formatKnown = false;
    return true;
}

bool Capture::captureShared(Connection& c) {
    XImage* image = c.sharedImage.get();
    const unsigned long errorsBefore = c.trap.errors();
    const Bool ok = XShmGetImage(c.display.get(), c.root, image, 0, 0, AllPlanes);
    if (!ok || c.trap.errors() != errorsBefore || c.trap.connectionLost()) {
        return false;
    }
    if (!updateFormat(c, *image)) {
        return false;
    }
    if (c.format.isBufferLayout()) {
        // Read the segment in place: the server already wrote the buffer layout.
        frame_ = ScreenImage{reinterpret_cast<const std::uint32_t*>(image->data), width_, height_,
                             image->bytes_per_line / 4};
        return true;
    }
    return convertIntoBuffer(c, *image);
}

bool Capture::captureCopy(Connection& c) {
    const unsigned long errorsBefore = c.trap.errors();
    OwnedImage image(XGetImage(c.display.get(), c.root, 0, 0, static_cast<unsigned>(width_),
                               static_cast<unsigned>(height_), AllPlanes, ZPixmap));
    if (!image || c.trap.errors() != errorsBefore || c.trap.connectionLost() ||
        image->width != width_ || image->height != height_) {
        return false;
    }
    if (!updateFormat(c, *image)) {
        return false;
    }
    return convertIntoBuffer(c, *image);
}

bool Capture::convertIntoBuffer(const Connection& c, const XImage& image) {
    const auto size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (buffer_.size() != size) {
        buffer_.assign(size, 0);
        freshTiles_.forgetAll();
    }
    convertPixels(c.format, reinterpret_cast<const unsigned char*>(image.data),
                  image.bytes_per_line, width_, height_, buffer_.data(), width_);
    frame_ = ScreenImage{buffer_.data(), width_, height_, width_};
    return true;
}

// Each rectangle into the screen-sized buffer at its place. False when a request failed;
// the caller then tries the whole screen (which also notices a smaller screen).
// Where DAMAGE reports every change, the buffer keeps what was captured: the tiles no
// change touched since are read from it again, and only the stale ones are asked for.
bool Capture::captureParts(Connection& c, const ScreenRegion& parts) {
    ensureBuffer();
    const bool reuse = keepsCaptures(c);
    ScreenRegion& wanted = wanted_;
    wanted.clear();
    for (const ScreenRect& r : parts) {
        const ScreenRect stale = reuse ? freshTiles_.staleAround(r) : r;
        if (stale.empty()) {
            continue;
        }
        wanted.push_back(stale);
        if (reuse) {
            // Asked for in this capture: a later rectangle over the same tiles leaves them out.
            freshTiles_.remember(stale);
        }
    }
    const bool captured = c.useShm ? captureSharedParts(c, wanted) : captureCopiedParts(c, wanted);
    if (!captured) {
        // Some of the tiles remembered above were not read.
        freshTiles_.forgetAll();
        return false;
    }
    frame_ = ScreenImage{buffer_.data(), width_, height_, width_};
    return true;
}

// All rectangles asked for at once, each into its own stretch of the shared segment, and their
// replies awaited together: one round trip to the server however many rectangles there are
// (Xlib's XShmGetImage waits for each reply before the next request). Rectangles that do not
// fit into the segment together go in further rounds.
bool Capture::captureSharedParts(Connection& c, const ScreenRegion& parts) {
    XImage* whole = c.sharedImage.get();
    xcb_connection_t* xcb = XGetXCBConnection(c.display.get());
    if (whole == nullptr || xcb == nullptr) {
        return false;
    }
    const auto capacity =
        static_cast<std::size_t>(whole->bytes_per_line) * static_cast<std::size_t>(whole->height);
    // ZPixmap rows as the server lays them out: whole scanline units of the screen's format.
    const auto pad = static_cast<std::size_t>(std::max(whole->bitmap_pad, 8));
    const auto bitsPerPixel = static_cast<std::size_t>(whole->bits_per_pixel);
    const auto rowBytes = [&](int width) {
        return (static_cast<std::size_t>(width) * bitsPerPixel + pad - 1) / pad * (pad / 8);
    };
    std::size_t next = 0;
    while (next < parts.size()) {
        pending_.clear();
        std::size_t offset = 0;
        for (; next < parts.size(); ++next) {
            const ScreenRect& r = parts[next];
            const std::size_t lineBytes = rowBytes(r.width);
            const std::size_t bytes = lineBytes * static_cast<std::size_t>(r.height);
            if (offset + bytes > capacity) {
                break;  // a part lies on the screen, so it always fits into an empty segment
            }
            const xcb_shm_get_image_cookie_t cookie = xcb_shm_get_image(
                xcb, static_cast<xcb_drawable_t>(c.root), static_cast<std::int16_t>(r.x),
                static_cast<std::int16_t>(r.y), static_cast<std::uint16_t>(r.width),
                static_cast<std::uint16_t>(r.height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                static_cast<xcb_shm_seg_t>(c.segment->info.shmseg),
                static_cast<std::uint32_t>(offset));
            pending_.push_back({r, offset, lineBytes, cookie.sequence});
            offset += bytes;
        }
        // Every reply is taken, also after a failed one, so none is left waiting in XCB.
        bool ok = true;
        for (const PendingPart& part : pending_) {
            xcb_generic_error_t* error = nullptr;
            const XcbReply<xcb_shm_get_image_reply_t> reply(
                xcb_shm_get_image_reply(xcb, xcb_shm_get_image_cookie_t{part.sequence}, &error));
            ok = ok && reply != nullptr && error == nullptr &&
                 reply->size == part.lineBytes * static_cast<std::size_t>(part.rect.height);
            std::free(error);
        }
        if (!ok || !updateFormat(c, *whole)) {
            return false;
        }
        const auto* segment = reinterpret_cast<const unsigned char*>(c.segment->info.shmaddr);
        for (const PendingPart& part : pending_) {
            placePart(c, segment + part.offset, static_cast<int>(part.lineBytes), part.rect);
        }
    }
    return true;
}

// Without shared memory each rectangle is copied over the connection in its own request.
bool Capture::captureCopiedParts(Connection& c, const ScreenRegion& parts) {
    for (const ScreenRect& r : parts) {
        const unsigned long errorsBefore = c.trap.errors();
        OwnedImage image(XGetImage(c.display.get(), c.root, r.x, r.y,
                                   static_cast<unsigned>(r.width), static_cast<unsigned>(r.height),
                                   AllPlanes, ZPixmap));
        if (!image || c.trap.errors() != errorsBefore || c.trap.connectionLost() ||
            image->width != r.width || image->height != r.height || !updateFormat(c, *image)) {
            return false;
        }
        placePart(c, reinterpret_cast<const unsigned char*>(image->data), image->bytes_per_line, r);
    }
    return true;
}

void Capture::placePart(const Connection& c, const unsigned char* from, int bytesPerLine,
                        const ScreenRect& r) {
    std::uint32_t* to = buffer_.data() + static_cast<std::size_t>(r.y) * width_ + r.x;
    if (c.format.isBufferLayout()) {
        for (int y = 0; y < r.height; ++y) {
            std::memcpy(to + static_cast<std::size_t>(y) * width_,
                        from + static_cast<std::size_t>(y) * bytesPerLine,
                        static_cast<std::size_t>(r.width) * sizeof(std::uint32_t));
        }
        return;
    }
    convertPixels(c.format, from, bytesPerLine, r.width, r.height, to, width_);
}

void Capture::ensureBuffer() {
    const auto size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (buffer_.size() != size) {
        buffer_.assign(size, 0);
        freshTiles_.forgetAll();
    }
}

}  // namespace hueloupe::x11
