/*
 * Turns the published monitor profiles into the ones pixels are read through, and words their
 * state for the user. A new publication is first compared with the stored list, and an identical
 * one ends there with nothing touched. Otherwise a new list is built, taking over profiles already
 * read from equal bytes, and it replaces the old one together with a step of the revision. The
 * summary then only joins the descriptions composed during that build.
 */
#include "core/model/display_values.h"

namespace hueloupe {

namespace {

// Compares by position, so the same monitors in another order count as a change. The published
// names are not stored and play no part.
bool sameMonitors(const std::vector<MonitorProfile>& before,
                  const std::vector<PublishedProfile>& now) {
    if (before.size() != now.size()) {
        return false;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        const MonitorProfile& b = before[i];
        const PublishedProfile& n = now[i];
        if (b.x != n.x || b.y != n.y || b.width != n.width || b.height != n.height ||
            b.icc != n.icc || b.origin != n.origin || b.file != n.file || b.problem != n.problem) {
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
        MonitorProfile m{p.x, p.y,   p.width,  p.height, nullptr,
                         {},  p.icc, p.origin, p.file,   p.problem};
        // The same bytes as before on any monitor: the profile read then.
        for (const MonitorProfile& before : values.monitors) {
            // Empty bytes are skipped, or two monitors without a profile would match. Bytes that
            // gave no profile before match with a null one, so they are read again below.
            if (!p.icc.empty() && before.icc == p.icc) {
                m.profile = before.profile;
                break;
            }
        }
        // Starts as the published problem, so a monitor without bytes still explains its sRGB.
        std::string why = p.problem;
        if (m.profile == nullptr && !p.icc.empty()) {
            m.profile = DisplayProfile::fromBytes(p.icc, why);
        }
        const std::string where = p.file.empty() ? p.origin : p.origin + " " + p.file;
        if (m.profile != nullptr) {
            m.description = m.profile->description() + " from " + p.origin;
        } else if (!why.empty()) {
            m.description = "sRGB (";
            m.description += where;
            m.description += ": ";
            m.description += why;
            m.description += ")";
        } else {
            m.description = "sRGB (no profile)";
        }
        monitors.push_back(std::move(m));
    }
    // Replaced only after the loop, which searches the old list for profiles to reuse.
    values.monitors = std::move(monitors);
    ++values.revision;
    return true;
}

std::string profileSummary(const DisplayValues& values) {
    if (values.monitors.empty()) {
        return "display values: sRGB (no monitor profile known)";
    }
    std::string text = "display values:";
    for (std::size_t i = 0; i < values.monitors.size(); ++i) {
        // Monitors are numbered from 1 in list order, as in "display values: monitor 1 sRGB (no
        // profile); monitor 2 ...".
        text += (i == 0 ? " " : "; ") + std::string("monitor ") + std::to_string(i + 1) + " " +
                values.monitors[i].description;
    }
    return text;
}

}  // namespace hueloupe
