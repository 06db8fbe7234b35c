// The grid levels' puzzles as data: a cell is the same puzzle whatever the game's random state,
// the kinds take turns by range, the difficulty rises by range, and every puzzle of the 200 cells
// is well-formed (exactly one answer, pairs that pair, a sequence that can be seen).
#include "game/common/GridPuzzleGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "game/common/QimRandomize.h"

namespace grid_puzzle {

using bb::GridDifference;
using bb::GridPiece;
using bb::GridPuzzle;
using bb::GridPuzzleGenerator;
using Kind = bb::GridPuzzleKind;

// Divides evenly into runs of four for the kinds and into ranges of twenty for the difficulty, so
// the loops below end on whole groups.
constexpr int kCells = 200;

// Generates all cells twice and compares them whole, then pins a few cells to literal values. The
// first part catches a dependence on outside state; the second catches a change in the generator
// that both passes would share.
TEST(GridPuzzleGenerator, ACellIsTheSamePuzzleWhateverTheGamesRandomState) {
  std::vector<GridPuzzle> first;
  for (int n = 1; n <= kCells; ++n)
    first.push_back(GridPuzzleGenerator::Generate(n));
  // Disturbs both the game's own generator and the C library's between the passes, so a puzzle
  // that drew from either would be likely to differ.
  bb::QimRandomize::Seed(12345);
  std::srand(99);
  (void)bb::QimRandomize::rng()();
  // Goes backwards so that a result depending on the cells generated before it would show up too.
  for (int n = kCells; n >= 1; --n)
    EXPECT_EQ(GridPuzzleGenerator::Generate(n), first[static_cast<size_t>(n - 1)]) << n;
  // Saved progress points at cells by number: what a cell plays must not change between
  // versions either.
  struct Pinned {
    // Cells are numbered from 1, so cell n sits at index n - 1 of the first pass.
    int level;
    Kind kind;
    size_t pieces;
    // Index into the pieces, or -1 for the kinds that have no single answer, Sequence and Pairs.
    int answer;
    GridDifference difference;
    // Piece indices in the order shown. A piece may come back, as 6, 1 and 7 do in cell 183, but
    // not twice in a row.
    std::vector<int> sequence;
  } pinned[] = {
      {1, Kind::OddOneOut, 9, 5, GridDifference::Picture, {}},
      {2, Kind::Sequence, 4, -1, GridDifference::None, {1, 3, 0}},
      {3, Kind::Pairs, 6, -1, GridDifference::None, {}},
      {4, Kind::SpotChange, 5, 4, GridDifference::Appear, {}},
      {183, Kind::Sequence, 9, -1, GridDifference::None, {5, 6, 1, 7, 6, 1, 7}},
      {200, Kind::OddOneOut, 30, 18, GridDifference::Turn, {}},
  };
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(p.level);
    const GridPuzzle& z = first[static_cast<size_t>(p.level - 1)];
    EXPECT_EQ(z.kind, p.kind);
    EXPECT_EQ(z.pieces.size(), p.pieces);
    EXPECT_EQ(z.answer, p.answer);
    EXPECT_EQ(z.difference, p.difference);
    EXPECT_EQ(z.sequence, p.sequence);
  }
}

TEST(GridPuzzleGenerator, KindsTakeTurnsByRange) {
  // The first four cells bring in one kind each.
  EXPECT_EQ(GridPuzzleGenerator::KindOf(1), Kind::OddOneOut);
  EXPECT_EQ(GridPuzzleGenerator::KindOf(2), Kind::Sequence);
  EXPECT_EQ(GridPuzzleGenerator::KindOf(3), Kind::Pairs);
  EXPECT_EQ(GridPuzzleGenerator::KindOf(4), Kind::SpotChange);
  // Every later run of four holds each kind once, never the same kind twice running.
  for (int start = 1; start <= kCells; start += 4) {
    // Four cells giving a set of four means no kind is missing or doubled within the run.
    std::set<Kind> kinds;
    for (int n = start; n < start + 4; ++n)
      kinds.insert(GridPuzzleGenerator::KindOf(n));
    EXPECT_EQ(kinds.size(), 4u) << "cells " << start << ".." << start + 3;
  }
  // The set check above cannot see the joins between runs, such as cells 4 and 5; this loop
  // compares those neighbours as well.
  for (int n = 2; n <= kCells; ++n)
    EXPECT_NE(GridPuzzleGenerator::KindOf(n), GridPuzzleGenerator::KindOf(n - 1)) << n;
  // Not one fixed order over and over.
  std::set<std::vector<Kind>> orders;
  // Starts at 5 because the order of the first run is fixed. Of the 24 possible orders, at least
  // six must turn up in the remaining 49 runs.
  for (int start = 5; start <= kCells; start += 4)
    orders.insert({GridPuzzleGenerator::KindOf(start), GridPuzzleGenerator::KindOf(start + 1),
                   GridPuzzleGenerator::KindOf(start + 2), GridPuzzleGenerator::KindOf(start + 3)});
  EXPECT_GE(orders.size(), 6u);
  for (int n = 1; n <= kCells; ++n)
    EXPECT_EQ(GridPuzzleGenerator::Generate(n).kind, GridPuzzleGenerator::KindOf(n));
}

