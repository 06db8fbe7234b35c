// Effect components: pointer hits handed from a button to its first child and back (with a
// delay), colliders switched, a body dropped, a skin changed, and tiles swapping pictures only
// with a tile of their own type.
#include "game/puzzle/EffectComponents.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Json.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/PuzzleFixture.h"

namespace bbtest {

using bb::GameState;

class EffectComponentsTest : public PuzzleFixture {
 protected:
  // A button picture with an icon on its first child, and a caption with a mark on its first.
  struct Button {
    eng::UIImage *image, *icon;
    eng::Text *caption, *mark;
  };
  Button MakeButton(eng::Node* owner) {
    Button b{};
    eng::Node* img = world.CreateNode("Button", owner);
    b.image = img->AddComponent<eng::UIImage>();
    b.icon = world.CreateNode("Icon", img)->AddComponent<eng::UIImage>();
    b.caption = owner->AddComponent<eng::Text>();
    b.mark = world.CreateNode("Mark", owner)->AddComponent<eng::Text>();
    return b;
  }
};

TEST_F(EffectComponentsTest, RaycastOffHandsTheHitsToTheFirstChild) {
  eng::Node* n = Staged("Owner");
  Button b = MakeButton(n);
  b.icon->raycastTarget = b.mark->raycastTarget = false;
  // The listed image, and the own text since no text is listed.
  Add<bb::PZG__Component_RaycastOff>(n)->targets = {b.image};
  Wake(n);
  EXPECT_FALSE(b.image->raycastTarget);
  EXPECT_TRUE(b.icon->raycastTarget);
  EXPECT_FALSE(b.caption->raycastTarget);
  // The own node's first child is the button picture, not a text: the mark is left alone.
  EXPECT_FALSE(b.mark->raycastTarget);
}

TEST_F(EffectComponentsTest, RaycastOnWaitsForItsDelay) {
  for (float delay : {0.0f, 0.5f}) {
    SCOPED_TRACE(delay);
    eng::Node* n = Staged("Owner");
    Button b = MakeButton(n);
    for (eng::Graphic* g : {static_cast<eng::Graphic*>(b.image), static_cast<eng::Graphic*>(b.icon),
                            static_cast<eng::Graphic*>(b.caption)})
      g->raycastTarget = false;
    auto* on = Add<bb::PZG__Component_RaycastOn>(n);
    on->delay = delay;
    on->targets = {b.image};
    on->targets_text = {b.caption};
    Wake(n);
    if (delay > 0) {
      Frames(29);
      EXPECT_FALSE(b.image->raycastTarget) << "before the delay";
      Frames(2);
    }
    EXPECT_TRUE(b.image->raycastTarget);
    EXPECT_TRUE(b.icon->raycastTarget);
    EXPECT_TRUE(b.caption->raycastTarget);
    world.DestroyImmediate(n);
  }
}

TEST_F(EffectComponentsTest, CollidersBodiesAndSkinsAreSwitched) {
  eng::Node* thing = world.CreateNode("Thing");
  auto* box = thing->AddComponent<eng::BoxCollider2D>();
  auto* body = thing->AddComponent<eng::Rigidbody2D>();
  body->SetSimulated(false);
  auto* skeleton = world.CreateNode("Puppet")->AddComponent<eng::SkeletonGraphic>();
  skeleton->SetSkeletonData(eng::SkeletonData::Parse(
      eng::Json::parse(R"({"skins": {"default": {}, "summer": {}}})"), "puppet"));

  eng::Node* n = Staged("Switch", GameState::Wait);
  auto* off = Add<bb::PZG__Component_ColliderOn>(n);
  off->isOn = false;
  off->targets = {box, eng::Ref<eng::Collider2D>()};
  Add<bb::PZG__Component_RigSimulateOn>(n)->rigidbody2 = body;
  auto* skin = Add<bb::PZG__Component_SkeletonSkin>(n);
  skin->skinName = "summer";
  skin->skeleton = skeleton;
  Wake(n)->PZG_Start();
  EXPECT_FALSE(box->enabled());
  EXPECT_TRUE(body->simulated());
  EXPECT_FLOAT_EQ(body->velocity().y, -30);
  EXPECT_EQ(skeleton->skin(), "summer");
  off->isOn = true;
  off->ActiveStuff(nullptr);
  EXPECT_TRUE(box->enabled());
}

// Two tiles lying on each other exchange pictures when they share a type; the tile that swapped
// calls its element with its own node.
TEST_F(EffectComponentsTest, SwapSpriteExchangesPicturesOnlyWithItsOwnType) {
  struct Case {
    const char* what;
    int otherType;
    float otherX;
    bool swapped;
  };
  const Case cases[] = {
      {"the same type, on top", 1, 0.5f, true},
      {"another type, on top", 2, 0.5f, false},
      {"the same type, apart", 1, 5, false},
  };
  auto red = eng::Sprite::Placeholder("red"), blue = eng::Sprite::Placeholder("blue");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto tile = [&](const std::string& name, int type, float x, eng::SpritePtr s) {
      eng::Node* n = Staged(name);
      n->AddComponent<eng::BoxCollider2D>()->SetTrigger(true);
      n->AddComponent<eng::UIImage>()->sprite = std::move(s);
      Listen(n);
      Add<bb::PZG__Component_SwapSprite>(n, GameState::Tap)->swapType = type;
      bb::PZG_Base* e = Wake(n);
      n->SetLocalPosition({x, 0, 0});  // after its rectangle woke at 0
      return e;
    };
    bb::PZG_Base* mine = tile("Mine", 1, 0, red);
    bb::PZG_Base* other = tile("Other", c.otherType, c.otherX, blue);
    Frames(1);  // the tiles take their collider and picture at their first frame
    mine->OnTapCallBack(nullptr);
    auto* mineImg = mine->node()->GetComponent<eng::UIImage>();
    auto* otherImg = other->node()->GetComponent<eng::UIImage>();
    EXPECT_EQ(mineImg->sprite, c.swapped ? blue : red);
    EXPECT_EQ(otherImg->sprite, c.swapped ? red : blue);
    EXPECT_EQ(Log(), c.swapped ? "Mine:Call(Mine)" : "");
    world.DestroyImmediate(mine->node());
    world.DestroyImmediate(other->node());
  }
}

}  // namespace bbtest
