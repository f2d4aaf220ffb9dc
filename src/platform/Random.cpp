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
    return std::uniform_int_distribution<int64_t>(lo, hi)(engine_);
}

}  // namespace acre
