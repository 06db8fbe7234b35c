// What a numbered grid level plays: a small puzzle made from the level's number alone, with a
// seed of its own (never the game's random generator), so a cell is the same puzzle every time it
// is played, on every machine. Four kinds take turns (find the odd one out, repeat a sequence,
// connect the pairs, spot what changed); the difficulty rises every 20 levels: more pieces, longer
// sequences, shorter looks and subtler differences.
//
// The puzzle is plain data: pieces on the slots of a small board (row-major over columns x rows),
// each a picture of a fixed set (kPictureCount, the panel's pictures in order) drawn with a
// shade, a size and a turn. The panel that plays it draws the pieces and judges the taps.
#pragma once

#include <vector>

namespace bb {

enum class GridPuzzleKind { OddOneOut, Sequence, Pairs, SpotChange };

// How the odd piece differs from the others, or what changed on the board.
enum class GridDifference { None, Picture, Turn, Size, Shade, Appear, Move };

struct GridPiece {
  int slot = 0;
  int picture = 0;
  float shade = 0;  // 0: the picture's own colours, 1: fully tinted
  float scale = 1;
  float turn = 0;  // degrees, anticlockwise
  bool shown = true;
  int pair = -1;  // pairs: the pair the piece belongs to

  bool operator==(const GridPiece&) const = default;
  // Looks the same on the board (wherever it stands).
  bool LooksLike(const GridPiece& o) const;
};

struct GridPuzzle {
  int level = 1;
  GridPuzzleKind kind = GridPuzzleKind::OddOneOut;
  int difficulty = 0;  // 0..GridPuzzleGenerator::kMaxDifficulty
  int columns = 3, rows = 3;
  std::vector<GridPiece> pieces;  // spot the change: the board before the change
  std::vector<GridPiece> after;   // spot the change: the same pieces after it
  GridDifference difference = GridDifference::None;
  int answer = -1;            // odd one out, spot the change: the piece to tap
  std::vector<int> sequence;  // sequence: the pieces to tap, in order
  // Sequence: how long each step of the sequence shows; spot the change: how long the first
  // board shows.
  float showSeconds = 0;

  bool operator==(const GridPuzzle&) const = default;
  int pairCount() const { return kind == GridPuzzleKind::Pairs ? int(pieces.size()) / 2 : 0; }
};

class GridPuzzleGenerator {
 public:
  static constexpr int kPictureCount = 12;
  static constexpr int kMaxDifficulty = 9;
  static constexpr int kLevelsPerDifficulty = 20;

  // Any number is a level: below 1 reads as 1, above 200 plays at the top difficulty.
  static GridPuzzle Generate(int level);
  static GridPuzzleKind KindOf(int level);
  static int DifficultyOf(int level);
  // The taps that win the puzzle, as piece indices: the odd or changed piece, the sequence, or the
  // two pieces of each pair one pair after another.
  static std::vector<int> Solution(const GridPuzzle& puzzle);
};

}  // namespace bb
