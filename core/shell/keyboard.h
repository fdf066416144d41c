// Keyboard commands: picks, the clear / dot-mode command and the typed-key paths.
#pragma once

#include <string>

namespace hueloupe {

struct Loupe;

void KPress(Loupe& L, const std::string& key);
void Label1DblClick(Loupe& L);
void FormKeyPress(Loupe& L, const std::string& key);
void FormKeyUp(Loupe& L);
// A character typed in the overlay window.
void Form3KeyPress(Loupe& L, const std::string& key);

}  // namespace hueloupe
