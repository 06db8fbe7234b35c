#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/scene/Json.h"
#include "engine/scene/World.h"

namespace {

template <class T>
bool Reads(const char* text, T& out) {
  eng::World world;
  eng::LoadContext ctx(world, "numbers.json");
  return eng::Codec<T>::Read(eng::Json::parse(text), out, ctx);
}

}  // namespace

// Prefabs write whole numbers for float fields ("orthographicSize": 10); they must load in every
// build, while numbers outside a field's range stay bad values.
TEST(JsonNumbers, WholeNumbersFillFloatFieldsAndOutOfRangeValuesFail) {
  struct Case {
    const char* json;
    bool asFloat, asInt, asUint8;
  } cases[] = {
      {"10", true, true, true},
      {"-3", true, true, false},
      {"18446744073709551615", true, false, false},
      {"-9223372036854775808", true, false, false},
      {"2.5", true, true, true},
      {"1e300", false, false, false},
      {"300", true, true, false},
  };
  for (const Case& c : cases) {
    float f = 0;
    int i = 0;
    uint8_t u = 0;
    EXPECT_EQ(Reads(c.json, f), c.asFloat) << c.json;
    EXPECT_EQ(Reads(c.json, i), c.asInt) << c.json;
    EXPECT_EQ(Reads(c.json, u), c.asUint8) << c.json;
  }
  float f = 0;
  ASSERT_TRUE(Reads("10", f));
  EXPECT_EQ(f, 10.0f);
  double d = 0;
  EXPECT_TRUE(Reads("-7", d));
  EXPECT_EQ(d, -7.0);
}
