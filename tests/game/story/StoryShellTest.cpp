// The story shell driven in a bare world: menu transitions and their fade guard, level unlocking
// and the menu reveal, the item banner (fill, full, compaction, an interrupted flight), banner
// items combining and being used, dialog typing and taps, and the floating message's timing.
#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/common/SaveKeys.h"
#include "game/puzzle/ItemUser.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG_UseItem.h"
#include "game/puzzle/VisibilityComponents.h"
#include "game/story/DownBannerToggle.h"
#include "game/story/GamingDialogCtr.h"
#include "game/story/GamingMsgCtr.h"
#include "game/story/GamingUI.h"
#include "game/story/ItemContainer.h"
#include "game/story/MenuController.h"
#include "game/story/StoryHints.h"
#include "game/story/StoryHookComponents.h"
#include "game/story/StoryLevelRoot.h"
#include "game/story/StoryMenu.h"
#include "game/ui/ConfirmUI.h"

namespace bbtest {

namespace {

// The length of one simulated step. The tests measure time in these steps, not on the clock, so a
// wait gives the same result on a slow machine.
constexpr double kFrame = 1.0 / 60;

// Base for the menu, banner, dialog and message tests. It has input, UI events and physics but no
// renderer, and nothing advances until a test steps the world.
class StoryShellTest : public ::testing::Test {
 protected:
  // Derived fixtures call this first, so that the world is already current when they create their
  // nodes.
  void SetUp() override { world.MakeCurrent(); }
  // The flag is static and outlives the fixture. A test that left it set would make the dialogs of
  // the next test ignore their taps.
  void TearDown() override { bb::ConfirmUI::isShowing = false; }

  void Run(double seconds) {
    // Rounds to the nearest whole frame, so 0.65 s is 39 steps even if the division lands just
    // under 39. Less than half a frame gives no step at all.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
      world.Step(kFrame);
  }
  void Tap() {
    // Press and release each get their own step, so a tap costs two frames, about 0.033 s, which
    // counts in the tests' timings. The point matters only when something lies under it: the
    // covers in the dialog tests stretch over the whole canvas to catch it.
    input.SimulatePress(10, 10);
    world.Step(kFrame);
    input.SimulateRelease();
    world.Step(kFrame);
  }
  eng::Node* Make(const std::string& name, eng::Node* parent = nullptr) {
    eng::Node* n = world.CreateNode(name);
    if (parent) n->SetParent(parent, false);
    return n;
  }
  // A level root with a number and, optionally, its combination table.
  bb::StoryLevelRoot* Level(int index) {
    eng::Node* n = Make("Level");
    // The node is inactive while it is filled in, so the component has its number before it is
    // switched on. The other fixtures build their nodes the same way.
    n->SetActive(false);
    auto* level = n->AddComponent<bb::StoryLevelRoot>();
    level->levelIndex = index;
    n->SetActive(true);
    return level;
  }

  // The world must stay the first of these members. The other three are constructed from it, and
  // C++ builds members in declaration order and destroys them in reverse, so the world outlives
  // its users.
  eng::World world;
  eng::Input input{world};
  eng::EventSystem events{world, input};
  eng::Physics physics{world};
};

// ---- menu ----

class MenuTest : public StoryShellTest {
 protected:
  void SetUp() override {
    StoryShellTest::SetUp();
    eng::Node* n = Make("Story");
    menu = n->AddComponent<bb::MenuController>();
    menu->uiGroup = n->AddComponent<eng::CanvasGroup>();
    story = n->AddComponent<bb::StoryMenu>();
    story->comingSoon = Make("Soon", n);
    // Icons count from 0 and levels from 1: icon k stands for level k + 1. Winning level 1
    // therefore lights the sparkle of icon 0 and opens icon 1.
    for (int k = 0; k < 3; ++k) {
      eng::Node* icon = Make("Icon" + std::to_string(k), n);
      story->levelMenuIconArr.push_back(icon->AddComponent<eng::CanvasGroup>());
      auto* item = icon->AddComponent<bb::StoryMenuItem>();
      item->txtImages.push_back(Make("Sparkle", icon)->AddComponent<eng::UIImage>());
      item->nextLevelImage = Make("Heart", icon)->AddComponent<eng::UIImage>();
    }
    Level(3);
    // One frame for the new components to start before a test drives them.
    world.Step(kFrame);
  }
  // The icon's group alpha tells locked from open: 0 is locked, 1 is open, and values between
  // occur while it is being revealed.
  float IconAlpha(int k) const { return story->levelMenuIconArr[k]->alpha; }
  bb::StoryMenuItem* Item(int k) const {
    return story->levelMenuIconArr[k]->GetComponent<bb::StoryMenuItem>();
  }
  // The won mark and the new mark of icon k.
  float SparkleAlpha(int k) const { return Item(k)->txtImages[0]->color.a; }
  float HeartAlpha(int k) const { return Item(k)->nextLevelImage->color.a; }

