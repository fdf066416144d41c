// The state file the program writes with --dump-state, as the end-to-end tests read it: one
// reading of it, and waiting until it shows what a test looks for (tests/e2e and tests/wayland
// alike).
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app_expectations.h"
#include "child_process.h"

namespace hueloupe::e2e {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

// One reading of the state file the program writes whenever what it shows changes.
struct AppState {
    QJsonObject json;

    std::string text(const char* key) const { return json.value(key).toString().toStdString(); }
    std::string label(const char* name) const {
        return json.value("labels").toObject().value(name).toString().toStdString();
    }
    std::string mode() const { return text("mode"); }
    int numPoints() const { return json.value("pointCount").toInt(-1); }
    int numSelect() const { return json.value("selectedPoint").toInt(-1); }
    bool splash() const { return json.value("splash").toBool(); }
    bool folded() const { return json.value("folded").toBool(); }
    Pixel pointer() const {
        const QJsonArray p = json.value("pointer").toArray();
        return Pixel{p.at(0).toInt(), p.at(1).toInt()};
    }
    std::vector<Pixel> points() const {
        std::vector<Pixel> list;
        for (const QJsonValue& v : json.value("points").toArray()) {
            list.push_back(Pixel{v.toArray().at(0).toInt(), v.toArray().at(1).toInt()});
        }
        return list;
    }
    ScreenRect window(const char* which) const {
        const QJsonObject g = json.value(which).toObject();
        return ScreenRect{g.value("left").toInt(), g.value("top").toInt(), g.value("width").toInt(),
                          g.value("height").toInt()};
    }
    bool windowVisible(const char* which) const {
        return json.value(which).toObject().value("visible").toBool();
    }
    std::string dump() const {
        return QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    }
};

inline std::optional<AppState> readAppState(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) {
        return std::nullopt;
    }
    return AppState{doc.object()};
}

// Polls the state file until the condition holds; on failure reports the last state.
inline testing::AssertionResult waitForAppState(
    const std::string& path, const std::function<bool(const AppState&)>& condition,
    const std::string& what, AppState* last, std::chrono::milliseconds timeout) {
    std::optional<AppState> state;
    const bool met = waitUntil(
        [&] {
            state = readAppState(path);
            return state && condition(*state);
        },
        timeout);
    if (state && last != nullptr) {
        *last = *state;
    }
    if (met) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "waited in vain for " << what << "; the last state was:\n"
                                       << (state ? state->dump() : std::string("(no state file)"));
}

// Watches the state file for `period` (several ticks: the program polls ten times a second)
// and fails as soon as the condition does not hold. The file changes only when what the
// program shows changes, so a steady state reads the same throughout.
inline testing::AssertionResult appStateHoldsFor(
    const std::string& path, const std::function<bool(const AppState&)>& condition,
    const std::string& what, std::chrono::milliseconds period) {
    const auto end = std::chrono::steady_clock::now() + period;
    do {
        const std::optional<AppState> state = readAppState(path);
        if (!state || !condition(*state)) {
            return testing::AssertionFailure()
                   << what << " did not hold; the state was:\n"
                   << (state ? state->dump() : std::string("(no state file)"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return testing::AssertionSuccess();
}

}  // namespace hueloupe::e2e
