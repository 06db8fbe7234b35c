// Item users: one without an element to hand items to warns and refuses them all, and the
// receiver for all its children counts the item users below it (inactive ones too) and ends when
// each has taken its item.
#include "game/puzzle/ItemUser.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/PZG_UseItem.h"
#include "support/EngineTestSupport.h"

namespace bbtest {

using bb::GameState;

constexpr double kUserFrame = 1.0 / 60;

// Each test gets its own world, made current before the test body runs, so nodes found by name
// cannot come from another test.
class ItemUserTest : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeCurrent(); }
  eng::UIImage* Picture(const std::string& name, const std::string& sprite,
                        eng::Node* parent = nullptr) {
    eng::Node* n = world.CreateNode(name);
    if (parent) n->SetParent(parent, false);
    n->AddComponent<eng::RectTransform>();
    auto* img = n->AddComponent<eng::UIImage>();
    img->sprite = eng::Sprite::Placeholder(sprite);
    return img;
  }
  // The wanted picture is a separate node outside `parent`: "CupSpot" under the table gets a
  // parentless "CupSpotWants" showing Story/cup. The spot's own picture is Story/spot, whatever it
  // wants.
  bb::ItemUser* User(const std::string& name, const std::string& wants, eng::Node* parent) {
    auto* user = Picture(name, "Story/spot", parent)->node()->AddComponent<bb::ItemUser>();
    user->targetItem = Picture(name + "Wants", wants);
    return user;
  }
  eng::World world;
};

TEST_F(ItemUserTest, WithoutAnElementItWarnsAndRefusesEveryItem) {
  enginetest::LogCapture log;
  eng::Node* shelf = world.CreateNode("Shelf");
  bb::ItemUser* user = User("Spot", "Story/vase", shelf);
  world.Step(kUserFrame);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"道具没有使用者"}));
  // This picture has the very sprite the spot wants, so the refusal below comes from the absent
  // element and not from a mismatch.
  eng::UIImage* vase = Picture("Vase", "Story/vase");
  EXPECT_FALSE(user->UseItem(vase));
  // One more frame runs before the lookup, so a removal deferred to the step would be noticed too.
  world.Step(kUserFrame);
  EXPECT_NE(world.Find("Vase"), nullptr) << "the item stays";
}

TEST_F(ItemUserTest, AllChildrenEndsWhenEveryUserBelowHasTakenItsItem) {
  eng::Node* table = world.CreateNode("Table");
  auto* all = table->AddComponent<bb::PZG_UseItemAllChildren>();
  all->autoStart = true;
  bb::ItemUser* cup = User("CupSpot", "Story/cup", table);
  bb::ItemUser* plate = User("PlateSpot", "Story/plate", table);
  plate->node()->SetActive(false);  // counted all the same
  world.Step(kUserFrame);
  ASSERT_EQ(all->gameState, GameState::Start);
  EXPECT_EQ(all->userCount(), 2u);
  EXPECT_EQ(cup->user(), all) << "the user hands items to the element above it";

  // The refused plate must survive this call, because the same node is looked up by name and
  // handed to its proper spot further down.
  EXPECT_FALSE(cup->UseItem(Picture("Plate", "Story/plate")));
  EXPECT_TRUE(cup->UseItem(Picture("Cup", "Story/cup")));
  EXPECT_EQ(all->usedCount(), 1);
  // One of two users is served, so the inactive plate spot still holds the end back.
  EXPECT_EQ(all->gameState, GameState::Start);
  plate->node()->SetActive(true);
  world.Step(kUserFrame);
  EXPECT_TRUE(plate->UseItem(world.Find("Plate")->GetComponent<eng::UIImage>()));
  // No step lies between the last item and this check: the end comes within the UseItem call
  // itself.
  EXPECT_EQ(all->gameState, GameState::End);
  EXPECT_FALSE(all->OnUse()) << "an ended receiver takes nothing";
  // The direct call after the end leaves the count at 2, not 3.
  EXPECT_EQ(all->usedCount(), 2);
}

}  // namespace bbtest