  bb::MenuController* menu = nullptr;
  bb::StoryMenu* story = nullptr;
};

// A stored count of 0 or below still opens the first level, and winning it opens the second.
TEST_F(MenuTest, AStoredStoryCountBelowOneStillOpensTheFirstLevel) {
  // INT_MIN is the hard case: subtracting one from it overflows an int, so a count must be raised
  // to 1 before it is used in such arithmetic.
  for (int stored : {0, -1, INT_MIN}) {
    SCOPED_TRACE(stored);
    world.prefs().SetInt("UnlockStoryLevel", stored);
    story->Refresh(false);
    EXPECT_FLOAT_EQ(IconAlpha(0), 1);
    EXPECT_TRUE(story->levelMenuIconArr[0]->blocksRaycasts);
    EXPECT_FLOAT_EQ(IconAlpha(1), 0);
  }
  // The last count the loop stored was INT_MIN. Winning level 1 has to give 2, the same as from a
  // fresh save, and not the stored number plus one.
  menu->MenuStartLevel(1, true);
  // Waits out the fade of the start. A call made during it could be dropped by the guard that the
  // next test checks.
  Run(0.4);
  menu->StoryLevelFinish(1);
  EXPECT_EQ(world.prefs().GetInt("UnlockStoryLevel"), 2);
}

TEST_F(MenuTest, ASecondTransitionWithinTheFadeIsDropped) {
  struct Case {
    const char* name;
    bool returnFirst;  // ShowMenu, then MenuStartLevel; else the other way round
  };
  for (const Case& c : {Case{"start then return", false}, Case{"return then start", true}}) {
    SCOPED_TRACE(c.name);
    // Puts the menu where the first transition begins: visible when a level is about to start,
    // hidden when the player comes back from one.
    menu->uiGroup->alpha = c.returnFirst ? 0.0f : 1.0f;
    if (c.returnFirst) {
      menu->ShowMenu();
      Run(0.2);
      // This call comes 0.2 s into the fade and must change nothing. Level 5 is used nowhere else
      // in the test, so finding it in curLevelIndex could only mean that the call got through.
      menu->MenuStartLevel(5, true);
      EXPECT_NE(menu->curLevelIndex, 5);
      Run(0.2);
      EXPECT_FLOAT_EQ(menu->uiGroup->alpha, 1);
      EXPECT_TRUE(menu->uiGroup->blocksRaycasts);
    } else {
      menu->MenuStartLevel(3, true);
      // The level number is taken at once, before the fade has run. The call at 0.2 s must then
      // not turn the fade round, so the menu still ends hidden.
      EXPECT_EQ(menu->curLevelIndex, 3);
      Run(0.2);
      menu->ShowMenu();
      Run(0.2);
      EXPECT_FLOAT_EQ(menu->uiGroup->alpha, 0);
      EXPECT_FALSE(menu->uiGroup->blocksRaycasts);
      EXPECT_EQ(world.prefs().GetInt("maxStoryLevel"), 3);
    }
    // The guard must be released by 0.4 s, or the first call of the next case would be dropped as
    // well.
    EXPECT_FALSE(menu->fading);
  }
}

TEST_F(MenuTest, WinningUnlocksTheNextIconAndAReplayUnlocksNothing) {
  // With nothing stored, the first level is open and the second is locked.
  EXPECT_FLOAT_EQ(IconAlpha(0), 1);
  EXPECT_FLOAT_EQ(IconAlpha(1), 0);
  EXPECT_FALSE(story->levelMenuIconArr[1]->blocksRaycasts);

  menu->MenuStartLevel(1, true);
  Run(0.4);
  // The stored count is the number of open levels. Winning level n raises it to n + 1 unless it is
  // already that high, and showUnlockAnim tells the menu that there is something to reveal.
  menu->StoryLevelFinish(1);
  EXPECT_EQ(world.prefs().GetInt("UnlockStoryLevel"), 2);
  EXPECT_TRUE(menu->showUnlockAnim);
  menu->ShowMenu();
  // One frame is about 0.017 s, so marks that fade in over time are still well below 0.2, while
  // marks set without animation would already be at 1.
  world.Step(kFrame);
  // The level won lights its sparkles, the icon unlocked fades in: both have begun.
  EXPECT_LT(SparkleAlpha(0), 0.2f);
  EXPECT_LT(IconAlpha(1), 0.2f);
  // The icon takes taps from the start of its reveal, not just when it is fully visible.
  EXPECT_TRUE(story->levelMenuIconArr[1]->blocksRaycasts);
  Run(1.1);
  EXPECT_FLOAT_EQ(SparkleAlpha(0), 1);
  EXPECT_FLOAT_EQ(HeartAlpha(0), 0) << "entered and won: no longer new";
  EXPECT_FLOAT_EQ(IconAlpha(1), 1);
  EXPECT_FLOAT_EQ(HeartAlpha(1), 1) << "open, never entered";
  EXPECT_FLOAT_EQ(SparkleAlpha(1), 0) << "not won";

  // The same level again: nothing new to unlock, no reveal.
  menu->MenuStartLevel(1, true);
  Run(0.4);
  menu->StoryLevelFinish(1);
  // Level 1 can raise the count to 2 at most, and it is 2 already.
  EXPECT_EQ(world.prefs().GetInt("UnlockStoryLevel"), 2);
  EXPECT_FALSE(menu->showUnlockAnim);
  menu->ShowMenu();
  world.Step(kFrame);
  // Full after a single frame: without a reveal the marks are put straight to their resting values
  // instead of fading up again.
  EXPECT_FLOAT_EQ(SparkleAlpha(0), 1);
  EXPECT_FLOAT_EQ(IconAlpha(1), 1);

  // The last level won: its stars light up, nothing further opens, every icon shows it won.
  world.prefs().SetInt("UnlockStoryLevel", 3);
  // Level 2 is skipped by writing the count directly. The refresh without a reveal brings the
  // icons to rest, so that the next fade seen belongs to level 3.
  story->Refresh(false);
  Run(0.4);
  menu->MenuStartLevel(3, true);
  Run(0.4);
  menu->StoryLevelFinish(3);
  // The count goes one past the three icons. That is how the last level can show as won: icon 2
  // gets its sparkles once the count exceeds 3.
  EXPECT_EQ(world.prefs().GetInt("UnlockStoryLevel"), 4);
  menu->ShowMenu();
  world.Step(kFrame);
  EXPECT_LT(SparkleAlpha(2), 0.2f);
  EXPECT_FLOAT_EQ(IconAlpha(2), 1) << "already open: no reveal";
  Run(1.1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(IconAlpha(k), 1);
    EXPECT_FLOAT_EQ(SparkleAlpha(k), 1);
    EXPECT_FLOAT_EQ(HeartAlpha(k), 0);
  }
  EXPECT_FALSE(story->comingSoon->activeSelf());

  // More unlocked levels than icons: all show, all won, none reveals.
  world.prefs().SetInt("UnlockStoryLevel", 5);
  // Asks for a reveal although the newest open level, the fifth, has no icon. The values are read
  // without a step in between, so a fade started on one of the three icons would show up as an
  // alpha below 1.
  story->Refresh(true);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(IconAlpha(k), 1);
    EXPECT_FLOAT_EQ(SparkleAlpha(k), 1);
    EXPECT_FLOAT_EQ(HeartAlpha(k), 0);
  }
  EXPECT_FALSE(story->comingSoon->activeSelf());
}

// The marks at rest: the heart on an open level never entered, the sparkles on a won one.
TEST_F(MenuTest, TheMarksShowWhatIsNewAndWhatWasWon) {
  // The rule behind the table: icon k is won when unlocked is at least k + 2, and new when
  // unlocked is at least k + 1 while entered is at most k. For 2 unlocked and 1 entered, icon 0 is
  // won and icon 1 is new; icon 2 is still locked and has no mark.
  struct Case {
    int unlocked, entered;
    bool won[3], fresh[3];
  };
  for (const Case& c : {Case{1, 0, {false, false, false}, {true, false, false}},
                        Case{1, 1, {false, false, false}, {false, false, false}},
                        Case{2, 1, {true, false, false}, {false, true, false}},
                        Case{3, 3, {true, true, false}, {false, false, false}},
                        Case{4, 3, {true, true, true}, {false, false, false}}}) {
    SCOPED_TRACE(testing::Message() << c.unlocked << " unlocked, " << c.entered << " entered");
    world.prefs().SetInt("UnlockStoryLevel", c.unlocked);
    world.prefs().SetInt("maxStoryLevel", c.entered);
    story->Refresh(false);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(SparkleAlpha(k), c.won[k] ? 1 : 0) << k;
      EXPECT_FLOAT_EQ(HeartAlpha(k), c.fresh[k] ? 1 : 0) << k;
    }
  }
}

