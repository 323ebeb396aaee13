#pragma once
// The pseudo-random generator behind RND elements. The application holds one
// for the whole program, seeded once with a fixed value when it starts, so
// the first run after a start always draws the same sequence and later runs
// continue it.

#include <cstdint>

namespace velmo {

class RandomSource {
 public:
  static constexpr std::uint32_t kStartSeed = 0;

  explicit RandomSource(std::uint32_t seed = kStartSeed) : seed_(seed) {}

  // An integer in 0 .. range - 1 (0 when range is 0).
  std::uint32_t next(std::uint32_t range) {
    seed_ = seed_ * 134775813u + 1u;
    return std::uint32_t((std::uint64_t{seed_} * range) >> 32);
  }

 private:
  std::uint32_t seed_;
};

}  // namespace velmo
