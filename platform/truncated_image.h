// Whether a PNG or JPEG file stops before its picture does.
//
// Decoders are lenient with a file cut off in transfer: Qt's JPEG reader fills the missing rows
// with grey and reports it only as a warning, so the grey would be measured as if it were the
// picture; libpng prints its own line before failing. The file's structure tells it first: a
// PNG ends with its IEND chunk, a JPEG with the EOI marker after its last scan. Bytes after
// that end (appended data) do not matter, and markers inside a segment (an EXIF thumbnail's
// own end) are skipped with the segment.
#pragma once

#include <string_view>

namespace hueloupe {

// True when the bytes start as a PNG or a JPEG and end before the picture's end. Any other
// data (another format, not a picture at all) is false: the decoder judges those.
bool isTruncatedImage(std::string_view bytes);

}  // namespace hueloupe
