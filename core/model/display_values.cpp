#include "core/model/display_values.h"

namespace hueloupe {

namespace {

bool sameMonitors(const std::vector<MonitorProfile>& before,
                  const std::vector<PublishedProfile>& now) {
    if (before.size() != now.size()) {
        return false;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        const MonitorProfile& b = before[i];
        const PublishedProfile& n = now[i];
        if (b.x != n.x || b.y != n.y || b.width != n.width || b.height != n.height ||
            b.icc != n.icc) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool adoptProfiles(DisplayValues& values, const std::vector<PublishedProfile>& published) {
    if (sameMonitors(values.monitors, published)) {
        return false;
    }
    std::vector<MonitorProfile> monitors;
    for (const PublishedProfile& p : published) {
        MonitorProfile m{p.x, p.y, p.width, p.height, nullptr, {}, p.icc};
        // The same bytes as before on any monitor: the profile read then.
        for (const MonitorProfile& before : values.monitors) {
            if (!p.icc.empty() && before.icc == p.icc) {
                m.profile = before.profile;
                m.description = before.description;
                break;
            }
        }
        if (m.profile == nullptr && !p.icc.empty()) {
            std::string why;
            m.profile = DisplayProfile::fromBytes(p.icc, why);
            m.description =
                m.profile ? m.profile->description() : "sRGB (" + p.origin + ": " + why + ")";
        } else if (p.icc.empty()) {
            m.description = "sRGB (no profile)";
        }
        monitors.push_back(std::move(m));
    }
    values.monitors = std::move(monitors);
    return true;
}

std::string profileSummary(const DisplayValues& values) {
    if (values.monitors.empty()) {
        return "display values: sRGB (no monitor profile known)";
    }
    std::string text = "display values:";
    for (std::size_t i = 0; i < values.monitors.size(); ++i) {
        text += (i == 0 ? " " : "; ") + std::string("monitor ") + std::to_string(i + 1) + " " +
                values.monitors[i].description;
    }
    return text;
}

}  // namespace hueloupe
