// The numbered level grid on a small real grid with pointer input: what each cell shows, the
// fling guard (a tap that only stops the grid, or the very first tap, starts nothing), locked
// cells, and moving on to the next number.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "engine/base/Prefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/story/MenuController.h"
#include "game/story/MenuGridAdapter.h"
#include "support/UIFixture.h"

namespace bbtest {

namespace {

using eng::Vec2;

// A 400 x 400 grid of two columns of 200 x 100 cells, 20 apart, at the canvas centre.
class LevelGridTest : public eng::test::UITest {
 protected:
  void Build(int unlockLevel, int levelCount) {
    if (unlockLevel > 0) world.prefs().SetInt("UnlockLevel", unlockLevel);
    eng::Node* story = AddUI("Story", {0, 0}, {1080, 1920});
    menu = story->AddComponent<bb::MenuController>();
    menu->uiGroup = story->AddComponent<eng::CanvasGroup>();
    menu->levelCount = levelCount;
    level = AddUI("GridLevel", {0, 0}, {10, 10}, story);
    level->SetActive(false);
    menu->gridLevel = level;

    eng::Node* g = AddUI("Grid", {0, 0}, {400, 400}, story);
    grid = g->AddComponent<bb::Grids::MenuGridAdapter>();
    eng::Node* content = AddUI("Content", {0, 0}, {400, 0}, g);
    content->AddComponent<eng::UIImage>();
    content->AddComponent<bb::Grids::ContentTest>();
    eng::Node* cell = AddUI("Cell", {0, 0}, {200, 100}, g);
    for (const char* part : {"BackgroundImage", "Lock", "zhua1", "zhua2"})
      Stretch(part, cell)->AddComponent<eng::UIImage>();
    Stretch("LevelName", cell)->AddComponent<eng::Text>();
    eng::Node* button = Stretch("CellButton", cell);
    button->AddComponent<eng::UIImage>();
    button->AddComponent<eng::Button>();
    button->AddComponent<bb::Grids::CellBtn>();
    grid->content = eng::RectTransform::Of(content);
    grid->cellTemplate = cell;
    grid->columns = 2;
    grid->cellSize = {200, 100};
    grid->spacing = {0, 20};
    menu->menuGridAdapter = grid;
    Frame();
  }
  eng::Node* Stretch(const std::string& name, eng::Node* parent) {
    eng::Node* n = AddUI(name, {0, 0}, {0, 0}, parent);
    auto* rt = eng::RectTransform::Of(n);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return n;
  }
  // The shown cell of item i (0-based), or null.
  const eng::GridCell* CellOf(int i) const {
    for (const eng::GridCell& c : grid->cells())
      if (c.itemIndex == i && c.root && c.root->activeInHierarchy()) return &c;
    return nullptr;
  }
  Vec2 CellCentre(int i) const {
    auto corners = eng::RectTransform::Of(CellOf(i)->root.get())->worldCorners();
    return Vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // The first item of the top row that is wholly in view.
  int VisibleItem() const {
    return 2 * static_cast<int>(std::ceil(grid->scrollOffset() / 120.0f - 1e-3f));
  }
  // Between the first two rows in view, where the content shows through.
  Vec2 Gap() const {
    int v = VisibleItem();
    return (CellCentre(v) + CellCentre(v + 2)) * 0.5f;
  }
  // A finger's tap: held for a few frames.
  void TapCell(int i) {
    Press(CellCentre(i));
    Frame();
    Frame();
    Release();
  }
  // Drags the content by dy screen points over the given frames and lets go.
  void Drag(Vec2 from, float dy, int frames) {
    Press(from);
    for (int k = 1; k <= frames; ++k)
      MoveTo(from + Vec2{0, dy * static_cast<float>(k) / static_cast<float>(frames)});
    Release();
  }
  bool Started() const { return level->activeInHierarchy(); }
  // Back on the grid, as after a won level, with the guard as it was left.
  void Return() {
    level->SetActive(false);
    for (int k = 0; k < 30; ++k)
      Frame();
    menu->uiGroup->alpha = 1;
    menu->uiGroup->blocksRaycasts = true;
  }

  bb::MenuController* menu = nullptr;
  bb::Grids::MenuGridAdapter* grid = nullptr;
  eng::Node* level = nullptr;
};

TEST_F(LevelGridTest, CellsShowTheirNumberLockAndMark) {
  Build(3, 40);
  struct Case {
    int item;
    const char* title;
    bool lock, pawMark1, pawMark2;
  } cases[] = {
      {0, "Lv.1", false, true, false},
      {1, "Lv.2", false, true, false},
      {2, "Lv.3", false, false, true},  // the newest unlocked level
      {3, "Lv.4", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    eng::Node* root = CellOf(c.item)->root.get();
    EXPECT_EQ(root->Find("LevelName")->GetComponent<eng::Text>()->text, c.title);
    EXPECT_EQ(root->Find("Lock")->GetComponent<eng::UIImage>()->enabled(), c.lock);
    EXPECT_EQ(root->Find("zhua1")->GetComponent<eng::UIImage>()->enabled(), c.pawMark1);
    EXPECT_EQ(root->Find("zhua2")->GetComponent<eng::UIImage>()->enabled(), c.pawMark2);
    auto* btn = root->Find("CellButton")->GetComponent<bb::Grids::CellBtn>();
    EXPECT_EQ(btn->cellLevelIndex, c.item + 1);
    EXPECT_EQ(btn->isLock, c.lock);
  }
  EXPECT_EQ(menu->groupCount, 2);
  EXPECT_EQ(menu->unlockLevelIndex, 3);
  EXPECT_EQ(menu->curLevelIndex, 3);
}

// The grid opens on the row of the highest unlocked level, and comes back from a grid level on
// the row of the level played next, 0.2 of the view from the top.
TEST_F(LevelGridTest, OpensAndComesBackOnTheRowOfItsLevel) {
  Build(15, 40);
  EXPECT_FLOAT_EQ(grid->scrollOffset(), 7 * 120 - 0.2f * 400);
  EXPECT_NE(CellOf(14), nullptr);
  menu->curLevelIndex = 25;
  menu->ShowMenu();
  EXPECT_FLOAT_EQ(grid->scrollOffset(), 12 * 120 - 0.2f * 400);
  EXPECT_NE(CellOf(24), nullptr);
}

// A damaged store may hold any number: the grid reads its unlocked level within 1..levelCount
// (INT_MIN made the row of the current level overflow).
TEST_F(LevelGridTest, SavedLevelsOutOfRangeReadAsTheNearestLevel) {
  world.prefs().SetInt("UnlockLevel", INT_MIN);
  Build(0, 40);
  EXPECT_EQ(menu->unlockLevelIndex, 1);
  EXPECT_EQ(menu->curLevelIndex, 1);
  EXPECT_FLOAT_EQ(grid->scrollOffset(), 0);
  EXPECT_FALSE(CellOf(0)->root->Find("CellButton")->GetComponent<bb::Grids::CellBtn>()->isLock);
  menu->curLevelIndex = INT_MIN;  // whatever a caller hands, the scroll stays in the grid
  menu->ShowMenu();
  EXPECT_FLOAT_EQ(grid->scrollOffset(), 0);
  world.prefs().SetInt("UnlockLevel", INT_MAX);
  menu->InitMenuController();
  EXPECT_EQ(menu->unlockLevelIndex, 40);
}

TEST_F(LevelGridTest, TheFirstTapIsSwallowedUnlessSomethingClearedTheGuard) {
  Build(40, 40);
  struct Case {
    const char* name;
    std::function<void()> before;
    bool starts;
  } cases[] = {
      {"nothing before", [] {}, false},
      {"a press between the cells",
       [this] {
         Tap(Gap());
         Frame();
       },
       true},
      {"scrolled to the top end",
       [this] {
         Drag(CellCentre(VisibleItem()), -400, 8);
         for (int k = 0; k < 120; ++k)
           Frame();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->JumpToRow(6);
    menu->stopped = true;  // as at start-up
    c.before();
    int item = VisibleItem();
    TapCell(item);
    EXPECT_EQ(Started(), c.starts);
    if (c.starts) {
      EXPECT_EQ(menu->curLevelIndex, item + 1);
    } else {
      // A swallowed tap only spends the guard: the next tap starts the cell.
      TapCell(item);
      EXPECT_TRUE(Started());
    }
    Return();
  }
}

TEST_F(LevelGridTest, ATapThatStopsAFlingStartsNothing) {
  Build(40, 40);
  grid->JumpToRow(6);
  Tap(Gap());
  Frame();
  Drag(CellCentre(VisibleItem()), 150, 5);
  EXPECT_GT(grid->velocity.Length(), 300);
  int item = VisibleItem() + 2;
  TapCell(item);
  EXPECT_FALSE(Started());
  EXPECT_FLOAT_EQ(grid->velocity.Length(), 0);  // the press stopped the grid
  TapCell(item);
  EXPECT_TRUE(Started());
}

TEST_F(LevelGridTest, LockedCellsNeverStart) {
  Build(1, 40);
  for (int k = 0; k < 3; ++k) {
    Tap(Gap());
    Frame();
    TapCell(1);
  }
  EXPECT_FALSE(Started());
  EXPECT_EQ(menu->curLevelIndex, 1);
  TapCell(0);
  EXPECT_TRUE(Started());
}

TEST_F(LevelGridTest, NextLevelWrapsAndRaisesTheStoredProgress) {
  struct Case {
    const char* name;
    int cur, unlock, complete;
    int wantCur, wantUnlock, wantComplete;
  } cases[] = {
      {"wraps after the last", 200, 200, 200, 1, 200, 200},
      {"raises both", 5, 5, 4, 6, 6, 6},
      {"replaying an old level", 2, 9, 9, 3, 9, 9},
  };
  Build(0, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs& prefs = world.prefs();
    prefs.SetInt("UnlockLevel", c.unlock);
    prefs.SetInt("CompleteNum", c.complete);
    menu->unlockLevelIndex = c.unlock;
    menu->curLevelIndex = c.cur;
    menu->SetToNextLevel();
    EXPECT_EQ(menu->curLevelIndex, c.wantCur);
    EXPECT_EQ(menu->unlockLevelIndex, c.wantUnlock);
    EXPECT_EQ(prefs.GetInt("UnlockLevel"), c.wantUnlock);
    EXPECT_EQ(prefs.GetInt("CompleteNum"), c.wantComplete);
  }
  // The grid shows the raise: the newest level carries the double mark.
  menu->unlockLevelIndex = 1;
  menu->curLevelIndex = 1;
  menu->SetToNextLevel();
  eng::Node* second = CellOf(1)->root.get();
  EXPECT_TRUE(second->Find("zhua2")->GetComponent<eng::UIImage>()->enabled());
  EXPECT_FALSE(second->Find("Lock")->GetComponent<eng::UIImage>()->enabled());
}

TEST_F(LevelGridTest, HintUsedReadsTheCurrentLevelsKey) {
  Build(0, 40);
  menu->curLevelIndex = 4;
  EXPECT_FALSE(menu->IsCurLevelHintUsed());
  world.prefs().SetInt("hint_used3", 1);
  EXPECT_TRUE(menu->IsCurLevelHintUsed());
}

}  // namespace

}  // namespace bbtest
