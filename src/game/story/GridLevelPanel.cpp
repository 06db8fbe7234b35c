/*
 * Runs one grid puzzle from its first display to the return to the menu. OnEnable generates the
 * puzzle for the menu's level, Build readies the piece nodes, and StartPuzzle resets the run and
 * picks the first phase. Update then carries the phases on by elapsed time, while taps arrive
 * through the buttons and count only in Play. The piece index ties everything together: it numbers
 * the nodes' names and indexes motion_, paired_ and shown_, so these must be sized for the puzzle
 * before a piece is drawn. A win leads to Finish after winSeconds.
 */
#include "game/story/GridLevelPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "game/services/GPLocalizeMgr.h"
#include "game/story/MenuController.h"

namespace bb {

ENG_REGISTER(GridLevelPanel) {
  t.Field("title", &GridLevelPanel::title)
      .Field("hint", &GridLevelPanel::hint)
      .Field("board", &GridLevelPanel::board)
      .Field("pieceTemplate", &GridLevelPanel::pieceTemplate)
      .Field("linkTemplate", &GridLevelPanel::linkTemplate)
      .Field("pictures", &GridLevelPanel::pictures)
      .Field("cellSize", &GridLevelPanel::cellSize)
      .Field("timer", &GridLevelPanel::timer)
      .Field("timerBar", &GridLevelPanel::timerBar)
      .Field("winCue", &GridLevelPanel::winCue)
      .Field("winSeconds", &GridLevelPanel::winSeconds)
      .Field("onWon", &GridLevelPanel::onWon)
      .Method("Replay", &GridLevelPanel::Replay);
}

namespace {

constexpr float kLeadIn = 0.6f;     // before the first step of a sequence lights
constexpr float kCoverTime = 0.6f;  // spot the change: the board fades out and back in
constexpr float kWrongTime = 1.0f;  // a wrong tap's pause before the puzzle shows again
// Shake and pop times are the starting values of per-piece countdowns. Animate also divides by
// them, so neither may be 0.
constexpr float kShakeTime = 0.4f;
constexpr float kPopTime = 0.3f;
constexpr float kHintBackTime = 1.6f;  // a wrong-tap line stays this long
constexpr float kPi = 3.14159265f;

// The tint a shaded picture is drawn in: shade 1 multiplies it by this colour.
constexpr eng::Color kShadeTint{0.45f, 0.35f, 0.8f, 1};
constexpr eng::Color kWrongTile{1, 0.55f, 0.55f, 1};
constexpr eng::Color kPairedTile{0.78f, 1, 0.9f, 1};

struct KindText {
  const char* key;
  const char* english;
};

// The line shown while the player may tap. The kinds with a Watch phase show a different line
// first, set in StartPuzzle.
KindText PlayText(GridPuzzleKind kind) {
  switch (kind) {
    case GridPuzzleKind::OddOneOut:
      return {"ID_Grid_OddOneOut", "Tap the one that is different!"};
    case GridPuzzleKind::Sequence:
      return {"ID_Grid_Sequence_Play", "Now tap them in the same order!"};
    case GridPuzzleKind::Pairs:
      return {"ID_Grid_Pairs", "Connect the matching pairs!"};
    case GridPuzzleKind::SpotChange:
      return {"ID_Grid_SpotChange_Play", "What changed? Tap it!"};
  }
  return {"", ""};
}

}  // namespace

void GridLevelPanel::OnEnable() {
  MenuController* menu = MenuController::Instance();
  const int level = menu ? menu->curLevelIndex : 1;
  if (title) title->SetText("Lv." + std::to_string(level));
  puzzle_ = GridPuzzleGenerator::Generate(level);
  // Reset here and not in StartPuzzle, so the count carries on through replays and restarts after
  // a wrong tap.
  mistakes_ = 0;
  if (pictures.size() < static_cast<size_t>(GridPuzzleGenerator::kPictureCount))
    eng::LogWarning("GridLevelPanel: ", pictures.size(), " pictures, ",
                    GridPuzzleGenerator::kPictureCount, " wanted; some repeat");
  Build();
  StartPuzzle();
}

eng::Node* GridLevelPanel::PieceNode(int index) const {
  if (!board) return nullptr;
  eng::Node* n = board->node()->FindChild("Piece" + std::to_string(index));
  // Pieces left over from a larger board stay in the tree but inactive, and count here as absent.
  return n && n->activeSelf() ? n : nullptr;
}

// Pieces are kept from one puzzle to the next and only added when a board needs more, so a
// piece's node keeps its name and its button for the whole run.
void GridLevelPanel::Build() {
  const auto count = puzzle_.pieces.size();
  motion_.assign(count, Motion{});
  links_.clear();
  if (!board) return;
  // The cell is the largest that fits both ways, up to cellSize. A board of 400 by 600 with 4
  // columns and 3 rows and a cellSize of 150 gives min(150, 100, 200) = 100, and pieces 88 wide.
  cell_ = std::min({cellSize, board->size().x / static_cast<float>(puzzle_.columns),
                    board->size().y / static_cast<float>(puzzle_.rows)});
  // Everything an earlier puzzle left is hidden, then the loop below turns back on just the pieces
  // this one needs. The templates are passed over because their names may start the same way.
  for (eng::Node* child : board->node()->children()) {
    const std::string& name = child->name();
    if (child != pieceTemplate.get() && child != linkTemplate.get() &&
        (name.starts_with("Piece") || name.starts_with("Link")))
      child->SetActive(false);
  }
  for (size_t i = 0; i < count; ++i) {
    eng::Node* piece = board->node()->FindChild("Piece" + std::to_string(i));
    if (!piece) piece = MakePiece(static_cast<int>(i));
    if (!piece) return;
    if (auto* rt = eng::RectTransform::Of(piece)) rt->SetSizeDelta({cell_ * 0.88f, cell_ * 0.88f});
    piece->SetActive(true);
  }
}

eng::Node* GridLevelPanel::MakePiece(int index) {
  if (!pieceTemplate) return nullptr;
  eng::Node* piece = eng::Clone(pieceTemplate.get(), board->node());
  piece->SetName("Piece" + std::to_string(index));
  // The listener is added once, when the node is made. It holds the index and not any puzzle data,
  // so a reused node still reports the right piece in a later puzzle.
  if (auto* button = piece->GetComponent<eng::Button>())
    button->AddListener(eng::WhileAlive(this, [index](GridLevelPanel* p) { p->TapPiece(index); }));
  return piece;
}

// Serves the first start, Replay and the restart after a wrong tap. The puzzle itself is not
// generated again, so the player meets the same board.
void GridLevelPanel::StartPuzzle() {
  // Must come before ShowBoard, because ShowPiece looks up paired_ for each tile's colour.
  paired_.assign(puzzle_.pieces.size(), false);
  for (auto& link : links_)
    if (link) link->SetActive(false);
  // The link nodes are only hidden; Link finds them again by name when the pair is joined once
  // more.
  links_.clear();
  selected_ = -1;
  step_ = 0;
  hintBack_ = 0;
  phaseTime_ = 0;
  if (winCue) winCue->SetActive(false);
  for (Motion& m : motion_)
    m = Motion{};
  ShowBoard(puzzle_.pieces);
  switch (puzzle_.kind) {
    case GridPuzzleKind::Sequence:
      phase_ = Phase::Watch;
      SetHint("ID_Grid_Sequence_Watch", "Watch the order they light up in!");
      break;
    case GridPuzzleKind::SpotChange:
      phase_ = Phase::Watch;
      SetHint("ID_Grid_SpotChange_Watch", "Remember the picture!");
      break;
    default:
      StartPlay();
      break;
  }
  ShowTimer(puzzle_.kind == GridPuzzleKind::SpotChange);
  if (timer) timer->SetFillAmount(1);
  // A step of no time puts the cleared state on the nodes at once, so no old shake, scale or glow
  // is left until the next Update.
  Animate(0);
}

void GridLevelPanel::StartPlay() {
  phase_ = Phase::Play;
  phaseTime_ = 0;
  // In Watch, step_ counted the steps already lit; from here it counts the player's correct taps,
  // so it starts again at 0.
  step_ = 0;
  if (puzzle_.kind == GridPuzzleKind::SpotChange) ShowBoard(puzzle_.after);
  KindText text = PlayText(puzzle_.kind);
  playHint_ = text.key;
  playHintEnglish_ = text.english;
  SetHint(playHint_, playHintEnglish_);
}

void GridLevelPanel::Replay() {
  // After a win the panel is on its way to Finish, and a restart would throw the win away.
  if (phase_ == Phase::Won) return;
  StartPuzzle();
}

void GridLevelPanel::ShowBoard(const std::vector<GridPiece>& pieces) {
  shown_ = pieces;
  for (size_t i = 0; i < shown_.size(); ++i)
    ShowPiece(static_cast<int>(i), shown_[i]);
}

void GridLevelPanel::ShowPiece(int index, const GridPiece& piece) {
  eng::Node* node = PieceNode(index);
  if (!node) return;
  if (auto* rt = eng::RectTransform::Of(node)) rt->SetAnchoredPosition(SlotPosition(piece.slot));
  if (auto* tile = node->GetComponent<eng::UIImage>()) {
    tile->color = paired_[static_cast<size_t>(index)] ? kPairedTile : eng::Color::White();
    // A piece that is not shown keeps its node active with the tile, picture and button turned
    // off. PieceNode still finds it, so a later board can bring it back.
    tile->SetEnabled(piece.shown);
  }
  if (auto* button = node->GetComponent<eng::Button>()) button->interactable = piece.shown;
  if (eng::Node* picture = node->FindChild("Picture")) {
    picture->SetActive(piece.shown);
    picture->SetLocalScale({piece.scale, piece.scale, 1});
    picture->SetLocalEulerAngles({0, 0, piece.turn});
    if (auto* image = picture->GetComponent<eng::UIImage>()) {
      const size_t n = pictures.size();
      // Picture numbers wrap around a short list: with 10 pictures, number 13 shows picture 3. An
      // empty list gives no sprite and avoids a remainder by zero.
      image->sprite = n ? pictures[static_cast<size_t>(piece.picture) % n] : nullptr;
      image->color = eng::Lerp(eng::Color::White(), kShadeTint, piece.shade);
    }
  }
}

// Slots count along the rows from the top left, and the grid is centred on the board's origin.
// With 3 columns, 2 rows and a cell of 100, slot 0 lies at (-100, 50) and slot 4, in column 1 and
// row 1, at (0, -50).
eng::Vec2 GridLevelPanel::SlotPosition(int slot) const {
  const int col = slot % puzzle_.columns, row = slot / puzzle_.columns;
  return {(static_cast<float>(col) - static_cast<float>(puzzle_.columns - 1) / 2) * cell_,
          (static_cast<float>(puzzle_.rows - 1) / 2 - static_cast<float>(row)) * cell_};
}

void GridLevelPanel::TapPiece(int index) {
  // Taps during Watch, Cover, Wrong and Won are dropped here, so the cases below can rely on a
  // board that is open for play.
  if (phase_ != Phase::Play || index < 0 || index >= static_cast<int>(shown_.size())) return;
  switch (puzzle_.kind) {
    case GridPuzzleKind::OddOneOut:
      if (index == puzzle_.answer)
        Win({index});
      else
        Mistake({index}, "ID_Grid_Wrong", "Not that one. Try again!");
      break;
    case GridPuzzleKind::Sequence:
      // step_ is always a valid index here, because the tap that brings it to the sequence's
      // length wins and so leaves Play.
      if (index != puzzle_.sequence[static_cast<size_t>(step_)]) {
        Mistake({index}, "ID_Grid_Sequence_Wrong", "Oops! Watch once more.");
        // Wrong blocks further taps for kWrongTime, after which Update calls StartPuzzle and the
        // order is shown from the beginning. A mistake in the odd-one-out or pairs puzzle leaves
        // the phase at Play instead.
        phase_ = Phase::Wrong;
        phaseTime_ = 0;
        break;
      }
      motion_[static_cast<size_t>(index)].pop = kPopTime;
      motion_[static_cast<size_t>(index)].lit = kPopTime;
      // The last correct tap passes no pieces to Win, since its pop was started just above.
      if (++step_ == static_cast<int>(puzzle_.sequence.size()))
        Win({});
      else
        Sound(SoundType::Right);
      break;
    case GridPuzzleKind::Pairs:
      TapPair(index);
      break;
    case GridPuzzleKind::SpotChange:
      if (index == puzzle_.answer) {
        Win({index});
      } else {
        Mistake({index}, "ID_Grid_SpotChange_Wrong", "Not that one. Look again!");
        phase_ = Phase::Wrong;
        phaseTime_ = 0;
      }
      break;
  }
}

void GridLevelPanel::TapPair(int index) {
  const auto i = static_cast<size_t>(index);
  if (paired_[i]) return;
  // The first tap selects a piece and a second tap on the same piece lets it go; a tap on another
  // piece goes on to the comparison.
  if (selected_ < 0 || selected_ == index) {
    selected_ = selected_ == index ? -1 : index;
    motion_[i].pop = kPopTime;
    Sound(SoundType::Button);
    return;
  }
  const int other = selected_;
  // Cleared before the comparison, so that a match and a mismatch both leave nothing selected.
  selected_ = -1;
  if (shown_[i].pair != shown_[static_cast<size_t>(other)].pair) {
    Mistake({other, index}, "ID_Grid_Pairs_Wrong", "Those two don't match. Try again!");
    return;
  }
  // Both marks are set before ShowPiece, which reads them to choose the paired colour.
  paired_[i] = paired_[static_cast<size_t>(other)] = true;
  ShowPiece(index, shown_[i]);
  ShowPiece(other, shown_[static_cast<size_t>(other)]);
  Link(other, index);
  if (std::all_of(paired_.begin(), paired_.end(), [](bool b) { return b; })) {
    Win({other, index});
    // Returning here keeps the sound for a right pair from playing along with the win sound.
    return;
  }
  motion_[i].pop = motion_[static_cast<size_t>(other)].pop = kPopTime;
  Sound(SoundType::Right);
}

// A bar from one piece's centre to the other's, under the pieces.
void GridLevelPanel::Link(int a, int b) {
  if (!linkTemplate || !board) return;
  // The pair number names the bar, so joining the same pair after a restart reuses its node and
  // does not add another.
  const int pair = shown_[static_cast<size_t>(a)].pair;
  const std::string name = "Link" + std::to_string(pair);
  eng::Node* link = board->node()->FindChild(name);
  if (!link) {
    link = eng::Clone(linkTemplate.get(), board->node());
    link->SetName(name);
  }
  link->SetSiblingIndex(0);
  const eng::Vec2 from = SlotPosition(shown_[static_cast<size_t>(a)].slot);
  const eng::Vec2 to = SlotPosition(shown_[static_cast<size_t>(b)].slot);
  // The bar sits at the midpoint, as long as the distance and turned to its direction. From (-100,
  // 50) to (0, -50) the difference is (100, -100): centre (-50, 0), length about 141, angle -45
  // degrees. Its thickness stays as it was.
  const eng::Vec2 d = to - from;
  if (auto* rt = eng::RectTransform::Of(link)) {
    rt->SetAnchoredPosition((from + to) * 0.5f);
    rt->SetSizeDelta({d.Length(), rt->sizeDelta.y});
  }
  link->SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180 / kPi});
  link->SetActive(true);
  links_.emplace_back(link);
}

