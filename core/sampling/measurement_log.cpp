// STUB
#include "core/sampling/measurement_log.h"

#include "core/loupe.h"

namespace hueloupe {
MeasurementLog::MeasurementLog() = default;
MeasurementLog::~MeasurementLog() { close(); }
// Clearing file_ after fclose makes a repeated call do nothing, so the destructor may follow an
// explicit close.
void MeasurementLog::close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}
void btAppendClick(Loupe&) {}
void btSaveClick(Loupe&) {}
void writeLogRow(Loupe&) {}
}  // namespace hueloupe
