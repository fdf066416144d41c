// The measurement log: the semicolon-separated file "Data_MultPatchMode.txt" written by
// "Add" (one row per press, from the next sampling pass) and closed by "Save".
#pragma once

#include <cstdio>
#include <string>

namespace hueloupe {

struct Loupe;

class MeasurementLog {
public:
    MeasurementLog();
    ~MeasurementLog();
    MeasurementLog(const MeasurementLog&) = delete;
    MeasurementLog& operator=(const MeasurementLog&) = delete;

    // Directory the file is created in; empty means the current working directory.
    void setDirectory(const std::string& dir) { directory_ = dir; }
    bool isOpen() const { return file_ != nullptr; }
    // Flushes and closes an open log (also done by the destructor).
    void close();

private:
    friend void btAppendClick(Loupe& L);
    friend void btSaveClick(Loupe& L);
    friend void writeLogRow(Loupe& L);

    std::FILE* file_ = nullptr;
    std::string directory_;
};

// "Add": start or continue the log; the row itself is written by the next pass.
void btAppendClick(Loupe& L);
// "Save": close the log.
void btSaveClick(Loupe& L);
// Sampling pass step: write one data row when BOOLSAVE is set.
void writeLogRow(Loupe& L);

}  // namespace hueloupe
