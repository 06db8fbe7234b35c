// Numbers read into fields of a narrower or different type: whole numbers into floats, values
// that do not fit into integers.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/Json.h"
#include "engine/World.h"

namespace {

// Parses the text and hands the value to the codec for T in a throwaway world. The result is the
// codec's own verdict, so a false return means the value was refused.
template <class T>
bool ReadAs(const char* text, T& out) {
  eng::World world;
  eng::LoadContext ctx(world, "test");
  return eng::Codec<T>::Read(eng::Json::parse(text), out, ctx);
}

TEST(JsonNumber, WholeNumbersFitFloatFieldsAndOutOfRangeIntegersAreRefused) {
  struct Case {
    const char* text;
    bool fitsFloat;
    float asFloat;
    bool fitsUint8;
  };
  // 300 is over the 255 a uint8_t holds and 1e300 is beyond the largest float, so each is refused
  // there. 2.5 is accepted for uint8_t, but only that verdict is checked, not the number stored.
  const Case cases[] = {
      {"10", true, 10.0f, true},
      {"-3", true, -3.0f, false},
      {"300", true, 300.0f, false},
      {"1099511627776", true, 1099511627776.0f, false},
      {"18446744073709551615", true, 18446744073709551615.0f, false},
      {"2.5", true, 2.5f, true},
      {"1e300", false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    float f = 0;
    EXPECT_EQ(ReadAs(c.text, f), c.fitsFloat);
    if (c.fitsFloat) {
      EXPECT_FLOAT_EQ(f, c.asFloat);
    }
    uint8_t u = 0;
    EXPECT_EQ(ReadAs(c.text, u), c.fitsUint8);
  }
  double d = 0;
  EXPECT_TRUE(ReadAs("-9223372036854775807", d));
  EXPECT_DOUBLE_EQ(d, -9223372036854775807.0);
}

}  // namespace
