// Line mode, multi-patch mode, the lower-panel switch and the window captions.
#pragma once

namespace hueloupe {

struct Loupe;

void Image2DblClick(Loupe& L);
void Image3DblClick(Loupe& L);
void Label4DblClick(Loupe& L);
void setCaptions(Loupe& L);

}  // namespace hueloupe
