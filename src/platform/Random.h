// Uniform whole numbers in a closed range. Every draw is independent; seedable so that tests
// and play scripts (--seed) repeat exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace acre {

class Random {
  public:
    virtual ~Random() = default;
    // A whole number in [lo, hi]; lo > hi is a caller error and returns lo.
    virtual int64_t uniform(int64_t lo, int64_t hi) = 0;
    virtual void seed(uint64_t seed) = 0;
    static std::unique_ptr<Random> makeDefault();
};

class MtRandom final : public Random {
  public:
    MtRandom();
    explicit MtRandom(uint64_t seed) : engine_(seed) {}
    int64_t uniform(int64_t lo, int64_t hi) override;
    void seed(uint64_t seed) override { engine_.seed(seed); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace acre
