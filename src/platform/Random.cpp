#include "platform/Random.h"

#include "platform/Log.h"

namespace acre {

std::unique_ptr<Random> Random::makeDefault() {
    return std::make_unique<MtRandom>();
}

MtRandom::MtRandom() : engine_(std::random_device{}()) {}

int64_t MtRandom::uniform(int64_t lo, int64_t hi) {
    if (lo > hi) {
        Log::error("Random::uniform: empty range [{}, {}]", lo, hi);
        return lo;
    }
    // The engine's numbers are the same everywhere, the standard library's distributions are
    // not: the browser's build would draw other numbers from the same seed. This is the
    // desktop's library's method (Lemire's multiply and shift), so every build draws alike and
    // a session recorded in the browser replays on the desktop.
    __extension__ using Wide = unsigned __int128;
    const uint64_t span = uint64_t(hi) - uint64_t(lo);
    if (span == UINT64_MAX) return int64_t(uint64_t(lo) + engine_());
    const uint64_t range = span + 1;
    Wide product = Wide(engine_()) * range;
    if (uint64_t(product) < range) {
        const uint64_t threshold = -range % range;
        while (uint64_t(product) < threshold) product = Wide(engine_()) * range;
    }
    return int64_t(uint64_t(lo) + uint64_t(product >> 64));
}

}  // namespace acre
