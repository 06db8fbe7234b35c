// Pictures made by a decoder keep their pixels once: a picture that is only drawn drops its CPU
// copy when its texture (or its atlas page) has it, and is decoded again, the same, when its
// pixels are asked for; a picture that was read or edited keeps them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

using DecodedPictures = GraphicsTest;

TEST_F(DecodedPictures, OnlyDrawnPicturesDropTheirCpuCopyAndReadOnesKeepIt) {
  struct Case {
    const char* name;
    std::string group;  // "" draws from its own texture, else from an atlas page
    bool readFirst;     // image() before the first draw
    bool edited;        // Update() before the first draw
    bool keeps;
  } cases[] = {
      {"own texture, only drawn", "", false, false, false},
      {"atlas page, only drawn", "Test", false, false, false},
      {"read before drawing", "", true, false, true},
      {"edited before drawing", "", false, true, true},
  };
  AddCamera();
  for (const Case& c : cases) {
    int decodes = 0;
    auto tex = std::make_shared<Texture>(
        20, 20,
        [&decodes] {
          ++decodes;
          return Image(20, 20, {10, 200, 30, 255});
        },
        FilterMode::Bilinear);
    tex->SetAtlasGroup(c.group);
    if (c.readFirst) {
      EXPECT_EQ(tex->image().At(3, 3), (Pixel{10, 200, 30, 255}));
    }
    if (c.edited) tex->Update(Image(2, 2, {255, 0, 0, 255}), 0, 0);
    SpriteRenderer* sr = AddSprite(c.name, tex);
    Image shown = Frame();
    EXPECT_EQ(shown.At(50, 50), (Pixel{10, 200, 30, 255})) << c.name;
    EXPECT_EQ(tex->decoded(), c.keeps) << c.name;
    EXPECT_EQ(decodes, 1) << c.name;
    // Asked for again, the pixels are decoded again, the same, and stay from then on.
    EXPECT_EQ(tex->image().At(3, 3), (Pixel{10, 200, 30, 255})) << c.name;
    EXPECT_EQ(decodes, c.keeps ? 1 : 2) << c.name;
    EXPECT_EQ(Frame().At(50, 50), (Pixel{10, 200, 30, 255})) << c.name;
    EXPECT_TRUE(tex->decoded()) << c.name;
    world->Destroy(sr->node());
    world->Step(1.0 / 60);
  }
}

}  // namespace
}  // namespace eng::test