// Gives the signs of a wrong tap but leaves the phase alone; a caller that wants a restart sets
// Wrong itself.
void GridLevelPanel::Mistake(const std::vector<int>& pieces, const std::string& key,
                             const char* english) {
  ++mistakes_;
  for (int p : pieces)
    motion_[static_cast<size_t>(p)].shake = kShakeTime;
  Sound(SoundType::Wrong);
  if (SoundController* sound = SoundController::Instance()) sound->Vibrate();
  SetHint(key, english);
  // Update counts this down and brings the play line back. Where the phase goes to Wrong,
  // StartPuzzle clears it after 1 s, before the 1.6 s are over.
  hintBack_ = kHintBackTime;
}

void GridLevelPanel::Win(const std::vector<int>& pieces) {
  // Leaving Play stops further taps and makes Replay do nothing, so a win is counted once.
  phase_ = Phase::Won;
  phaseTime_ = 0;
  hintBack_ = 0;
  for (int p : pieces)
    motion_[static_cast<size_t>(p)].pop = kPopTime;
  Sound(SoundType::Win);
  if (hint) hint->SetText("");  // the cue says it
  if (winCue) {
    winCue->SetActive(true);
    winCue->SetAsLastSibling();
    winCue->SetLocalScale({0.6f, 0.6f, 1});
  }
}

