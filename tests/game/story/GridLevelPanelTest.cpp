// The grid level panel played with pointer input on a small real panel: a scripted player that
// reads only what the board shows (pictures, tints, sizes, turns, places, glows) wins every one of
// the 200 cells through the pieces' own buttons; a wrong tap of each kind answers and lets the
// player go on; the replay button and leaving mid-puzzle start the cell over.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/story/GridLevelPanel.h"
#include "game/story/MenuController.h"
#include "support/UIFixture.h"

namespace grid_panel {

using eng::Vec2;
using Kind = bb::GridPuzzleKind;
using Phase = bb::GridLevelPanel::Phase;

// What a player sees of one piece: where it stands and how it looks.
struct Seen {
  bool shown = false;
  Vec2 at;
  const eng::Sprite* picture = nullptr;
  float r = 0, g = 0, b = 0, scale = 0, turn = 0;
  bool glow = false;
  auto Look() const { return std::tie(shown, picture, r, g, b, scale, turn); }
  bool operator==(const Seen& o) const {
    return Look() == o.Look() && std::abs(at.x - o.at.x) < 1 && std::abs(at.y - o.at.y) < 1;
  }
};

class GridLevelPanelTest : public eng::test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    eng::Node* story = AddUI("Story", {0, 0}, {1080, 1920});
    menu = story->AddComponent<bb::MenuController>();
    menu->levelCount = 200;
    eng::Node* level = AddUI("GridLevel", {0, 0}, {1080, 1920}, story);
    level->SetActive(false);
    menu->gridLevel = level;
    panel = level->AddComponent<bb::GridLevelPanel>();
    panel->hint = AddUI("Hint", {0, 500}, {1000, 100}, level)->AddComponent<eng::Text>();
    eng::Node* board = AddUI("Board", {0, -75}, {1000, 900}, level);
    panel->board = eng::RectTransform::Of(board);
    eng::Node* piece = AddUI("PieceTemplate", {0, 0}, {200, 200}, board);
    piece->AddComponent<eng::UIImage>();
    piece->AddComponent<eng::Button>();
    Stretch("Glow", piece)->AddComponent<eng::UIImage>()->raycastTarget = false;
    Stretch("Picture", piece)->AddComponent<eng::UIImage>()->raycastTarget = false;
    piece->FindChild("Glow")->SetActive(false);
    piece->SetActive(false);
    panel->pieceTemplate = piece;
    eng::Node* link = AddUI("LinkTemplate", {0, 0}, {100, 30}, board);
    link->AddComponent<eng::UIImage>()->raycastTarget = false;
    link->SetActive(false);
    panel->linkTemplate = link;
    panel->winCue = AddUI("WinCue", {0, 0}, {700, 400}, level);
    panel->winCue->SetActive(false);
    panel->timer = AddUI("Timer", {0, 420}, {600, 30}, level)->AddComponent<eng::UIImage>();
    for (int i = 0; i < bb::GridPuzzleGenerator::kPictureCount; ++i)
      panel->pictures.push_back(eng::Sprite::Placeholder("Picture" + std::to_string(i)));
    Frame();
  }
  eng::Node* Stretch(const std::string& name, eng::Node* parent) {
    eng::Node* n = AddUI(name, {0, 0}, {0, 0}, parent);
    auto* rt = eng::RectTransform::Of(n);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return n;
  }

  // Opens cell n as a tap on the grid does.
  void Open(int n) {
    menu->stopped = false;
    menu->fading = false;
    menu->unlockLevelIndex = std::max(menu->unlockLevelIndex, n);
    menu->MenuStartLevel(n, false);
    Frame();
  }
  bool Open() const { return panel->node()->activeInHierarchy(); }
  int Pieces() const { return static_cast<int>(panel->puzzle().pieces.size()); }

  Seen Look(int i) const {
    Seen s;
    eng::Node* n = panel->PieceNode(i);
    if (!n) return s;
    auto* tile = n->GetComponent<eng::UIImage>();
    eng::Node* picture = n->FindChild("Picture");
    s.shown = tile->enabled() && picture->activeInHierarchy();
    s.at = eng::RectTransform::Of(n)->anchoredPosition;
    auto* image = picture->GetComponent<eng::UIImage>();
    s.picture = image->sprite.get();
    s.r = image->color.r;
    s.g = image->color.g;
    s.b = image->color.b;
    s.scale = picture->localScale().x;
    s.turn = picture->localEulerAngles().z;
    s.glow = n->FindChild("Glow")->activeInHierarchy();
    return s;
  }
  std::vector<Seen> Board() const {
    std::vector<Seen> all;
    for (int i = 0; i < Pieces(); ++i)
      all.push_back(Look(i));
    return all;
  }

  // A finger on the piece: pressed, held a frame, let go.
  void TapPiece(int i) {
    eng::Node* n = panel->PieceNode(i);
    ASSERT_NE(n, nullptr) << i;
    auto c = eng::RectTransform::Of(n)->worldCorners();
    Press(Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    Frame();
    Release();
  }
  void Wait(float seconds) {
    for (int k = 0; k < static_cast<int>(seconds * 60); ++k)
      Frame();
  }
  void WaitFor(Phase phase, float most = 12) {
    for (int k = 0; k < static_cast<int>(most * 60) && panel->phase() != phase; ++k)
      Frame();
  }

  // The piece that looks unlike all the others.
  int OddOne() const {
    std::vector<Seen> all = Board();
    for (int i = 0; i < Pieces(); ++i) {
      int alike = 0;
      for (int j = 0; j < Pieces(); ++j)
        alike += j != i && all[i].Look() == all[j].Look();
      if (alike == 0) return i;
    }
    return -1;
  }
  // Watches the sequence light up, then returns the order seen.
  std::vector<int> WatchSequence() {
    std::vector<int> order;
    std::vector<bool> lit(static_cast<size_t>(Pieces()), false);
    for (int k = 0; k < 60 * 12 && panel->phase() != Phase::Play; ++k) {
      for (int i = 0; i < Pieces(); ++i) {
        bool now = Look(i).glow;
        if (now && !lit[static_cast<size_t>(i)]) order.push_back(i);
        lit[static_cast<size_t>(i)] = now;
      }
      Frame();
    }
    return order;
  }
  // Pieces that look alike, two by two.
  std::vector<std::pair<int, int>> Twins() const {
    std::vector<Seen> all = Board();
    std::vector<std::pair<int, int>> twins;
    for (int i = 0; i < Pieces(); ++i)
      for (int j = i + 1; j < Pieces(); ++j)
        if (all[i].Look() == all[j].Look()) twins.push_back({i, j});
    return twins;
  }
  // Remembers the first picture, waits for the change and returns the piece that changed.
  int SpotTheChange() {
    std::vector<Seen> before = Board();
    WaitFor(Phase::Play);
    std::vector<Seen> after = Board();
    int changed = -1;
    for (int i = 0; i < Pieces(); ++i)
      if (!(before[i] == after[i])) changed = changed < 0 ? i : -2;
    return changed;
  }

  // Plays the open cell to its win as a player who reads the board.
  void Solve() {
    switch (panel->puzzle().kind) {
      case Kind::OddOneOut:
        TapPiece(OddOne());
        break;
      case Kind::Sequence: {
        std::vector<int> order = WatchSequence();
        ASSERT_EQ(order.size(), panel->puzzle().sequence.size());
        for (int i : order)
          TapPiece(i);
        break;
      }
      case Kind::Pairs: {
        auto twins = Twins();
        ASSERT_EQ(static_cast<int>(twins.size()), Pieces() / 2);
        for (auto [a, b] : twins) {
          TapPiece(a);
          TapPiece(b);
        }
        break;
      }
      case Kind::SpotChange: {
        int changed = SpotTheChange();
        ASSERT_GE(changed, 0);
        TapPiece(changed);
        break;
      }
    }
  }

  bb::MenuController* menu = nullptr;
  bb::GridLevelPanel* panel = nullptr;
};

