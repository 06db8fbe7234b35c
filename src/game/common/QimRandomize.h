// Shared pseudo-random helpers. The generator has a fixed default seed so runs repeat; the app
// reseeds it from its --seed option.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace bb {

class QimRandomize {
 public:
  static std::mt19937& rng();
  static void Seed(uint32_t seed) { rng().seed(seed); }

  // Fisher-Yates from the end; lists of 0 or 1 elements draw nothing from the generator.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    size_t n = list.size();
    while (n > 1) {
      size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(rng());
      --n;
      std::swap(list[k], list[n]);
    }
  }
};

}  // namespace bb