void GridLevelPanel::Finish() {
  // The loop runs over a copy, so a call that changes onWon cannot invalidate the iteration.
  for (const eng::UICall& call : std::vector<eng::UICall>(onWon))
    call.Invoke({});
  MenuController* menu = MenuController::Instance();
  node()->SetActive(false);
  if (!menu) return;
  menu->SetToNextLevel();
  menu->ShowMenu();
}

void GridLevelPanel::Update() {
  const float dt = world().deltaTime();
  phaseTime_ += dt;
  switch (phase_) {
    case Phase::Watch:
      UpdateWatch();
      break;
    case Phase::Cover:
      // The boards are swapped at 0.3 s, when Animate has the alpha at or near 0, so the change is
      // not seen happening. The comparison keeps the new board from being laid out again on later
      // frames.
      if (phaseTime_ >= kCoverTime / 2 && shown_ != puzzle_.after) ShowBoard(puzzle_.after);
      if (phaseTime_ >= kCoverTime) StartPlay();
      break;
    case Phase::Wrong:
      if (phaseTime_ >= kWrongTime) StartPuzzle();
      break;
    case Phase::Won:
      if (winCue) {
        // Grows from the 0.6 set in Win to full size in 0.16 s, as 0.4 / 2.5 = 0.16.
        const float s = std::min(1.0f, 0.6f + phaseTime_ * 2.5f);
        winCue->SetLocalScale({s, s, 1});
      }
      if (phaseTime_ >= winSeconds) Finish();
      break;
    case Phase::Play:
      break;
  }
  // The countdown takes place inside the condition and stops once it has passed 0, so the line is
  // restored a single time.
  if (hintBack_ > 0 && (hintBack_ -= dt) <= 0 && phase_ == Phase::Play)
    SetHint(playHint_, playHintEnglish_);
  Animate(dt);
}

