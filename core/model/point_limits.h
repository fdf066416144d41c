// How many measuring points there are: entry 0 is the pointer, entries 1..kMaxPoints the placed
// points; the arrays reach to kMaxPointIndex.
#pragma once

namespace hueloupe {

constexpr int kMaxPointIndex = 100;  // arrays 0..100
constexpr int kMaxPoints = 51;       // placed points

}  // namespace hueloupe
