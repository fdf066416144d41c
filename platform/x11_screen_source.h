// The X11 screen source: the whole root window captured with MIT-SHM (XGetImage as fallback),
// the pointer and the polled keys. Declared apart so no caller sees X11 headers.
#pragma once

#include <memory>
#include <string>

#include "platform/screen_source.h"

namespace hueloupe {

// Opens options.display (empty: $DISPLAY). Returns null and fills error with a one-line
// message when the display cannot be opened. Shared memory is skipped when options.forceNoShm
// is set or the environment has HUELOUPE_NO_SHM=1.
std::unique_ptr<ScreenSource> openX11ScreenSource(const ScreenSourceOptions& options,
                                                  std::string& error);

}  // namespace hueloupe