// An icon whose level is an empty root stays locked and never reveals; the bubble says more
// levels are coming. Once the level has content the icon is a level like the others.
TEST_F(MenuTest, APlaceholderIconIsNeverRevealed) {
  // A level root without children is what counts as a placeholder here. The spawn component ties
  // it to icon 2, the third level, while the other two icons have no template and count as real
  // levels.
  eng::Node* stub = Make("Level3Template");
  stub->SetActive(false);
  stub->AddComponent<bb::StoryLevelRoot>();
  auto* spawn = story->levelMenuIconArr[2]->node()->AddComponent<bb::PZG__Component_SpawnLevel>();
  spawn->levelTemplate = stub;
  // With two levels open the player has level 2 ahead, so the bubble stays away until that one is
  // won as well.
  world.prefs().SetInt("UnlockStoryLevel", 2);
  story->Refresh(false);
  EXPECT_FALSE(story->comingSoon->activeSelf()) << "the next level is a real one";

  menu->MenuStartLevel(2, true);
  Run(0.4);
  menu->StoryLevelFinish(2);
  menu->ShowMenu();
  Run(1.1);
  // Winning level 2 would normally open icon 2. The placeholder holds it back: no alpha, no taps
  // and no heart, while the sparkles of the level just won still appear.
  EXPECT_FLOAT_EQ(IconAlpha(2), 0);
  EXPECT_FALSE(story->levelMenuIconArr[2]->blocksRaycasts);
  EXPECT_FLOAT_EQ(HeartAlpha(2), 0);
  EXPECT_FLOAT_EQ(SparkleAlpha(1), 1) << "the level won still shows it";
  EXPECT_TRUE(story->comingSoon->activeSelf());

  // A single child is enough to make the root a real level. The next refresh looks at the template
  // again, so the icon opens without another win.
  Make("Room", stub);
  // Entered up to 2 with level 3 open: icon 2 has not been entered, so its heart lights.
  world.prefs().SetInt("maxStoryLevel", 2);
  story->Refresh(false);
  EXPECT_FLOAT_EQ(IconAlpha(2), 1);
  EXPECT_FLOAT_EQ(HeartAlpha(2), 1);
  EXPECT_FALSE(story->comingSoon->activeSelf());
}

