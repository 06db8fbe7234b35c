// The button-sequence game under a real canvas and pointer: the sequence lights and goes dark
// before presses count, a wrong press shows red, is reported as OnWrong and puts every button
// back after 0.3 s, and the right order reports each press as OnRight and ends the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/puzzle/PZG_Game_btn3.h"
#include "support/UIFixture.h"

namespace button_sequence {

using bb::Btn3;
using bb::Btn3State;
using bb::GameState;

class ButtonSequenceGameTest : public eng::test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    eng::Node* board = AddUI("Tune", {0, 0}, {600, 200});
    game = board->AddComponent<bb::PZG_Game_btn3>();
    game->steps = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
      eng::UIImage* normal = AddImage("Btn" + std::to_string(i), At(i), {140, 140}, board);
      for (const char* look : {"Wrong", "Lit"}) {
        eng::UIImage* img = AddImage(look, {0, 0}, {140, 140}, normal->node());
        img->raycastTarget = false;
      }
      buttons.push_back(normal->node()->AddComponent<Btn3>());
    }
    Frame();
  }
  static eng::Vec2 At(int i) { return {float(i - 1) * 200, 0}; }
  void PressButton(int i) { Tap(Screen(At(i))); }
  void Run(double seconds) {
    for (int f = 0; f < int(seconds * 60 + 0.5); ++f)
      Frame();
  }
  std::vector<Btn3State> States() const {
    std::vector<Btn3State> s;
    for (const Btn3* b : buttons)
      s.push_back(b->btnState);
    return s;
  }

  bb::PZG_Game_btn3* game = nullptr;
  std::vector<Btn3*> buttons;
};

const auto N = Btn3State::Normal, W = Btn3State::Wrong, R = Btn3State::Right;

TEST_F(ButtonSequenceGameTest, AWrongPressIsReportedAndUndoneAndTheRightOrderWins) {
  game->PZG_Start();
  PressButton(1);  // while the sequence still shows: ignored
  EXPECT_FALSE(game->inGame());
  Run(1.2);
  ASSERT_TRUE(game->inGame());
  EXPECT_EQ(States(), (std::vector{N, N, N})) << "shown, then dark again";
  EXPECT_FALSE(game->lastActiveState.has_value());

  PressButton(1);
  EXPECT_EQ(States(), (std::vector{N, R, N}));
  EXPECT_EQ(game->lastActiveState, GameState::OnRight);
  PressButton(2);  // the second step is button 0
  EXPECT_EQ(States(), (std::vector{N, R, W}));
  EXPECT_EQ(game->lastActiveState, GameState::OnWrong);
  EXPECT_FALSE(game->inGame()) << "no presses while the red shows";
  Run(0.4);
  EXPECT_EQ(States(), (std::vector{N, N, N}));
  EXPECT_EQ(game->step(), 0);
  EXPECT_TRUE(game->inGame());

  for (int b : {1, 0, 2})
    PressButton(b);
  EXPECT_EQ(States(), (std::vector{R, R, R}));
  EXPECT_EQ(game->lastActiveState, GameState::OnRight);
  EXPECT_EQ(game->gameState, GameState::End);
  EXPECT_FALSE(game->inGame());
}

TEST_F(ButtonSequenceGameTest, ARestartAfterTheWinIsANewRoundFromTheFirstStep) {
  game->PZG_Start();
  Run(1.2);
  for (int b : {1, 0, 2})
    PressButton(b);
  ASSERT_EQ(game->gameState, GameState::End);

  game->PZG_Start();
  Run(1.2);
  ASSERT_TRUE(game->inGame());
  EXPECT_EQ(States(), (std::vector{N, N, N}));
  PressButton(1);
  EXPECT_EQ(States(), (std::vector{N, R, N})) << "the first step is right again";
  EXPECT_EQ(game->lastActiveState, GameState::OnRight);
  for (int b : {0, 2})
    PressButton(b);
  EXPECT_EQ(game->gameState, GameState::End);
}

}  // namespace button_sequence
