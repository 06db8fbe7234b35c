// Sprites on screen: placement, sorting, blending, placeholders and batching, read back as pixels.
#include <gtest/gtest.h>

#include "engine/render/FilledSprite.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Shader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

using SpriteDrawing = GraphicsTest;

TEST_F(SpriteDrawing, SpriteCoversItsPixelsWithThePivotAtTheNode) {
  AddCamera(Color::Black());
  // 20 x 10 px red sprite, 0.2 units right of and 0.3 units above the centre: screen pixels
  // x 60..79, y 15..24 (rows count from the top).
  AddSprite("Red", Solid(20, 10, {255, 0, 0, 255}), {0.2f, 0.3f, 0});
  Image img = Frame();
  struct Probe {
    int x, y;
    bool red;
  } probes[] = {{60, 15, true},  {79, 24, true},  {59, 20, false},
                {80, 20, false}, {70, 14, false}, {70, 25, false}};
  for (auto& p : probes)
    EXPECT_TRUE(PixelNear(img.At(p.x, p.y), p.red ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 0, 255}))
        << p.x << "," << p.y;
}

TEST_F(SpriteDrawing, FlipAndPivotMoveTheTexture) {
  AddCamera(Color::Black());
  // Left column red, right column blue.
  Image two(2, 1, {0, 0, 255, 255});
  two.Set(0, 0, {255, 0, 0, 255});
  auto tex = std::make_shared<Texture>(two, FilterMode::Point);
  auto* plain = AddSprite("Plain", tex, {-0.2f, 0, 0});
  auto* flipped = AddSprite("Flipped", tex, {0.2f, 0, 0});
  flipped->flipX = true;
  plain->node()->SetLocalScale({10, 10, 1});
  flipped->node()->SetLocalScale({10, 10, 1});
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(25, 50), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(35, 50), {0, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(img.At(65, 50), {0, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(img.At(75, 50), {255, 0, 0, 255}));
  // A pivot at the bottom-left corner puts the sprite up and right of its node.
  plain->sprite->pivot = {0, 0};
  plain->node()->SetLocalPosition({0, 0, 0});
  flipped->node()->SetActive(false);
  img = Frame();
  EXPECT_TRUE(PixelNear(img.At(55, 45), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(45, 55), {0, 0, 0, 255}));
}

// A ring that fills clockwise from the top: the share of a turn decides which quarters show.
TEST_F(SpriteDrawing, AFilledSpriteShowsItsShareOfATurnFromTheTop) {
  AddCamera(Color::Black());
  Node* n = world->CreateNode("Ring");
  auto* ring = n->AddComponent<FilledSprite>();
  ring->sprite = Sprite::FromTexture(Solid(80, 80, {255, 255, 255, 255}), "Ring");
  struct Case {
    float fill;
    bool topRight, bottomRight, bottomLeft, topLeft;
  } cases[] = {{0, false, false, false, false},
               {0.25f, true, false, false, false},
               {0.5f, true, true, false, false},
               {0.8f, true, true, true, false},
               {1, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    ring->SetFillAmount(c.fill);
    EXPECT_EQ(ring->visible(), c.fill > 0);
    Image img = Frame();
    // Points in each quarter, rows from the top; 0.8 of a turn ends 18 degrees above the left
    // middle, so the probe high in the top-left quarter stays empty.
    auto white = [&](int x, int y) { return PixelNear(img.At(x, y), {255, 255, 255, 255}); };
    EXPECT_EQ(white(70, 30), c.topRight);
    EXPECT_EQ(white(70, 70), c.bottomRight);
    EXPECT_EQ(white(30, 70), c.bottomLeft);
    EXPECT_EQ(white(30, 20), c.topLeft);
  }
}

TEST_F(SpriteDrawing, SortingLayerThenOrderThenHierarchyDecidesWhatIsOnTop) {
  struct Case {
    const char* name;
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    bool aOnTop;  // A comes first in the hierarchy
  } cases[] = {
      {"same layer and order: later in hierarchy wins", "Default", 0, "Default", 0, false},
      {"higher order wins", "Default", 5, "Default", 0, true},
      {"higher layer beats order", "Hint", -10, "Default", 10, true},
      {"Top above Hint", "Hint", 0, "Top", 0, false},
      {"Background below Default", "Background", 99, "Default", -99, false},
      {"unknown layer counts as Default", "Nope", 1, "Default", 0, true},
  };
  LogCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.reset();
    world = std::make_unique<World>();
    world->MakeCurrent();
    renderer = std::make_unique<Renderer>(*world, 100, 100);
    AddCamera(Color::Black());
    Node* parent = world->CreateNode("Parent");
    auto* a = AddSprite("A", Solid(10, 10, {255, 0, 0, 255}), {}, parent);
    auto* b = AddSprite("B", Solid(10, 10, {0, 0, 255, 255}));
    a->sortingLayer = c.layerA, a->orderInLayer = c.orderA;
    b->sortingLayer = c.layerB, b->orderInLayer = c.orderB;
    Image img = Frame();
    EXPECT_TRUE(
        PixelNear(img.At(50, 50), c.aOnTop ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255}));
    EXPECT_EQ(world->drawOrderOf(a->node()) > world->drawOrderOf(b->node()), c.aOnTop);
  }
}

TEST_F(SpriteDrawing, DrawOrderSeamRanksNodesAndIgnoresNodesWithoutSprites) {
  AddCamera();
  auto* back = AddSprite("Back", Solid(2, 2, {255, 255, 255, 255}));
  auto* front = AddSprite("Front", Solid(2, 2, {255, 255, 255, 255}));
  Node* empty = world->CreateNode("Empty");
  ASSERT_TRUE(world->drawOrderOf);
  EXPECT_LT(world->drawOrderOf(back->node()), world->drawOrderOf(front->node()));
  EXPECT_EQ(world->drawOrderOf(empty), -1);
  front->node()->SetActive(false);
  EXPECT_EQ(world->drawOrderOf(front->node()), -1) << "inactive nodes are not drawn";
}

TEST_F(SpriteDrawing, AlphaBlendsOverWhatIsBehindAndColourTints) {
  AddCamera(Color::Black());
  auto* white = AddSprite("White", Solid(10, 10, {255, 255, 255, 255}));
  white->color = {1, 0.5f, 0, 1};  // tint: orange
  auto* glass = AddSprite("Glass", Solid(10, 10, {0, 0, 255, 128}));
  glass->node()->SetLocalPosition({0.05f, 0, 0});
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(47, 50), {255, 128, 0, 255}));
  // 50% blue over orange: (255 * 0.5, 128 * 0.5, 255 * 0.5).
  EXPECT_TRUE(PixelNear(img.At(52, 50), {127, 64, 128, 255}, 2));
  // 50% blue over the black background.
  EXPECT_TRUE(PixelNear(img.At(57, 50), {0, 0, 128, 255}, 2));
}

