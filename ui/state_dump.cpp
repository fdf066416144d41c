/*
 * Turns the program's state into JSON and puts it into a file by way of a temporary one. One
 * function writes unconditionally; StateFileWriter wraps the same steps for repeated calls and
 * skips them when it can. It compares the change count first, then looks for the hold file, and
 * only then builds the JSON and compares its bytes.
 */
#include "ui/state_dump.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/plot/noise_channels.h"
#include "core/sampling/loupe.h"

namespace hueloupe {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

QJsonObject geometry(const TopLevelWindow& f) {
    return QJsonObject{{"left", f.left},
                       {"top", f.top},
                       {"width", f.width},
                       {"height", f.height},
                       {"visible", f.visible}};
}

}  // namespace

// StateFileWriter compares this output byte for byte, so it must depend on the shown state alone:
// a time stamp, for instance, would cause a write at each change of the count.
QByteArray stateJson(const Loupe& L, const QString& extra) {
    const auto& p = L.st.points;
    QJsonArray points;
    // Points are read from index 1. The clamp keeps the loop within kMaxPointIndex and makes a
    // negative count an empty list, while "pointCount" below reports the count unclamped.
    const int n = std::clamp(p.count, 0, kMaxPointIndex);
    for (int i = 1; i <= n; ++i) {
        points.append(
            QJsonArray{p.x[static_cast<std::size_t>(i)], p.y[static_cast<std::size_t>(i)]});
    }
    QJsonObject labels{
        {"rgbReadout", text(L.ui.rgbReadoutLabel.caption)},
        {"colourReadout", text(L.ui.colourReadoutLabel.caption)},
        {"selection", text(L.ui.selectionLabel.caption)},
        {"xCoordinates", text(L.ui.xCoordinatesLabel.caption)},
        {"yCoordinates", text(L.ui.yCoordinatesLabel.caption)},
        {"segment", text(L.ui.segmentLabel.caption)},
    };
    // Each channel names its own JSON key and points to its label as a member of L.ui, so a
    // channel added to the table shows up here by itself.
    for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
        labels.insert(QLatin1String(ch.dumpKey), text((L.ui.*ch.label).caption));
    }
    QJsonArray monitors;
    for (const Monitor& m : L.ui.desktop.monitors) {
        const DesktopRect& g = m.geometry;
        monitors.append(QJsonArray{g.left, g.top, g.width, g.height});
    }
    QJsonObject root{
        {"mainCaption", text(L.ui.mainWindow.caption)},
        {"scopeCaption", text(L.ui.overlayWindow.caption)},
        {"labels", labels},
        {"mode", lineMode(L.ui) ? "line" : "multi patch"},
        {"colourModel", static_cast<int>(modelSlot(L.st.views.colourModel))},
        {"pointCount", p.count},
        {"selectedPoint", p.selected},
        {"points", points},
        {"pointer", QJsonArray{L.st.sample.pointerX, L.st.sample.pointerY}},
        {"main", geometry(L.ui.mainWindow)},
        {"scope", geometry(L.ui.overlayWindow)},
        {"monitors", monitors},
        {"folded", L.ui.foldedBar.visible},
        {"splash", L.ui.splashView.visible},
        {"message", extra},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace {

bool writeJson(const QString& path, const QByteArray& json, QString* error) {
    // A temporary file beside the target, then a rename: readers see the old file or the new
    // one, never a part. (No sync to disk: the file may be rewritten ten times a second and
    // only matters while the program runs.)
    const QString temporary = path + QStringLiteral(".part");
    // The user named the state file, not its temporary: a failure names that file and why.
    const auto fail = [&](const QString& why) {
        if (error != nullptr) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, why);
        }
        QFile::remove(temporary);
        return false;
    };
    QFile file(temporary);
    // flush() counts towards success because write() may only have filled QFile's buffer, so a
    // full disk can first show there.
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write(json) == json.size() && file.flush();
    file.close();
    if (!ok) {
        return fail(file.errorString());
    }
    // std::rename replaces an existing target; QFile::rename would refuse to.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        // The reason is read from errno before fail() removes the temporary, since that call may
        // change errno.
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return true;
}

}  // namespace

bool writeStateFile(const QString& path, const Loupe& L, const QString& extra, QString* error) {
    return writeJson(path, stateJson(L, extra), error);
}

bool StateFileWriter::update(const Loupe& L, const QString& extra, std::uint64_t shownChanges,
                             QString* error) {
    // current_ starts false, so the first call goes on even if the count is still 0.
    if (current_ && shownChanges == seenChanges_) {
        return true;
    }
    if (QFileInfo::exists(holdPath_)) {
        // seenChanges_ stays behind on purpose: the count still differs once the hold is gone, so
        // the next call goes on to build the JSON.
        return true;
    }
    QByteArray json = stateJson(L, extra);
    if (current_ && json == written_) {
        // The count moved but the JSON did not. Noting the new count lets the next call return at
        // the first test.
        seenChanges_ = shownChanges;
        return true;
    }
    // Cleared before the attempt, so that after a failure the next call passes both shortcuts and
    // tries again, even with an unchanged count.
    current_ = false;
    if (!writeJson(path_, json, error)) {
        return false;
    }
    written_ = std::move(json);
    seenChanges_ = shownChanges;
    current_ = true;
    ++writes_;
    return true;
}

}  // namespace hueloupe
