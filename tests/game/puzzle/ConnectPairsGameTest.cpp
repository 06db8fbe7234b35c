// The pairs game judged through presses on its pictures: undecided until every picture is
// joined, wrong pairs dispatch OnWrong and play goes on, true pairs end the element; a new line
// replaces a picture's old one, and pressing the selected picture again removes its lines. Told to
// refuse wrong pairs, it judges each line as it is drawn and keeps only the true ones; before its
// element runs it takes no presses.
#include "game/puzzle/ConnectPairsGame.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/puzzle/PZG_Base.h"

namespace bbtest {

using bb::GameState;
using bb::QimSelectContainer;

class ConnectPairsGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    eng::Node* n = world.CreateNode("Lines");
    element = n->AddComponent<bb::PZG_Base>();
    game = n->AddComponent<bb::ConnectPairsGame>();
    game->line = world.CreateNode("Band", n)->AddComponent<eng::LineRenderer>();
    for (int i = 0; i < 3; ++i) {
      left.push_back(world.CreateNode("A", n)->AddComponent<QimSelectContainer>());
      right.push_back(world.CreateNode("B", n)->AddComponent<QimSelectContainer>());
      game->containerArr1.emplace_back(left.back());
      game->containerArr2.emplace_back(right.back());
    }
    element->PZG_Start();
    world.Step(1.0 / 60);  // the game's first frame sets the pictures up
  }
  void Join(int a, int b) {
    left[size_t(a)]->OnPointerDown();
    right[size_t(b)]->OnPointerDown();
  }
  eng::World world;
  bb::PZG_Base* element = nullptr;
  bb::ConnectPairsGame* game = nullptr;
  std::vector<QimSelectContainer*> left, right;
};

TEST_F(ConnectPairsGameTest, JudgesOnlyOnceEveryPictureIsJoined) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> joins;
    GameState state;
    bool wrong;
  };
  const Case cases[] = {
      {"two of three joined", {{0, 0}, {1, 2}}, GameState::Start, false},
      {"0-0, 1-2, 2-1", {{0, 0}, {1, 2}, {2, 1}}, GameState::Start, true},
      {"then 1-1 and 2-2", {{1, 1}, {2, 2}}, GameState::End, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [a, b] : c.joins)
      Join(a, b);
    EXPECT_EQ(element->gameState, c.state);
    EXPECT_EQ(element->lastActiveState == GameState::OnWrong, c.wrong);
  }
  EXPECT_TRUE(game->gameFinished());
  // Won: presses change nothing any more.
  left[0]->OnPointerDown();
  EXPECT_FALSE(left[0]->selected);
}

TEST_F(ConnectPairsGameTest, ANewLineReplacesTheOldAndPressingAgainRemovesIt) {
  Join(0, 1);
  ASSERT_TRUE(left[0]->rightLineStuff.has_value());
  Join(0, 0);
  EXPECT_EQ(left[0]->rightLineStuff->otherContainer.get(), right[0]);
  EXPECT_FALSE(right[1]->leftLineStuff.has_value()) << "the old partner lost its line";
  // Selecting the joined picture and pressing it again removes its line.
  left[0]->OnPointerDown();
  left[0]->OnPointerDown();
  EXPECT_FALSE(left[0]->rightLineStuff.has_value());
  EXPECT_FALSE(right[0]->leftLineStuff.has_value());
  EXPECT_TRUE(left[0]->selected);
}

// In a level the game's step begins after a talk: taps on the pictures before it draw nothing
// and cannot win.
TEST_F(ConnectPairsGameTest, PicturesTakeNoPressesBeforeTheElementRuns) {
  element->gameState = GameState::Wait;
  for (int i = 0; i < 3; ++i)
    Join(i, i);
  EXPECT_FALSE(left[0]->selected);
  EXPECT_FALSE(left[0]->rightLineStuff.has_value());
  EXPECT_EQ(element->gameState, GameState::Wait);
  EXPECT_FALSE(game->gameFinished());
  element->PZG_Start();
  for (int i = 0; i < 3; ++i)
    Join(i, i);
  EXPECT_EQ(element->gameState, GameState::End);
}

TEST_F(ConnectPairsGameTest, RefusingWrongPairsKeepsOnlyTheTrueLines) {
  game->refuseWrongPair = true;
  // The drawn lines under the game in the refusal colour, and all of them.
  auto lines = [&](bool refusedOnly) {
    int n = 0;
    for (eng::Node* child : game->node()->children())
      if (auto* l = child->GetComponent<eng::LineRenderer>(); l && l != game->line.get())
        n += !refusedOnly || l->color == game->wrongColor;
    return n;
  };
  Join(0, 0);
  EXPECT_EQ(element->lastActiveState, GameState::OnRight);
  // From the joined picture to a picture of another pair: refused, the true line stays.
  Join(0, 1);
  EXPECT_EQ(element->lastActiveState, GameState::OnWrong);
  EXPECT_EQ(element->gameState, GameState::Start);
  ASSERT_TRUE(left[0]->rightLineStuff.has_value());
  EXPECT_EQ(left[0]->rightLineStuff->otherContainer.get(), right[0]);
  EXPECT_FALSE(right[1]->leftLineStuff.has_value());
  EXPECT_FALSE(left[0]->selected) << "the player starts the next line afresh";
  EXPECT_EQ(game->line->positionCount(), 0) << "no rubber band left";
  EXPECT_EQ(lines(true), 1) << "the refused line shows for a moment";
  for (int i = 0; i < 40; ++i)
    world.Step(1.0 / 60);
  EXPECT_EQ(lines(true), 0);
  EXPECT_EQ(lines(false), 1);
  // Every other pair true: the last one wins.
  Join(1, 1);
  EXPECT_EQ(element->gameState, GameState::Start);
  Join(2, 2);
  EXPECT_EQ(element->gameState, GameState::End);
  EXPECT_TRUE(game->gameFinished());
}

}  // namespace bbtest