TEST_F(SpriteDrawing, MissingPictureDrawsTheCheckerAndWarnsOncePerName) {
  AddCamera(Color::Black());
  LogCapture log;
  Node* n = world->CreateNode("Missing");
  auto* sr = n->AddComponent<SpriteRenderer>();
  sr->SwapSprite("Art/NoSuchPicture");
  sr->SwapSprite("Art/NoSuchPicture");
  auto again = Sprite::Load(world->resources(), "Art/NoSuchPicture");
  ASSERT_TRUE(sr->sprite);
  EXPECT_TRUE(sr->sprite->placeholder);
  EXPECT_EQ(log.warnings.size(), 1u);
  // One world unit: the checker fills the 100 x 100 screen, magenta in its top-left cell.
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(2, 2), {255, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(img.At(15, 2), {0, 0, 0, 255}));
}

TEST_F(SpriteDrawing, PrefabFieldsReadSpriteColourLayerAndMaterial) {
  LogCapture log;
  world->resources().Provide<Sprite>(
      "Art/Dot", Sprite::FromTexture(Solid(4, 4, {255, 255, 255, 255}), "Art/Dot"));
  Json doc = Json::parse(R"({"nodes":[{"name":"Dot","components":[{"type":"SpriteRenderer",
      "sprite":"Art/Dot","color":"#ff0000","sortingLayer":"Hint","orderInLayer":3,"flipX":true,
      "material":"Sprites/Masked"}]}]})");
  ASSERT_TRUE(LoadScene(*world, doc, "test"));
  auto* sr = world->Find("Dot")->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr);
  EXPECT_EQ(sr->sprite->name, "Art/Dot");
  EXPECT_EQ(sr->color, Color(1, 0, 0, 1));
  EXPECT_EQ(sr->sortingLayerIndex(), 2);
  EXPECT_EQ(sr->orderInLayer, 3);
  EXPECT_TRUE(sr->flipX);
  ASSERT_TRUE(sr->sharedMaterial());
  EXPECT_EQ(sr->sharedMaterial()->shader()->name(), "Sprites/Masked");
  EXPECT_TRUE(log.warnings.empty());
}

