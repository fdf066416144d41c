// DAMAGE on the X11 screen source's root window (see the header).
#include "platform/x11_damage.h"

namespace hueloupe::x11 {

void watchDamage(Connection& c) {
    int errorBase = 0;
    if (XDamageQueryExtension(c.display.get(), &c.damageEventBase, &errorBase)) {
        c.damage = XDamageCreate(c.display.get(), c.root, XDamageReportRawRectangles);
    }
}

std::optional<ScreenRect> damagedRect(const Connection& c, const XEvent& event) {
    // Event codes count from the extension's base, which means nothing until watchDamage() has
    // created the damage object, so that is tested first.
    if (c.damage == 0 || event.type != c.damageEventBase + XDamageNotify) {
        return std::nullopt;
    }
    const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
    return ScreenRect{d.area.x, d.area.y, d.area.width, d.area.height};
}

void DamagedRegion::note(const ScreenRect& r) {
    constexpr std::size_t kMaxRects = 64;
    if (damaged_.size() < kMaxRects) {
        damaged_.push_back(r);
        return;
    }
    ScreenRect all = r;
    for (const ScreenRect& d : damaged_) {
        all = boundingRect(all, d);
    }
    // With 64 rectangles held, the 65th folds all of them into one, and later ones append after
    // it. The box also covers unchanged ground, so touches() may answer yes too often.
    damaged_.assign(1, all);
}

}  // namespace hueloupe::x11