TEST_F(GridLevelPanelTest, AScriptedPlayerWinsEveryCellFromWhatTheBoardShows) {
  for (int n = 1; n <= 200; ++n) {
    SCOPED_TRACE("cell " + std::to_string(n));
    Open(n);
    ASSERT_TRUE(Open());
    ASSERT_EQ(panel->puzzle(), bb::GridPuzzleGenerator::Generate(n));
    Solve();
    ASSERT_EQ(panel->phase(), Phase::Won);
    EXPECT_EQ(panel->mistakes(), 0);
    EXPECT_TRUE(panel->winCue->activeInHierarchy());
    Wait(panel->winSeconds + 0.1f);
    ASSERT_FALSE(Open());
    EXPECT_EQ(world.prefs().GetInt("UnlockLevel"), n == 200 ? 200 : n + 1);
  }
}

// One wrong tap in each kind, early and late on the ladder: the wrong line, the tapped tile shakes
// in the wrong colour, the puzzle goes on or shows again, and the cell is still won.
TEST_F(GridLevelPanelTest, AWrongTapAnswersAndThePlayerGoesOn) {
  struct Case {
    int level;
    const char* line;
    bool showsAgain;
  } cases[] = {
      {1, "Not that one. Try again!", false},
      {2, "Oops! Watch once more.", true},
      {3, "Those two don't match. Try again!", false},
      {4, "Not that one. Look again!", true},
      {181, "Those two don't match. Try again!", false},
      {182, "Not that one. Try again!", false},
      {183, "Oops! Watch once more.", true},
      {184, "Not that one. Look again!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Open(c.level);
    const bb::GridPuzzle& z = panel->puzzle();
    int wrong = 0;
    switch (z.kind) {
      case Kind::OddOneOut:
        wrong = z.answer == 0 ? 1 : 0;
        break;
      case Kind::Sequence:
        WatchSequence();
        wrong = (z.sequence[0] + 1) % Pieces();
        break;
      case Kind::Pairs:
        wrong = z.pieces[0].pair == z.pieces[2].pair ? 3 : 2;
        TapPiece(0);
        break;
      case Kind::SpotChange:
        SpotTheChange();
        wrong = z.answer == 0 ? 1 : 0;
        break;
    }
    ASSERT_EQ(panel->phase(), Phase::Play);
    TapPiece(wrong);
    EXPECT_EQ(panel->mistakes(), 1);
    EXPECT_EQ(panel->hint->text, c.line);
    EXPECT_LT(panel->PieceNode(wrong)->GetComponent<eng::UIImage>()->color.g, 0.7f);
    EXPECT_EQ(panel->phase(), c.showsAgain ? Phase::Wrong : Phase::Play);
    EXPECT_FALSE(panel->winCue->activeInHierarchy());
    if (c.showsAgain) {
      WaitFor(Phase::Watch);
      EXPECT_EQ(Board()[static_cast<size_t>(z.answer < 0 ? 0 : z.answer)].shown,
                z.pieces[static_cast<size_t>(z.answer < 0 ? 0 : z.answer)].shown);
    } else {
      Wait(2);  // the line gives way to the task again
      EXPECT_NE(panel->hint->text, c.line);
    }
    Solve();
    EXPECT_EQ(panel->phase(), Phase::Won);
    Wait(panel->winSeconds + 0.1f);
    EXPECT_FALSE(Open());
  }
}

// Connected pairs stay connected until the player starts over: the replay button, or leaving the
// cell and coming back, gives the same puzzle from its start.
TEST_F(GridLevelPanelTest, ReplayAndLeavingStartTheCellOver) {
  Open(3);
  auto twins = Twins();
  const std::vector<Seen> start = Board();
  TapPiece(twins[0].first);
  TapPiece(twins[0].second);
  eng::Node* link = panel->board->node()->FindChild(
      "Link" + std::to_string(panel->puzzle().pieces[static_cast<size_t>(twins[0].first)].pair));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->activeInHierarchy());
  TapPiece(twins[0].first);  // a connected piece takes no more taps
  EXPECT_EQ(panel->mistakes(), 0);
  panel->Replay();
  Frame();
  EXPECT_FALSE(link->activeInHierarchy());
  EXPECT_EQ(Board(), start);

  TapPiece(twins[1].first);
  TapPiece(twins[1].second);
  panel->node()->SetActive(false);  // the home button
  Open(3);
  EXPECT_EQ(Board(), start);
  Solve();
  EXPECT_EQ(panel->phase(), Phase::Won);

  // A sequence replayed shows again from its first step.
  Wait(panel->winSeconds + 0.1f);
  Open(2);
  WaitFor(Phase::Play);
  TapPiece(panel->puzzle().sequence[0]);
  panel->Replay();
  EXPECT_EQ(panel->phase(), Phase::Watch);
  EXPECT_EQ(WatchSequence(), panel->puzzle().sequence);
}

// The main scene's panel draws from twelve different pictures of the baked art: fewer, or two the
// same, and a cell whose odd piece or pairs differ only by picture could not be told apart.
TEST(GridLevelPanelScene, TheBoardHasEveryPictureOnceFromTheArt) {
  std::ifstream in(BLUSHBOX_SOURCE_DIR "/assets/Scenes/Main.json");
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  std::vector<std::string> pictures;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
    for (const auto& c : n.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "GridLevelPanel")
        pictures = c.value("pictures", std::vector<std::string>{});
    for (const auto& child : n.value("children", nlohmann::json::array()))
      walk(child);
  };
  for (const auto& n : scene["nodes"])
    walk(n);
  ASSERT_EQ(pictures.size(), static_cast<size_t>(bb::GridPuzzleGenerator::kPictureCount));
  EXPECT_EQ(std::set<std::string>(pictures.begin(), pictures.end()).size(), pictures.size());
  for (const std::string& p : pictures)
    EXPECT_TRUE(std::filesystem::exists(BLUSHBOX_SOURCE_DIR "/art/static/" + p + ".svg")) << p;
}

}  // namespace grid_panel
