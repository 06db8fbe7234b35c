// UI pixels through the renderer: fill amounts, masks, canvas group alpha and raw image sampling,
// and text sizes through the Text widget. The canvas here is 100 x 100 units on a 100 x 100 screen.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

class UIWidgetPixels : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Node* c = world->CreateNode("Canvas");
    canvas = c->AddComponent<Canvas>();
    canvas->referenceResolution = {100, 100};
    Canvas::Install(*renderer);
    Font::RegisterLoader(world->resources());
  }
  UIImage* AddImage(Vec2 pos, Vec2 size, Pixel colour, Node* parent = nullptr) {
    Node* n = world->CreateNode("Img", parent ? parent : canvas->node());
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    auto* img = n->AddComponent<UIImage>();
    img->color = colour.ToColor();
    return img;
  }
  // Image rows are top first; y here counts up from the bottom like the UI.
  static Pixel At(const Image& img, int x, int y) { return img.At(x, img.height() - 1 - y); }
  Canvas* canvas = nullptr;
  const Pixel red{255, 0, 0, 255}, clear{0, 0, 0, 255};  // the screen is cleared to black
};

TEST_F(UIWidgetPixels, FillAmountsCoverTheirShareOfTheRectangle) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    std::vector<std::pair<Vec2, bool>> probes;  // (x, y) from the bottom-left, filled?
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, {{{20, 50}, true}, {{80, 50}, false}}},
      {FillMethod::Horizontal, 1, 0.25f, {{{90, 50}, true}, {{60, 50}, false}}},
      {FillMethod::Vertical, 0, 0.3f, {{{50, 10}, true}, {{50, 50}, false}}},
      // From the top, clockwise: a quarter is the top-right quadrant.
      {FillMethod::Radial360, 2, 0.25f, {{{75, 75}, true}, {{25, 75}, false}, {{75, 25}, false}}},
      {FillMethod::Radial360,
       2,
       0.75f,
       {{{75, 75}, true}, {{75, 25}, true}, {{25, 25}, true}, {{25, 75}, false}}},
      {FillMethod::Radial360, 0, 0, {{{50, 50}, false}, {{75, 25}, false}}},
  };
  UIImage* img = AddImage({0, 0}, {100, 100}, red);
  img->type = ImageType::Filled;
  for (auto& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    Image frame = Frame();
    for (auto& [p, filled] : c.probes)
      EXPECT_TRUE(PixelNear(At(frame, int(p.x), int(p.y)), filled ? red : clear))
          << int(c.method) << " origin " << c.origin << " amount " << c.amount << " at " << p.x
          << "," << p.y;
  }
}

TEST_F(UIWidgetPixels, SlicedImagesKeepTheirBordersAtPixelSize) {
  // A 4 x 4 picture: a one-pixel red ring around a blue middle, with a one-pixel border.
  Image pic(4, 4, red);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x)
      pic.Set(x, y, {0, 0, 255, 255});
  auto sprite = Sprite::FromTexture(std::make_shared<Texture>(pic, FilterMode::Point), "ring");
  sprite->border = {1, 1, 1, 1};
  UIImage* img = AddImage({0, 0}, {100, 100}, Pixel{255, 255, 255, 255});
  img->sprite = sprite;
  img->type = ImageType::Sliced;
  Image frame = Frame();
  const Pixel blue{0, 0, 255, 255};
  EXPECT_TRUE(PixelNear(At(frame, 0, 50), red));
  EXPECT_TRUE(PixelNear(At(frame, 10, 50), blue));  // stretched picture would still be red here
  EXPECT_TRUE(PixelNear(At(frame, 50, 99), red));
  img->type = ImageType::Simple;
  frame = Frame();
  EXPECT_TRUE(PixelNear(At(frame, 10, 50), red));
}

TEST_F(UIWidgetPixels, MasksClipChildrenAndGroupsMultiplyAlpha) {
  UIImage* mask = AddImage({-25, 0}, {50, 100}, Pixel{0, 0, 255, 255});
  mask->node()->AddComponent<Mask>()->showMaskGraphic = false;
  AddImage({25, 0}, {100, 40}, red,
           mask->node());  // spans the whole width, clipped to the left half
  Image frame = Frame();
  EXPECT_TRUE(PixelNear(At(frame, 10, 50), red));
  EXPECT_TRUE(PixelNear(At(frame, 10, 90), clear));  // the mask's own picture is hidden
  EXPECT_TRUE(PixelNear(At(frame, 75, 50), clear));

  auto* group = mask->node()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  frame = Frame();
  EXPECT_NEAR(At(frame, 10, 50).r, 128, 2);
  group->alpha = 0;
  frame = Frame();
  EXPECT_TRUE(PixelNear(At(frame, 10, 50), clear));
}