// ---- item banner ----

class BannerTest : public StoryShellTest {
 protected:
  void SetUp() override {
    StoryShellTest::SetUp();
    eng::Node* n = Make("GamingUI");
    ui = n->AddComponent<bb::GamingUI>();
    ui->bannerItems = Make("Slots", n);
    // The order of the children is the order of the slots. They stand 200 apart, so items 100 wide
    // in neighbouring slots do not overlap.
    for (int i = 0; i < 3; ++i) {
      eng::Node* slot = Make("Slot" + std::to_string(i), ui->bannerItems.get());
      slot->SetLocalPosition({200.0f * i, 0, 0});
    }
    ui->temp = Make("Temp", n);
    ui->banner = Make("Banner", n)->AddComponent<eng::CanvasGroup>();
  }
  // The sprite's name is the item's identity in these tests: combining and using are decided by
  // which picture an item carries.
  eng::Node* Item(const std::string& name, const std::string& sprite) {
    eng::Node* n = Make(name);
    n->AddComponent<eng::UIImage>()->sprite = eng::Sprite::Placeholder(sprite);
    return n;
  }
  eng::Node* Slot(int i) const { return ui->bannerItems->child(i); }

  bb::GamingUI* ui = nullptr;
};

TEST_F(BannerTest, ItemsFlyIntoTheFirstEmptySlotUntilTheBannerIsFull) {
  std::vector<eng::Node*> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(Item("Item" + std::to_string(i), "Story/item"));
    ui->MovingItem(items.back(), nullptr, false);
    world.Step(kFrame);
    // The doing flag is up for the whole flight and drops on landing, within the next 0.65 s.
    // Landing also puts the item under its slot and gives it the ItemContainer that makes it a
    // banner item.
    EXPECT_TRUE(ui->doing);
    Run(0.65);
    EXPECT_FALSE(ui->doing);
    EXPECT_EQ(items.back()->parent(), Slot(i));
    EXPECT_NE(items.back()->GetComponent<bb::ItemContainer>(), nullptr);
  }
  eng::Node* extra = Item("Extra", "Story/item");
  // All three slots are taken. The item must keep its place outside the banner, and doing must
  // fall again, or no later item could fly.
  ui->MovingItem(extra, nullptr, false);
  Run(0.7);
  EXPECT_EQ(extra->parent(), nullptr);
  EXPECT_FALSE(ui->doing);
}

TEST_F(BannerTest, ResetClosesGapsInSlotOrder) {
  eng::Node* a = Item("A", "Story/a");
  eng::Node* c = Item("C", "Story/c");
  a->SetParent(Slot(0), false);
  c->SetParent(Slot(2), false);
  // An offset as if the item had been left off centre. The reset has to centre it in its new slot
  // as well as move it.
  c->SetLocalPosition({5, 5, 0});
  ui->ResetItems();
  EXPECT_EQ(a->parent(), Slot(0));
  EXPECT_EQ(c->parent(), Slot(1));
  EXPECT_EQ(c->localPosition(), eng::Vec3(0, 0, 0));
  EXPECT_EQ(Slot(2)->childCount(), 0);
}

