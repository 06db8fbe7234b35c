/*
 * Keeps the one shared generator, built on the first call.
 */
#include "game/common/QimRandomize.h"

namespace bb {

std::mt19937& QimRandomize::rng() {
  static std::mt19937 generator(20240601u);
  return generator;
}

}  // namespace bb
