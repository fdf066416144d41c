// Registration of the ui's compiled-in resources.
#pragma once

namespace hueloupe {

// Safe to call more than once.
void initUiResources();

}  // namespace hueloupe
