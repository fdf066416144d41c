// STUB: the factory of screen sources.
#include "platform/screen_source.h"

namespace hueloupe {
std::unique_ptr<ScreenSource> createScreenSource(const ScreenSourceOptions&, std::string& error) {
    error = "no screen source available";
    return nullptr;
}
}  // namespace hueloupe