// Sequence: the steps light one after another; spot the change: the first picture shows while
// the timer runs down, then the board fades out and back in with the change.
void GridLevelPanel::UpdateWatch() {
  if (puzzle_.kind == GridPuzzleKind::SpotChange) {
    if (timer) timer->SetFillAmount(1 - phaseTime_ / puzzle_.showSeconds);
    if (phaseTime_ >= puzzle_.showSeconds) {
      phase_ = Phase::Cover;
      phaseTime_ = 0;
      ShowTimer(false);
    }
    return;
  }
  const float t = phaseTime_ - kLeadIn;
  const int steps = static_cast<int>(puzzle_.sequence.size());
  // The lead-in needs its own -1: the cast cuts towards zero, so a small negative time would
  // become step 0 and light early. With showSeconds at 0.5, a phaseTime_ of 1.7 gives t = 1.1 and
  // step 2.
  const int step = t < 0 ? -1 : static_cast<int>(t / puzzle_.showSeconds);
  if (step >= steps) {
    StartPlay();
    return;
  }
  // step_ is one past the last step lit, so a step is not lit again on the following frames.
  if (step >= 0 && step >= step_) {
    step_ = step + 1;
    Motion& m = motion_[static_cast<size_t>(puzzle_.sequence[static_cast<size_t>(step)])];
    // The glow ends after 70% of the step, which leaves a dark gap before the next one even when
    // the same piece comes twice running.
    m.lit = puzzle_.showSeconds * 0.7f;
    m.pop = kPopTime;
    Sound(SoundType::Button);
  }
}

