// Blurs a 32-bit surface in place with repeated box blurs (three passes come close to a
// gaussian), horizontally and then vertically; edges repeat their last pixel.
#pragma once

#include <SDL.h>

namespace acre {

void boxBlur(SDL_Surface* surface, int radius, int passes = 3);

}  // namespace acre
