#include <cstdio>

#include "engine/World.h"

int main(int, char**) {
  eng::World world;
  world.Step(1.0 / 60.0);
  std::puts("blushbox: engine runtime ready");
  return 0;
}