TEST_F(UIWidgetPixels, RawImagesSampleNearestOrLinear) {
  Image checker(2, 1);
  checker.Set(0, 0, {0, 0, 0, 255});
  checker.Set(1, 0, {255, 255, 255, 255});
  auto tex = std::make_shared<Texture>(checker, FilterMode::Bilinear);
  Node* n = world->CreateNode("Raw", canvas->node());
  n->AddComponent<RectTransform>()->sizeDelta = {100, 100};
  auto* raw = n->AddComponent<RawImage>();
  raw->SetTexture(tex);
  Image smooth = Frame();
  raw->SetFilter(FilterMode::Point);
  Image sharp = Frame();
  // Just left of the middle: nearest sampling is black, linear blends toward grey.
  EXPECT_LT(At(sharp, 45, 50).r, 5);
  EXPECT_GT(At(smooth, 45, 50).r, 60);
  EXPECT_EQ(tex->filter(), FilterMode::Point);
}

// A text that wraps past its rectangle's height steps its size down until it fits, not below
// the floor; a short one keeps the designed size.
TEST_F(UIWidgetPixels, TextShrinksToFitItsRectangleDownToAFloor) {
  Node* n = world->CreateNode("Message", canvas->node());
  n->AddComponent<RectTransform>()->sizeDelta = {90, 40};
  auto* text = n->AddComponent<Text>();
  text->text = "ab";
  Frame();  // the canvas takes its scale from the screen
  text->ShrinkToFit(16, 8);
  EXPECT_EQ(text->fontSize, 16);
  EXPECT_TRUE(text->FitsHeight());

  text->text = "ab cd ef gh ij kl mn op qr st uv wx";
  text->fontSize = 16;
  ASSERT_FALSE(text->FitsHeight()) << "too long for the rectangle at the designed size";

  text->ShrinkToFit(16, 6);
  EXPECT_LT(text->fontSize, 16);
  EXPECT_TRUE(text->FitsHeight()) << text->fontSize;

  text->text += " and much much more text than any size could ever fit in here at all";
  text->ShrinkToFit(16, 12);
  EXPECT_EQ(text->fontSize, 12) << "never below the floor";
}

TEST_F(UIWidgetPixels, TextPreferredSizesFollowContentAndFontSize) {
  Node* n = world->CreateNode("Label", canvas->node());
  n->AddComponent<RectTransform>()->sizeDelta = {100, 40};
  auto* text = n->AddComponent<Text>();
  text->fontSize = 32;
  text->text = "ab";
  float w2 = text->preferredWidth(), h1 = text->preferredHeight();
  ASSERT_GT(w2, 10);
  text->text = "abab";
  EXPECT_NEAR(text->preferredWidth(), 2 * w2, 2);
  text->text = "ab\nab";
  EXPECT_NEAR(text->preferredWidth(), w2, 0.5);
  EXPECT_NEAR(text->preferredHeight(), 2 * h1, 0.5);
  // Tags add no width.
  text->text = "<color=#ff0000>ab</color>";
  EXPECT_NEAR(text->preferredWidth(), w2, 0.5);
  text->text = "ab";
  text->fontSize = 64;
  EXPECT_NEAR(text->preferredWidth() / w2, 2, 0.2);
  // A missing font falls back to the default one and still measures.
  text->font = "Fonts/NoSuchFont";
  EXPECT_GT(text->preferredWidth(), 10);

  // It draws: white text puts some opaque pixels inside its rectangle.
  text->fontSize = 32;
  text->color = Color::White();
  text->alignment = TextAnchor::MiddleCenter;
  Image frame = Frame();
  int lit = 0;
  for (int y = 30; y < 70; ++y)
    for (int x = 0; x < 100; ++x)
      lit += At(frame, x, y).a > 128;
  EXPECT_GT(lit, 20);

  // Dark text on the dark screen shows only through its light rim.
  auto bright = [&] {
    Image f = Frame();
    int n = 0;
    for (int y = 30; y < 70; ++y)
      for (int x = 0; x < 100; ++x)
        n += At(f, x, y).g > 128;
    return n;
  };
  text->color = Color{0.1f, 0.1f, 0.1f, 1};
  EXPECT_EQ(bright(), 0);
  text->outlineColor = Color::White();
  text->outlineWidth = 1.5f;
  EXPECT_GT(bright(), 20);
}

}  // namespace
}  // namespace eng::test