void GridLevelPanel::Animate(float dt) {
  float coverAlpha = 1;
  // The alpha follows |1 - 2p| over the cover time: 1 at the start, 0.5 at 0.15 s, 0 at 0.3 s and
  // 1 again at 0.6 s.
  if (phase_ == Phase::Cover)
    coverAlpha = std::abs(1 - 2 * std::min(1.0f, phaseTime_ / kCoverTime));
  for (size_t i = 0; i < motion_.size() && i < shown_.size(); ++i) {
    eng::Node* node = PieceNode(static_cast<int>(i));
    if (!node) continue;
    Motion& m = motion_[i];
    m.shake = std::max(0.0f, m.shake - dt);
    m.pop = std::max(0.0f, m.pop - dt);
    m.lit = std::max(0.0f, m.lit - dt);
    // The position is worked out afresh from the slot on each call, so the shake's offsets do not
    // add up and the piece ends exactly in place.
    eng::Vec2 at = SlotPosition(shown_[i].slot);
    // The swing is at most 16 units to either side and shrinks evenly to nothing as the countdown
    // runs out.
    if (m.shake > 0) at.x += 16 * std::sin(m.shake * 60) * (m.shake / kShakeTime);
    if (auto* rt = eng::RectTransform::Of(node)) rt->SetAnchoredPosition(at);
    // Half a sine wave: the scale is 1 at both ends of the pop and 1.15 halfway, with 0.15 s left.
    const float s = 1 + 0.15f * std::sin(kPi * m.pop / kPopTime);
    node->SetLocalScale({s, s, 1});
    if (auto* tile = node->GetComponent<eng::UIImage>()) {
      eng::Color base = paired_[i] ? kPairedTile : eng::Color::White();
      tile->color = m.shake > 0 ? kWrongTile : base;
      // The alpha is set after the colour, because assigning the colour replaces the alpha too.
      tile->color.a = coverAlpha;
    }
    if (eng::Node* picture = node->FindChild("Picture"))
      if (auto* image = picture->GetComponent<eng::UIImage>()) image->color.a = coverAlpha;
    // The glow has two uses: a timed one for sequence steps and correct taps, and a lasting one
    // for the piece selected in a pairs puzzle.
    if (eng::Node* glow = node->FindChild("Glow"))
      glow->SetActive(m.lit > 0 || static_cast<int>(i) == selected_);
  }
}

void GridLevelPanel::ShowTimer(bool on) {
  if (timerBar) timerBar->SetActive(on);
  if (timer) timer->node()->SetActive(on);
}

void GridLevelPanel::SetHint(const std::string& key, const char* english) {
  if (hint) hint->SetText(GPLocalizeMgr::Format(key, english, ""));
}

void GridLevelPanel::Sound(SoundType type) const {
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(type);
}

}  // namespace bb