TEST_F(BannerTest, CleaningDuringAFlightReleasesTheBannerForTheNextItem) {
  eng::Node* flying = Item("Flying", "Story/item");
  eng::Node* kept = Item("Kept", "Story/item");
  kept->SetParent(Slot(0), false);
  ui->MovingItem(flying, nullptr, false);
  // Well inside the flight, which the test above allows about 0.65 s.
  Run(0.3);
  ASSERT_TRUE(ui->doing);
  // Refs turn empty when their node is destroyed; the plain pointers would dangle and could not be
  // tested.
  eng::Ref<eng::Node> flyingRef(flying), keptRef(kept);
  ui->CleanItems();
  // The flag is released by the call itself, while the nodes are checked one step later. If it
  // waited for the flight to land it would stay up, since the flying item is gone.
  EXPECT_FALSE(ui->doing);
  world.Step(kFrame);
  EXPECT_FALSE(flyingRef);
  EXPECT_FALSE(keptRef);
  EXPECT_FLOAT_EQ(ui->banner->alpha, 1);

  // A story item waiting for the banner now flies at once.
  eng::Node* next = Item("Next", "Story/item");
  next->SetActive(false);
  // Set to Start by hand so that the element accepts the tap, which is then delivered straight to
  // its callback without a pointer.
  next->AddComponent<bb::PZG_Base>()->gameState = bb::GameState::Start;
  next->AddComponent<bb::PZG__Component_StoryItem>()->activeState = bb::GameState::Tap;
  next->SetActive(true);
  next->GetComponent<bb::PZG_Base>()->OnTapCallBack(next);
  Run(0.8);
  // Slot 0 held the kept item before the cleaning, so landing there also shows that the slot was
  // emptied.
  EXPECT_EQ(next->parent(), Slot(0));
}

// ---- banner items: combining and using ----

class ItemDropTest : public BannerTest {
 protected:
  void SetUp() override {
    BannerTest::SetUp();
    // The halves of pair i stand at 2i and 2i + 1 in the combination list, and entry i of the two
    // final lists holds the resulting picture and the element to call. Halves a1 and b1 are
    // entries 2 and 3, so they give pair 1: picture r1 and the element that shows the marker.
    level = Level(1);
    for (const char* s : {"a0", "b0", "a1", "b1"})
      level->itemsCombineArr.push_back(eng::Sprite::Placeholder(std::string("Story/") + s));
    for (const char* s : {"r0", "r1"})
      level->itemsCombineFinalArr.push_back(eng::Sprite::Placeholder(std::string("Story/") + s));
    marker = Make("Marker");
    marker->SetActive(false);
    eng::Node* made = Make("Made");
    made->SetActive(false);
    auto* e = made->AddComponent<bb::PZG_Base>();
    e->gameState = bb::GameState::Start;
    auto* show = made->AddComponent<bb::PZG__Component_Show>();
    show->activeState = bb::GameState::OnCall;
    // Despite the list's name, the Show component switches these nodes on. An active marker is
    // therefore the proof that the element was called.
    show->hideGameobjs.push_back(marker);
    made->SetActive(true);
    // Pair 0 has no element to call; a null entry is allowed in this list.
    level->itemsCombineFinalOncallArr = {nullptr, e};
  }
  // A banner item in slot i whose collider overlaps everything placed at the origin.
  eng::Node* BannerItem(int i, const std::string& sprite) {
    eng::Node* n = Item("Item" + std::to_string(i), sprite);
    // The item has no collider of its own here. Its container goes on last, once size and slot are
    // settled, and gets a frame before the item is dropped.
    n->GetComponent<eng::RectTransform>()->SetSizeDelta({100, 100});
    n->SetParent(Slot(i), false);
    n->AddComponent<bb::ItemContainer>();
    world.Step(kFrame);
    return n;
  }
  // Stands in for a drag: the item is placed by hand and its drop handled directly. True means
  // that something under it took the drop.
  bool DropAtOrigin(eng::Node* item) {
    item->SetPosition({0, 0, 0});
    return item->GetComponent<bb::ItemContainer>()->DropTest();
  }

  bb::StoryLevelRoot* level = nullptr;
  eng::Node* marker = nullptr;
};

