// Helpers of the measurement log tests: a temporary directory, file reading, a Loupe with
// hand-set patch statistics, and the pass's own log step run on them.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/sampling/loupe.h"

namespace hueloupe::logtest {

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hl-log-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name = kLogFileName) const {
        return (std::filesystem::path(path_) / name).string();
    }

private:
    std::string path_;
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = std::make_unique<std::string>(old);
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::unique_ptr<std::string> old_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Multi-patch mode with the model's names in the working record, as after a pass.
inline std::unique_ptr<Loupe> makeLoupe(int model = 0) {
    auto L = std::make_unique<Loupe>();
    L->ui.mode = MeasuringMode::MultiPatch;
    L->st.views.colourModel = static_cast<ColourModel>(model);
    L->st.colours.sampleRecord.reset();
    L->st.colours.sampleRecord.red = 120;
    L->st.colours.sampleRecord.green = 60;
    L->st.colours.sampleRecord.blue = 30;
    convertRgb(L->st.colours.sampleRecord, static_cast<ColourModel>(model));
    L->ui.luminanceBox.checked = false;
    L->ui.rgbBox.checked = false;
    L->ui.hueBox.checked = false;
    return L;
}

struct PointValues {
    double ch1, r, g, b, ch4rel, ch5;
    int x, y;
};

inline void setPoint(Loupe& L, int i, const PointValues& v) {
    PatchQuantities& mean = L.st.measurement.patches[i].mean;
    mean.luma = v.ch1;
    mean.red = v.r;
    mean.green = v.g;
    mean.blue = v.b;
    mean.saturation = v.ch4rel;
    mean.hue = v.ch5;
    L.st.points.x[i] = v.x;
    L.st.points.y[i] = v.y;
}

// The "Add" and "Save" buttons as the window wires them.
inline void pressAdd(Loupe& L) {
    onLogAppend(L.log, logInputs(L.ui, L.st, L.averaging), L.ui.logSaveButton);
}

inline void pressSave(Loupe& L) {
    onLogSave(L.log, L.ui.logSaveButton);
}

// The log step of one sampling pass, on the hand-set statistics.
inline void runLogStepsOfPass(Loupe& L) {
    answerLogRequest(L.log, logInputs(L.ui, L.st, L.averaging));
}

}  // namespace hueloupe::logtest