// Within the ladder the step is (level - 1) / 20 in whole numbers: cell 20 gives 0, 21 gives 1 and
// 181 gives 9. Levels below 1 count as cell 1, and levels past 200 stay at 9.
TEST(GridPuzzleGenerator, DifficultyRisesEveryTwentyCells) {
  struct Case {
    int level, difficulty;
  } cases[] = {{-3, 0},  {0, 0},   {1, 0},   {20, 0},  {21, 1},  {100, 4},
               {101, 5}, {180, 8}, {181, 9}, {200, 9}, {1000, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(GridPuzzleGenerator::DifficultyOf(c.level), c.difficulty) << c.level;
    EXPECT_EQ(GridPuzzleGenerator::Generate(c.level).difficulty, c.difficulty) << c.level;
  }
  EXPECT_EQ(GridPuzzleGenerator::Generate(-3), GridPuzzleGenerator::Generate(1));
}

// What makes a puzzle harder, per kind: the board, the sequence, the look time, how far a turn,
// size or shade difference goes (1 the plainest, the smaller the subtler).
struct Hardness {
  size_t pieces = 0, sequence = 0;
  float showSeconds = 0, difference = 0;
};

// Reduces a puzzle to comparable numbers. Only the two kinds with a changed piece get a difference
// grade; the others keep 0, as do differences of a sort that has no degree.
Hardness HardnessOf(const GridPuzzle& z) {
  Hardness h{z.pieces.size(), z.sequence.size(), z.showSeconds, 0};
  const GridPiece* changed = nullptr;
  if (z.kind == Kind::OddOneOut) changed = &z.pieces[static_cast<size_t>(z.answer)];
  // The changed look is in the after board; the same index in pieces still holds the look before
  // the change.
  if (z.kind == Kind::SpotChange) changed = &z.after[static_cast<size_t>(z.answer)];
  if (!changed) return h;
  switch (z.difference) {
    case GridDifference::Turn:
      // Each grade divides by the amount that counts as 1. A turn of 45 degrees gives 0.5 either
      // way round, a scale of 0.86 gives 0.14 / 0.4 = 0.35, and a shade of 0.35 gives 0.5.
      h.difference = std::abs(changed->turn) / 90;
      break;
    case GridDifference::Size:
      h.difference = (1 - changed->scale) / 0.4f;
      break;
    case GridDifference::Shade:
      h.difference = changed->shade / 0.7f;
      break;
    default:
      break;  // another picture, a newcomer, a move: seen or not, nothing to grade
  }
  return h;
}

// Checks the easiest and hardest ranges against fixed bounds, then walks all cells to see that
// each kind never steps back in between.
TEST(GridPuzzleGenerator, EachKindGetsHarderByRange) {
  struct Case {
    Kind kind;
    int from, to;
    size_t minPieces, maxPieces, minSequence, maxSequence;
    // Upper bound on the grade from HardnessOf. A lower bound means subtler differences, so the
    // last range has smaller values than the first.
    float maxDifference;
    std::set<GridDifference> differences;
  } cases[] = {
      {Kind::OddOneOut, 1, 40, 9, 12, 0, 0, 1, {GridDifference::Picture}},
      {Kind::OddOneOut,
       181,
       200,
       30,
       30,
       0,
       0,
       0.35f,
       {GridDifference::Turn, GridDifference::Size, GridDifference::Shade}},
      {Kind::Sequence, 1, 20, 4, 4, 3, 3, 0, {GridDifference::None}},
      {Kind::Sequence, 181, 200, 9, 9, 7, 7, 0, {GridDifference::None}},
      {Kind::Pairs, 1, 20, 6, 6, 0, 0, 0, {GridDifference::None}},
      {Kind::Pairs, 181, 200, 16, 16, 0, 0, 0, {GridDifference::None}},
      {Kind::SpotChange, 1, 20, 4, 5, 0, 0, 1, {GridDifference::Appear, GridDifference::Picture}},
      {Kind::SpotChange,
       181,
       200,
       12,
       12,
       0,
       0,
       0.6f,
       {GridDifference::Move, GridDifference::Turn, GridDifference::Size, GridDifference::Shade}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
    int seen = 0;
    for (int n = c.from; n <= c.to; ++n) {
      GridPuzzle z = GridPuzzleGenerator::Generate(n);
      if (z.kind != c.kind) continue;
      ++seen;
      Hardness h = HardnessOf(z);
      // With Appear, the newcomer is already in pieces before it is shown, so it is taken off the
      // board size: cell 4 has five pieces and counts as four.
      size_t pieces = z.pieces.size() - (z.difference == GridDifference::Appear ? 1 : 0);
      EXPECT_GE(pieces, c.minPieces) << n;
      EXPECT_LE(pieces, c.maxPieces) << n;
      EXPECT_GE(h.sequence, c.minSequence) << n;
      EXPECT_LE(h.sequence, c.maxSequence) << n;
      EXPECT_LE(h.difference, c.maxDifference) << n;
      EXPECT_TRUE(c.differences.count(z.difference)) << n;
    }
    // Twenty cells hold five of each kind. This keeps a range from passing merely because no cell
    // of the kind was found.
    EXPECT_GE(seen, 4);
  }
  // Along the ladder nothing gets easier from one cell of a kind to the next.
  std::map<Kind, Hardness> last;
  for (int n = 1; n <= kCells; ++n) {
    GridPuzzle z = GridPuzzleGenerator::Generate(n);
    Hardness h = HardnessOf(z);
    auto it = last.find(z.kind);
    if (it != last.end()) {
      const Hardness& before = it->second;
      SCOPED_TRACE(n);
      // SpotChange boards are left out because a newcomer adds a piece to the count, so the raw
      // size may drop at the next cell without one. The difference grade is not compared at all,
      // since 0 can also mean ungraded.
      if (z.kind != Kind::SpotChange) {
        EXPECT_GE(h.pieces, before.pieces);
      }
      EXPECT_GE(h.sequence, before.sequence);
      EXPECT_LE(h.showSeconds, before.showSeconds);
    }
    // Replaced at every cell, so each puzzle is measured against the nearest earlier one of its
    // kind, not against the first.
    last[z.kind] = h;
  }
}

// True when every piece lies on the board, has a known picture and has a slot to itself. Two
// pieces sharing a slot leave the set smaller than the list. Empty slots are allowed.
bool SlotsFit(const std::vector<GridPiece>& pieces, const GridPuzzle& z) {
  std::set<int> slots;
  for (const GridPiece& p : pieces) {
    if (p.slot < 0 || p.slot >= z.columns * z.rows) return false;
    if (p.picture < 0 || p.picture >= GridPuzzleGenerator::kPictureCount) return false;
    slots.insert(p.slot);
  }
  return slots.size() == pieces.size();
}

// The differences a player is asked to see are never too small to see.
bool Visible(const GridPiece& a, const GridPiece& b) {
  // One clear difference is enough: a turn of 20 degrees, a scale step of 0.12 or a shade step of
  // 0.3 counts by itself, while several smaller ones do not add up.
  return a.picture != b.picture || a.shown != b.shown || a.slot != b.slot ||
         std::abs(a.turn - b.turn) >= 20 || std::abs(a.scale - b.scale) >= 0.12f ||
         std::abs(a.shade - b.shade) >= 0.3f;
}

// Two pieces wherever they stand.
bool LookApart(const GridPiece& a, GridPiece b) {
  // The piece is a copy, so giving it the other's slot removes position from the comparison
  // without touching the puzzle.
  b.slot = a.slot;
  return Visible(a, b);
}

// Tests the rules of each kind on all 200 cells. The ASSERT checks guard the indexing that follows
// them and end the whole test, while the EXPECT checks let the remaining cells run.
TEST(GridPuzzleGenerator, EveryCellHasExactlyOneWayToWin) {
  for (int n = 1; n <= kCells; ++n) {
    SCOPED_TRACE(n);
    GridPuzzle z = GridPuzzleGenerator::Generate(n);
    ASSERT_TRUE(SlotsFit(z.pieces, z));
    const auto count = static_cast<int>(z.pieces.size());
    switch (z.kind) {
      case Kind::OddOneOut: {
        ASSERT_GE(z.answer, 0);
        ASSERT_LT(z.answer, count);
        const GridPiece& odd = z.pieces[static_cast<size_t>(z.answer)];
        for (int i = 0; i < count; ++i) {
          const GridPiece& p = z.pieces[static_cast<size_t>(i)];
          if (i == z.answer) continue;
          // Compares with the first piece that is not the odd one: index 0, or index 1 when the
          // answer is 0. All ordinary pieces matching that one means they also match each other.
          EXPECT_TRUE(p.LooksLike(z.pieces[z.answer == 0 ? 1 : 0])) << i;
          EXPECT_TRUE(LookApart(p, odd)) << i;
        }
        break;
      }
      case Kind::Sequence:
        ASSERT_FALSE(z.sequence.empty());
        for (size_t s = 0; s < z.sequence.size(); ++s) {
          EXPECT_GE(z.sequence[s], 0);
          EXPECT_LT(z.sequence[s], count);
          if (s > 0) {
            // The same piece twice running is ruled out, as the player could not tell one showing
            // from two.
            EXPECT_NE(z.sequence[s], z.sequence[s - 1]) << s;
          }
        }
        // Every two pieces must differ by more than their place, whether or not the sequence uses
        // them.
        for (int i = 0; i < count; ++i)
          for (int j = i + 1; j < count; ++j)
            EXPECT_TRUE(
                LookApart(z.pieces[static_cast<size_t>(i)], z.pieces[static_cast<size_t>(j)]));
        EXPECT_GT(z.showSeconds, 0.4f);
        break;
      case Kind::Pairs: {
        ASSERT_EQ(count % 2, 0);
        // Each look is on exactly two pieces, of one pair; different pairs look clearly apart.
        for (int i = 0; i < count; ++i) {
          // Counts the other pieces with the same look. Exactly one is required: none would leave
          // a piece without a partner, and two or more would make the match ambiguous.
          int twins = 0;
          for (int j = 0; j < count; ++j) {
            if (i == j) continue;
            const GridPiece& a = z.pieces[static_cast<size_t>(i)];
            const GridPiece& b = z.pieces[static_cast<size_t>(j)];
            if (a.LooksLike(b)) {
              ++twins;
              EXPECT_EQ(a.pair, b.pair);
            } else {
              // Together with the check above, this ties looks and pair numbers both ways: same
              // look, same pair; different look, different pair.
              EXPECT_NE(a.pair, b.pair);
              EXPECT_TRUE(LookApart(a, b));
            }
          }
          EXPECT_EQ(twins, 1) << i;
        }
        break;
      }
      case Kind::SpotChange: {
        // The two boards run parallel: index i is the same piece before and after, even when it
        // has moved to another slot.
        ASSERT_EQ(z.after.size(), z.pieces.size());
        ASSERT_TRUE(SlotsFit(z.after, z));
        int changed = 0;
        for (int i = 0; i < count; ++i) {
          const GridPiece& a = z.pieces[static_cast<size_t>(i)];
          const GridPiece& b = z.after[static_cast<size_t>(i)];
          if (a == b) continue;
          ++changed;
          // Any piece that differs must be the answer, and the count after the loop makes sure
          // that one did change.
          EXPECT_EQ(i, z.answer);
          EXPECT_TRUE(Visible(a, b));
          EXPECT_TRUE(b.shown);  // what changed can be tapped
        }
        EXPECT_EQ(changed, 1);
        EXPECT_GE(z.showSeconds, 2.0f);
        break;
      }
    }
    // The generator's own solver must have something to offer for every kind, including those
    // whose answer is -1.
    std::vector<int> solution = GridPuzzleGenerator::Solution(z);
    EXPECT_FALSE(solution.empty());
  }
}

}  // namespace grid_puzzle