TEST_F(ItemDropTest, HalvesOfOnePairCombineAndOthersDoNot) {
  struct Case {
    const char* name;
    const char* dragged;
    const char* target;
    bool combines;
  };
  // The second case puts entries 2 and 1 together. They are neighbours in the list but belong to
  // pairs 1 and 0, so adjacency alone must not count as a match.
  const Case cases[] = {
      {"halves of pair 1", "Story/a1", "Story/b1", true},
      {"halves of different pairs", "Story/a1", "Story/b0", false},
      {"a picture outside the table", "Story/x", "Story/b1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker may still be on from the case before.
    marker->SetActive(false);
    eng::Node* dragged = BannerItem(0, c.dragged);
    eng::Node* target = BannerItem(1, c.target);
    // Slot 1 is 200 from the origin, out of reach of a 100 wide item dropped there, so the target
    // is moved under the drop.
    target->SetPosition({0, 0, 0});
    eng::Ref<eng::Node> targetRef(target);
    EXPECT_EQ(DropAtOrigin(dragged), c.combines);
    world.Step(kFrame);
    EXPECT_EQ(!targetRef, c.combines);
    EXPECT_EQ(marker->activeSelf(), c.combines);
    if (c.combines) {
      EXPECT_EQ(dragged->GetComponent<eng::UIImage>()->sprite->name, "Story/r1");
      // The dragged node survives with the new picture and goes back to its slot; the target is
      // the one that disappears.
      EXPECT_EQ(dragged->parent(), Slot(0));
    }
    // The next case fills the same slots. The target is removed by hand only if it survived,
    // because its pointer dangles after a combination.
    world.DestroyImmediate(dragged);
    if (targetRef) world.DestroyImmediate(target);
  }
}

TEST_F(ItemDropTest, AnItemIsUsedOnlyOnTheUserThatWantsIt) {
  eng::Node* user = Make("Grandma");
  user->SetActive(false);
  user->AddComponent<eng::UIImage>();
  user->AddComponent<eng::BoxCollider2D>()->SetSize({100, 100});
  // The user's element must be started to take an item. Taking the right one passes it through
  // OnRight, which is what shows the marker.
  user->AddComponent<bb::PZG_Base>()->gameState = bb::GameState::Start;
  user->AddComponent<bb::PZG__Component_StoryItemUser>()->itemIcon =
      eng::Sprite::Placeholder("Story/glasses");
  auto* show = user->AddComponent<bb::PZG__Component_Show>();
  show->activeState = bb::GameState::OnRight;
  show->hideGameobjs.push_back(marker);
  user->SetActive(true);

  // Neither the cup nor the glasses are in the combination table, so a cup still lying at the
  // origin cannot take the glasses' drop.
  eng::Node* wrong = BannerItem(0, "Story/cup");
  EXPECT_FALSE(DropAtOrigin(wrong));
  EXPECT_FALSE(marker->activeSelf());

  eng::Node* right = BannerItem(1, "Story/glasses");
  eng::Ref<eng::Node> rightRef(right);
  EXPECT_TRUE(DropAtOrigin(right));
  EXPECT_TRUE(marker->activeSelf());
  world.Step(kFrame);
  EXPECT_FALSE(rightRef);
}

// An ItemUser takes the item with its picture only while its element is started: the item leaves
// the banner (the others close up), the user's "done" picture appears and the element ends.
TEST_F(ItemDropTest, AnItemUserTakesItsItemOnlyWhileItsElementIsStarted) {
  eng::Node* door = Make("Door");
  door->SetActive(false);
  door->AddComponent<eng::UIImage>();
  door->AddComponent<eng::BoxCollider2D>()->SetSize({100, 100});
  auto* element = door->AddComponent<bb::PZG_UseItem>();
  auto* user = door->AddComponent<bb::ItemUser>();
  // The wanted item is a separate node outside the banner, serving as a sample of the picture. The
  // key dropped later is another node with the same picture.
  user->targetItem = Item("Wanted", "Story/key")->GetComponent<eng::UIImage>();
  user->actImg = Make("Open", door)->AddComponent<eng::UIImage>();
  user->actImg->SetEnabled(false);
  door->SetActive(true);
  world.Step(kFrame);

  eng::Node* key = BannerItem(0, "Story/key");
  eng::Node* cup = BannerItem(1, "Story/cup");
  EXPECT_FALSE(DropAtOrigin(key)) << "the door has not started";
  element->PZG_Start();
  EXPECT_FALSE(DropAtOrigin(cup)) << "not the picture it wants";
  EXPECT_FALSE(user->actImg->enabled());

  eng::Ref<eng::Node> keyRef(key);
  EXPECT_TRUE(DropAtOrigin(key));
  // All three effects are checked before the next step, so they must happen within the drop
  // itself. The cup moves from slot 1 to slot 0 in the same call; the key's node may last until
  // the step.
  EXPECT_EQ(element->gameState, bb::GameState::End);
  EXPECT_TRUE(user->actImg->enabled());
  EXPECT_EQ(cup->parent(), Slot(0)) << "the banner closed up";
  world.Step(kFrame);
  EXPECT_FALSE(keyRef);
}

// ---- tab bar ----

// The story tab opens when the saved progress holds a finished makeup level, also when the tap on
// the finish screen's Next, which unlocks it, never came (the game was closed on that screen).
TEST_F(StoryShellTest, TheStoryTabOpensFromASavedFinishedLevel) {
  struct Case {
    const char* progress;
    int unlockStory;
    bool open;
  } cases[] = {{"0,0", 0, false}, {"0,1", 0, true}, {"3,2", 0, true}, {"0,0", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    // The case before may have left the unlock flag stored, which would open the tab whatever the
    // progress says.
    world.prefs().DeleteAll();
    world.prefs().SetString(bb::SaveKeys::kMakeupProgress, c.progress);
    // Without an unlock the key is left out altogether, as in a save that has not reached that
    // point.
    if (c.unlockStory) world.prefs().SetInt(bb::SaveKeys::kUnlockStory, c.unlockStory);
    eng::Node* n = Make("BottomBar");
    n->SetActive(false);
    auto* bar = n->AddComponent<bb::DownBannerToggle>();
    eng::Node* tab = Make("TabStory", n);
    auto* toggle = tab->AddComponent<eng::Toggle>();
    // The tab starts locked and the dot and hand start hidden, so each change seen below was made
    // by the bar once it was switched on.
    toggle->interactable = false;
    bar->btnHint = Make("BtnTishi", tab);
    bar->redDot = Make("RedDot", tab);
    bar->redDot->SetActive(false);
    bar->tutorialHand = Make("TutorialHand", n);
    bar->tutorialHand->SetActive(false);
    n->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(!bar->btnHint->activeSelf(), c.open);
    EXPECT_EQ(toggle->interactable, c.open);
    EXPECT_EQ(bar->redDot->activeSelf(), c.open);
    EXPECT_EQ(world.prefs().GetInt(bb::SaveKeys::kUnlockStory), c.open ? 1 : 0);
    // Unlocked now, from the progress: the hand points at the tab as after the Next tap.
    EXPECT_EQ(bar->tutorialHand->activeSelf(), c.open && !c.unlockStory);
    // Removes this case's bar and lets the removal take effect before the next one is built.
    world.Destroy(n);
    world.Step(kFrame);
  }
}

// ---- dialogs and messages ----

class DialogTest : public StoryShellTest {
 protected:
  void SetUp() override {
    StoryShellTest::SetUp();
    eng::Node* n = Make("Dialog");
    n->SetActive(false);
    // The test never hands this group to the dialog, yet reads it later as uiGroup: the dialog
    // takes it from its own node.
    n->AddComponent<eng::CanvasGroup>()->alpha = 0;
    dialog = n->AddComponent<bb::GamingDialogCtr>();
    dialog->textMsg = Make("Msg", n)->AddComponent<eng::Text>();
    dialog->textName = Make("Name", n)->AddComponent<eng::Text>();
    dialog->tapIcon = Make("Tap", n)->AddComponent<eng::UIImage>();
    n->SetActive(true);
  }
  std::string Line() const { return dialog->textMsg->text; }

  bb::GamingDialogCtr* dialog = nullptr;
};

TEST_F(DialogTest, LinesTypeAtTheirPace) {
  struct Case {
    const char* line;
    double seconds;
  };
  // Ten plain characters in 0.5 s make 0.05 s each. In the second line the four letters take 0.2
  // s, which leaves 0.6 s for the two punctuation marks, so a pause follows both the Latin comma
  // and the Chinese full stop.
  for (const Case& c : {Case{"0123456789", 0.5}, Case{"ab,c。d", 0.8}}) {
    SCOPED_TRACE(c.line);
    dialog->ShowDialogs({{bb::PeopleName::Grandma, c.line}});
    // The 1.05 s is the opening before the first character. The first line is checked at 1.45 s,
    // still incomplete, and at 1.6 s, complete, which brackets its end at 1.55 s.
    Run(1.05 + c.seconds - 0.1);
    EXPECT_NE(Line(), c.line);
    Run(0.15);
    EXPECT_EQ(Line(), c.line);
    EXPECT_EQ(dialog->textName->text, "奶奶");
  }
}

TEST_F(DialogTest, TapsShowTheWholeLineThenMoveOn) {
  dialog->ShowDialogs(
      {{bb::PeopleName::Grandma, "Where are my glasses?"}, {bb::PeopleName::Me, "I'll look."}});
  // Only 0.15 s of typing so far, about three of the line's 21 characters, so the line is still
  // incomplete at both of the next taps.
  Run(1.2);
  bb::ConfirmUI::isShowing = true;
  Tap();
  EXPECT_NE(Line(), "Where are my glasses?");  // the confirmation dialog takes that tap
  bb::ConfirmUI::isShowing = false;
  Tap();
  EXPECT_EQ(Line(), "Where are my glasses?");
  // After the tap that completes a line there is a short guard, so a double tap does not skip it
  // unread. The next press comes about 0.08 s after that one and is ignored; the one after it, at
  // about 0.32 s, moves on.
  Run(0.05);
  Tap();  // too soon: the line stays
  EXPECT_EQ(dialog->textName->text, "奶奶");
  Run(0.2);
  Tap();
  Run(0.05);
  EXPECT_EQ(dialog->textName->text, "我");
  // The opening wait is not repeated for later lines: the first letter is there within a tenth of
  // a second.
  EXPECT_NE(Line(), "I'll look.");  // the second line types from its start
  EXPECT_EQ(Line().substr(0, 1), "I");
}

// The settings panel holds the pointer while it is open, and a button takes its own press: the
// line waits for a tap meant for it.
TEST_F(DialogTest, TapsMeantForAPanelOrAControlOverTheConversationLeaveItAlone) {
  eng::Node* canvas = Make("Canvas");
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<eng::Canvas>();
  eng::Node* cover = Make("Button", canvas);
  auto* rect = cover->AddComponent<eng::RectTransform>();
  // Anchors at opposite corners and a zero size difference stretch the button over the whole
  // canvas, so the test's tap lands on it.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->SetSizeDelta({0, 0});
  cover->AddComponent<eng::UIImage>();
  auto* button = cover->AddComponent<eng::Button>();
  // Off at first, so that in the first part the gate alone can be what stops the tap.
  button->SetEnabled(false);
  dialog->ShowDialogs({{bb::PeopleName::Grandma, "Hi."}, {bb::PeopleName::Me, "Hello."}});
  Run(2);
  ASSERT_EQ(Line(), "Hi.");
  events.SetGate(true);
  Tap();
  // Longer than the guard between taps, so the next tap cannot be ignored for coming too soon.
  Run(0.3);
  EXPECT_EQ(dialog->textName->text, "奶奶") << "a tap on the settings panel";
  events.SetGate(false);
  button->SetEnabled(true);
  Tap();
  Run(0.3);
  EXPECT_EQ(dialog->textName->text, "奶奶") << "a tap on a button";
  button->interactable = false;
  Tap();
  Run(0.05);
  EXPECT_EQ(dialog->textName->text, "我") << "a button that takes nothing lets the tap through";
}

// The hint panel opens over a conversation: a press on its line or frame reads the hint and leaves
// the conversation where it is; once it is closed, a tap there goes on with the talk.
TEST_F(DialogTest, APressOnTheOpenHintPanelLeavesTheConversationAlone) {
  eng::Node* canvas = Make("Canvas");
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<eng::Canvas>();
  eng::Node* panelNode = Make("HintPanel", canvas);
  auto* rect = panelNode->AddComponent<eng::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->SetSizeDelta({0, 0});
  panelNode->AddComponent<eng::UIImage>();
  auto* group = panelNode->AddComponent<eng::CanvasGroup>();
  auto* hints = panelNode->AddComponent<bb::StoryHintPanel>();
  // The group keeps its default visible state, so the panel counts as open without a call to Open.
  hints->panel = group;
  dialog->ShowDialogs({{bb::PeopleName::Grandma, "Hi."}, {bb::PeopleName::Me, "Hello."}});
  Run(2);
  ASSERT_EQ(Line(), "Hi.");
  ASSERT_TRUE(hints->open());
  Tap();
  Run(0.3);
  EXPECT_EQ(dialog->textName->text, "奶奶") << "a press on the open hint panel";
  // Closes the panel by hand: invisible and no longer catching presses. The node stays active, so
  // it is these two values that let the tap through.
  group->alpha = 0;
  group->blocksRaycasts = false;
  Tap();
  Run(0.05);
  EXPECT_EQ(dialog->textName->text, "我") << "the panel closed, the tap is the conversation's";
}

TEST_F(DialogTest, AnEmptyListShowsNothing) {
  dialog->ShowDialogs({});
  // Past the 1.05 s opening, when a real conversation would already be typing.
  Run(1.2);
  EXPECT_FLOAT_EQ(dialog->uiGroup->alpha, 0);
}

TEST_F(StoryShellTest, AFloatingMessageLastsThreeSecondsAndAHalfTenth) {
  eng::Node* n = Make("Message");
  n->AddComponent<eng::CanvasGroup>();
  auto* text = Make("Text", n)->AddComponent<eng::Text>();
  auto* msg = n->AddComponent<bb::GamingMsgCtr>();
  // The message finds its group and text by itself; this frame lets it start before it is given
  // something to show.
  world.Step(kFrame);
  msg->ShowMsg("I can see again!", {1, 0.6f, 0.6f, 1});
  Run(0.5);
  EXPECT_EQ(text->text, "I can see again!");
  EXPECT_FLOAT_EQ(msg->uiGroup->alpha, 1);
  // The two checks bracket the end: something is still visible at 2.95 s and nothing at 3.1 s,
  // around the 3.05 s of the test's name.
  Run(2.45);  // 2.95 s
  EXPECT_GT(msg->uiGroup->alpha, 0);
  Run(0.15);  // 3.1 s
  EXPECT_FLOAT_EQ(msg->uiGroup->alpha, 0);
}

// Opening the hint panel puts away the floating message that shows where the panel reads.
TEST_F(StoryShellTest, OpeningTheHintPanelPutsAwayTheFloatingMessage) {
  eng::Node* n = Make("Message");
  n->AddComponent<eng::CanvasGroup>();
  Make("Text", n)->AddComponent<eng::Text>();
  auto* msg = n->AddComponent<bb::GamingMsgCtr>();
  eng::Node* panelNode = Make("HintPanel");
  auto* hints = panelNode->AddComponent<bb::StoryHintPanel>();
  hints->panel = panelNode->AddComponent<eng::CanvasGroup>();
  world.Step(kFrame);
  msg->ShowMsg("New film loaded.", {1, 1, 1, 1});
  Run(0.5);
  ASSERT_FLOAT_EQ(msg->uiGroup->alpha, 1);
  // The test links the panel and the message nowhere, so the panel has to find the message itself.
  hints->Open();
  Run(0.2);
  EXPECT_TRUE(hints->open());
  EXPECT_FLOAT_EQ(msg->uiGroup->alpha, 0);
  // Brings the time since the message appeared to 3.7 s, past its normal end, so a timer still
  // running from ShowMsg would have had its chance to bring it back.
  Run(3);
  EXPECT_FLOAT_EQ(msg->uiGroup->alpha, 0) << "and it does not come back";
}

}  // namespace

}  // namespace bbtest
