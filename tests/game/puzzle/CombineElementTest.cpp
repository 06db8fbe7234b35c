// Combine elements judged through real overlap queries: the pot game ends on its last picture,
// the recipe sums (16 + drops: 24 ends, 30 is wrong and play goes on), and the two-object rule
// that reports a wrong drop only once every wrong object has been dropped.
#include "game/puzzle/PZG_Combine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/ItemInfo.h"

namespace bbtest {

using bb::GameState;

constexpr double kCombineFrame = 1.0 / 60;

// Fixture for elements that look for ingredients lying on their own collider. Box() makes pots and
// ingredients, Picture() the images that show progress, and Drop() moves an ingredient onto the
// pot and asks the element to judge it.
class CombineElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    physics = std::make_unique<eng::Physics>(world);
  }
  // A unit trigger box. The tests put ingredients at x = 5 and 3 apart in y, so at first none of
  // them touches the pot at the origin or each other. A value of 0 means that the node gets no
  // ItemInfo.
  eng::Collider2D* Box(const std::string& name, eng::Vec2 at, int value = 0) {
    eng::Node* n = world.CreateNode(name);
    n->SetLocalPosition({at.x, at.y, 0});
    auto* c = n->AddComponent<eng::BoxCollider2D>();
    c->SetSize({1, 1});
    c->SetTrigger(true);
    if (value) n->AddComponent<bb::ItemInfo>()->intValue = value;
    return c;
  }
  eng::UIImage* Picture(int value) {
    eng::Node* n = world.CreateNode("Picture" + std::to_string(value));
    n->AddComponent<eng::RectTransform>();
    n->AddComponent<bb::ItemInfo>()->intValue = value;
    return n->AddComponent<eng::UIImage>();
  }
  // Puts the ingredient onto the pot and drops it there.
  template <class Pot>
  void Drop(Pot* pot, eng::Collider2D* ingredient) {
    // The pot stands at the origin, so this makes the two boxes overlap completely. OnUse()
    // follows without a frame between, which means the overlap query has to see the new position
    // at once.
    ingredient->node()->SetLocalPosition({0, 0, 0});
    pot->OnUse();
    world.Step(kCombineFrame);
  }
  // Declared before physics on purpose: members are destroyed in reverse order, so the physics
  // goes before the world it was built on.
  eng::World world;
  std::unique_ptr<eng::Physics> physics;
};

// The first picture already shows at the start, so three pictures take two drops: Egg leads to
// picture 2, Milk to picture 3 and the end. Salt is never dropped, which shows that the pictures
// decide the end and not the number of ingredients.
TEST_F(CombineElementTest, PotWithThreePicturesEndsAfterTheSecondDrop) {
  auto* pot = Box("Pot", {0, 0})->node()->AddComponent<bb::PZG_ItemsCombine>();
  pot->col1 = pot->node()->GetComponent<eng::Collider2D>();
  std::vector<eng::Collider2D*> food = {Box("Egg", {5, 0}), Box("Milk", {5, 3}),
                                        Box("Salt", {5, 6})};
  for (auto* f : food)
    pot->colliders.emplace_back(f);
  for (int v : {1, 2, 3})
    pot->images.emplace_back(Picture(v));
  // The fields are filled in after the component was added, so the start is left to the first
  // frame, when colliders and pictures are in place.
  pot->autoStart = true;
  world.Step(kCombineFrame);
  ASSERT_EQ(pot->gameState, GameState::Start);
  EXPECT_TRUE(pot->images[0]->enabled());
  pot->OnUse();  // nothing on the pot
  EXPECT_EQ(pot->index(), 0);
  Drop(pot, food[0]);
  EXPECT_EQ(pot->gameState, GameState::Start);
  EXPECT_TRUE(pot->images[1]->enabled());
  EXPECT_FALSE(pot->images[0]->enabled());
  Drop(pot, food[1]);
  EXPECT_EQ(pot->gameState, GameState::End);
  EXPECT_TRUE(pot->images[2]->enabled());
}

TEST_F(CombineElementTest, RecipeEndsAtTwentyFourAndCallsThirtyWrong) {
  struct Case {
    const char* what;
    std::vector<int> drops;
    GameState state;
    bool wrong;
  };
  // Traced from 16: 16 + 8 = 24 ends at once; 16 + 4 = 20 goes on and 20 + 4 = 24 ends; 16 + 14 =
  // 30 dispatches OnWrong but stays in Start; 16 + 6 = 22 has no picture of its own, so the
  // picture check below expects all four to be off.
  const Case cases[] = {
      {"8 in one drop", {8}, GameState::End, false},
      {"4 and 4", {4, 4}, GameState::End, false},
      {"14 reaches 30", {14}, GameState::Start, true},
      {"6 stays under", {6}, GameState::Start, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* pot = Box("Pot", {0, 0})->node()->AddComponent<bb::PZG_ItemsCombineExt>();
    pot->col1 = pot->node()->GetComponent<eng::Collider2D>();
    std::vector<eng::Collider2D*> food;
    for (size_t i = 0; i < c.drops.size(); ++i) {
      food.push_back(Box("Food" + std::to_string(i), {5, 3.0f * float(i)}, c.drops[i]));
      pot->colliders.emplace_back(food.back());
    }
    for (int v : {16, 20, 24, 30})
      pot->images.emplace_back(Picture(v));
    pot->autoStart = true;
    world.Step(kCombineFrame);
    for (auto* f : food)
      Drop(pot, f);
    EXPECT_EQ(pot->gameState, c.state);
    EXPECT_EQ(pot->lastActiveState == GameState::OnWrong, c.wrong);
    // The picture of the reached sum shows, and no other.
    for (auto& img : pot->images)
      EXPECT_EQ(img->enabled(),
                img->node()->GetComponent<bb::ItemInfo>()->intValue == pot->startNum);
    // The cases share one world and the next pot takes the same place, so this one must go first.
    // The pot's image list is still read after this call; the objects go away in the step that
    // follows.
    world.Destroy(pot->node());
    for (auto& img : pot->images)
      world.Destroy(img->node());
    world.Step(kCombineFrame);
  }
}

TEST_F(CombineElementTest, TwoObjectRuleReportsWrongOnlyAfterTheLastWrongObject) {
  auto* target = Box("Target", {0, 0})->node()->AddComponent<bb::PZG_Combine2Obj>();
  auto* rightObj = Box("Right", {5, 0});
  std::vector<eng::Collider2D*> wrong = {Box("WrongA", {5, 3}), Box("WrongB", {5, 6})};
  target->onEndObj.emplace_back(rightObj);
  for (auto* w : wrong)
    target->onWrongObj.emplace_back(w);
  target->hideWrongObj = true;
  target->allWrongTrigger = true;
  // Started directly, so the first drop needs no frame before it.
  target->PZG_Start();
  Drop(target, wrong[0]);
  EXPECT_FALSE(wrong[0]->node()->activeSelf()) << "a wrong object is hidden";
  EXPECT_FALSE(target->lastActiveState.has_value()) << "not yet: one wrong object is left";
  Drop(target, wrong[1]);
  // With WrongA and WrongB both dropped the wrong result is reported. The state remains Start,
  // which is what lets the right object still end the element below.
  EXPECT_EQ(target->lastActiveState, GameState::OnWrong);
  EXPECT_EQ(target->gameState, GameState::Start);
  Drop(target, rightObj);
  EXPECT_EQ(target->gameState, GameState::End);
}

}  // namespace bbtest
