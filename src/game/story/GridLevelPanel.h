// What a numbered grid level plays: the small puzzle GridPuzzleGenerator makes from the level's
// number, built on the panel's board from one piece template each time the panel opens.
//
// Every kind is judged here, tap by tap. A wrong tap answers with the wrong sound, a shake and a
// line that says what to do; the player always goes on: another try on the same board (odd one
// out, pairs), or the sequence or the first picture shown again (repeat a sequence, spot the
// change). The replay button starts the puzzle over at any time. A won puzzle shows the win cue
// for a moment, then the grid comes back with the next number open.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/common/GridPuzzleGenerator.h"
#include "game/services/SoundController.h"

namespace bb {

class GridLevelPanel : public eng::Component {
 public:
  enum class Phase { Watch, Cover, Play, Wrong, Won };

  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> hint;  // what to do now
  eng::Ref<eng::RectTransform> board;
  // A piece: a tile with a button, its "Picture" image and its "Glow" highlight. Copied per piece
  // as "Piece<index>" under the board.
  eng::Ref<eng::Node> pieceTemplate;
  // The bar drawn between two connected pieces, copied as "Link<pair>".
  eng::Ref<eng::Node> linkTemplate;
  // In the order of the generator's picture numbers (GridPuzzleGenerator::kPictureCount).
  std::vector<eng::SpritePtr> pictures;
  // The board's largest cell; smaller when many pieces must fit.
  float cellSize = 220;
  // A filled bar that runs down while the first picture of a spot-the-change puzzle shows, and
  // the bar's frame, shown with it.
  eng::Ref<eng::UIImage> timer;
  eng::Ref<eng::Node> timerBar;
  eng::Ref<eng::Node> winCue;
  float winSeconds = 1.3f;
  // Called when a puzzle is won, before the grid comes back.
  std::vector<eng::UICall> onWon;

  // Starts the puzzle over: pairs undone, the sequence or the first picture shown again.
  void Replay();
  // A tap on piece index (what the piece's button calls).
  void TapPiece(int index);

  const GridPuzzle& puzzle() const { return puzzle_; }
  Phase phase() const { return phase_; }
  int mistakes() const { return mistakes_; }
  // The piece of that index on the board, or null.
  eng::Node* PieceNode(int index) const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Motion {
    float shake = 0;  // seconds left
    float pop = 0;
    float lit = 0;  // the glow shows meanwhile
  };

  void Build();
  eng::Node* MakePiece(int index);
  void StartPuzzle();
  void StartPlay();
  void ShowBoard(const std::vector<GridPiece>& pieces);
  void ShowPiece(int index, const GridPiece& piece);
  eng::Vec2 SlotPosition(int slot) const;
  void Animate(float dt);
  void UpdateWatch();
  void ShowTimer(bool on);
  void SetHint(const std::string& key, const char* english);
  void Mistake(const std::vector<int>& pieces, const std::string& key, const char* english);
  void TapPair(int index);
  void Link(int a, int b);
  void Win(const std::vector<int>& pieces);
  void Finish();
  void Sound(SoundType type) const;

  GridPuzzle puzzle_;
  std::vector<GridPiece> shown_;  // what the board shows now
  std::vector<Motion> motion_;
  std::vector<bool> paired_;
  std::vector<eng::Ref<eng::Node>> links_;
  Phase phase_ = Phase::Play;
  float phaseTime_ = 0;
  int step_ = 0;       // sequence: taps made right; watch: the step shown last
  int selected_ = -1;  // pairs: the piece waiting for its twin
  int mistakes_ = 0;
  float cell_ = 220;
  std::string playHint_;  // the line a wrong-tap line gives way to
  const char* playHintEnglish_ = "";
  float hintBack_ = 0;
};

}  // namespace bb