// Consecutive sprites with the stock material share a draw call across up to eight textures;
// each still shows its own texture.
TEST_F(SpriteDrawing, ConsecutiveStockSpritesShareADrawCallAcrossEightTextures) {
  // As with a GPU driver; the offscreen tests draw on a software rasteriser.
  QuadBatch::SetSeveralTexturesPerDraw(true);
  struct Reset {
    ~Reset() { QuadBatch::SetSeveralTexturesPerDraw(std::nullopt); }
  } reset;
  struct Case {
    const char* pattern;  // one letter per sprite in drawing order, left to right: its texture
    int drawCalls;
  } cases[] = {{"", 0},         {"AAAA", 1},      {"AABB", 1},       {"ABAB", 1},
               {"ABCDEFGH", 1}, {"ABCDEFGHI", 2}, {"ABCDEFGHIA", 2}, {"AAAABBBBCC", 1}};
  auto colour = [](char letter) {
    const int k = letter - 'A';
    return Pixel{uint8_t(30 + 25 * k), uint8_t(255 - 25 * k), uint8_t(k * 70 % 256), 255};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    renderer.reset();
    world = std::make_unique<World>();
    world->MakeCurrent();
    renderer = std::make_unique<Renderer>(*world, 100, 100);
    AddCamera();
    std::map<char, std::shared_ptr<Texture>> textures;
    float x = -0.45f;
    for (const char* p = c.pattern; *p; ++p, x += 0.1f) {
      auto& t = textures[*p];
      if (!t) t = Solid(10, 10, colour(*p));
      AddSprite(std::string(1, *p), t, {x, 0, 0});
    }
    Image img = Frame();
    EXPECT_EQ(renderer->drawCalls(), c.drawCalls);
    for (int i = 0; c.pattern[i]; ++i)
      EXPECT_TRUE(PixelNear(img.At(5 + 10 * i, 50), colour(c.pattern[i]))) << "sprite " << i;
  }
}

TEST_F(SpriteDrawing, ChangingAMaterialBetweenSpritesSplitsTheBatch) {
  AddCamera();
  auto tex = Solid(2, 2, {255, 255, 255, 255});
  auto mat = Material::DefaultSprite()->Clone();
  auto* a = AddSprite("A", tex);
  auto* b = AddSprite("B", tex);
  a->SetSharedMaterial(mat);
  b->SetSharedMaterial(mat);
  Frame();
  EXPECT_EQ(renderer->drawCalls(), 1);
  b->material()->SetColor("_Color", {1, 0, 0, 1});  // b now has its own copy
  Frame();
  EXPECT_EQ(renderer->drawCalls(), 2);
}

}  // namespace
}  // namespace eng::test
