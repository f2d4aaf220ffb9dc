// Compares a rendered frame with a committed reference picture. ACRE_UPDATE_REFERENCE=1 writes
// the frame as the new reference instead (and skips the test).
#pragma once

#include <SDL.h>

#include <string>

namespace acre::test {

// The share of pixels whose red, green or blue differ by more than `limit`.
double differingShare(SDL_Surface* a, SDL_Surface* b, int limit);

// Fails the running test when more than `maxShare` of the pixels differ by more than 40;
// the frame is then written beside the build for a look.
void expectMatchesReference(SDL_Surface* frame, const std::string& reference,
                            double maxShare = 0.003);

}  // namespace acre::test
