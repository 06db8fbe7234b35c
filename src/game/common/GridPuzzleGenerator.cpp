/*
 * Builds a puzzle from nothing but its level number, so a level is the same board each time and on
 * each platform. Generate settles kind and difficulty, seeds a generator for the level and hands
 * both to the builder of that kind, which fills in the board, the pieces and the answer. The
 * builders share one stream of random numbers, so adding, dropping or reordering a draw changes
 * what existing levels look like. Difficulty indexes the tables directly, so each needs an entry
 * for every value up to kMaxDifficulty.
 */
#include "game/common/GridPuzzleGenerator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <utility>

namespace bb {

namespace {

// SplitMix64: tiny, and the same numbers on every platform (the standard distributions are not).
class LevelRandom {
 public:
  explicit LevelRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // For n of 1 or less no number is drawn, so the stream does not move on.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool Chance() { return Next() & 1; }
  template <class T>
  void Shuffle(std::vector<T>& v) {
    // Fisher-Yates from the back: each place swaps with one at or below it. An empty vector starts
    // at -1 and skips the loop.
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
      std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(Below(i + 1))]);
  }
  template <class T, size_t N>
  T Pick(const std::array<T, N>& from) {
    return from[static_cast<size_t>(Below(static_cast<int>(N)))];
  }

 private:
  uint64_t state_;
};

constexpr uint64_t kSeed = 0xB1A5B0C5'6121D000ull;

LevelRandom RandomFor(int level, uint64_t stream) {
  // The stream number fills the top byte of the seed, so the kind order of run 5 (stream 1) and
  // the board of level 5 (stream 0) draw different numbers.
  return LevelRandom(kSeed ^ (static_cast<uint64_t>(level) * 0x100000001B3ull) ^ (stream << 56));
}

std::vector<int> Range(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

std::vector<int> ShuffledPictures(LevelRandom& rng) {
  std::vector<int> p = Range(GridPuzzleGenerator::kPictureCount);
  rng.Shuffle(p);
  return p;
}

// How far a difference goes at each difficulty: plain at first, subtler later.
constexpr std::array<float, 10> kTurn{90, 90, 80, 65, 50, 42, 36, 30, 26, 22};
constexpr std::array<float, 10> kSize{0.6f,  0.62f, 0.66f, 0.7f,  0.74f,
                                      0.77f, 0.8f,  0.83f, 0.85f, 0.87f};
constexpr std::array<float, 10> kShade{0.7f, 0.7f,  0.65f, 0.6f,  0.55f,
                                       0.5f, 0.45f, 0.4f,  0.36f, 0.32f};

// Makes the piece differ from how it looks in one way.
void Apply(GridDifference d, int difficulty, LevelRandom& rng, GridPiece& p) {
  const auto i = static_cast<size_t>(difficulty);
  switch (d) {
    case GridDifference::Picture:
      // The step lies between 1 and kPictureCount - 1, so the wrap-around can never land on the
      // picture the piece already had.
      p.picture = (p.picture + 1 + rng.Below(GridPuzzleGenerator::kPictureCount - 1)) %
                  GridPuzzleGenerator::kPictureCount;
      break;
    case GridDifference::Turn:
      p.turn = rng.Chance() ? kTurn[i] : -kTurn[i];
      break;
    case GridDifference::Size:
      p.scale = kSize[i];
      break;
    case GridDifference::Shade:
      p.shade = kShade[i];
      break;
    // Appear and Move change whether or where a piece is shown, not its look; SpotChange carries
    // them out itself.
    default:
      break;
  }
}

void OddOneOut(LevelRandom& rng, GridPuzzle& z) {
  constexpr std::array<std::pair<int, int>, 10> kBoard{
      {{3, 3}, {3, 4}, {4, 4}, {4, 4}, {4, 5}, {4, 5}, {5, 5}, {5, 5}, {5, 6}, {5, 6}}};
  std::tie(z.columns, z.rows) = kBoard[static_cast<size_t>(z.difficulty)];
  const int base = rng.Below(GridPuzzleGenerator::kPictureCount);
  // Pieces are laid in slot order, so the answer is both a piece index and a slot.
  for (int slot = 0; slot < z.columns * z.rows; ++slot)
    z.pieces.push_back(GridPiece{.slot = slot, .picture = base});
  using D = GridDifference;
  if (z.difficulty <= 1)
    z.difference = D::Picture;
  else if (z.difficulty <= 4)
    z.difference = rng.Pick(std::array{D::Turn, D::Size});
  else
    z.difference = rng.Pick(std::array{D::Turn, D::Size, D::Shade});
  z.answer = rng.Below(static_cast<int>(z.pieces.size()));
  Apply(z.difference, z.difficulty, rng, z.pieces[static_cast<size_t>(z.answer)]);
}

void Sequence(LevelRandom& rng, GridPuzzle& z) {
  const int d = z.difficulty;
  const int pads = d <= 2 ? 4 : d <= 5 ? 6 : 9;
  z.columns = pads == 4 ? 2 : 3;
  z.rows = pads / z.columns;
  const std::vector<int> pictures = ShuffledPictures(rng);
  for (int slot = 0; slot < pads; ++slot)
    z.pieces.push_back(GridPiece{.slot = slot, .picture = pictures[static_cast<size_t>(slot)]});
  // The same pad twice running reads as one long flash: every step moves on.
  const int length = 3 + d / 2;
  for (int step = 0; step < length; ++step) {
    // After the first step one pad fewer is drawn, and values from the last pad upwards shift by
    // one. With 4 pads and 2 lit last, draws 0, 1, 2 become pads 0, 1, 3, each equally likely.
    int pad = rng.Below(pads - (step > 0 ? 1 : 0));
    if (step > 0 && pad >= z.sequence.back()) ++pad;
    z.sequence.push_back(pad);
  }
  z.showSeconds = 0.8f - 0.035f * static_cast<float>(d);
}

void Pairs(LevelRandom& rng, GridPuzzle& z) {
  constexpr std::array<int, 10> kPairs{3, 3, 4, 4, 5, 5, 6, 6, 7, 8};
  const int pairs = kPairs[static_cast<size_t>(z.difficulty)];
  z.columns = pairs == 3 ? 3 : 4;
  // Rounds up to whole rows: 5 pairs in 4 columns need (10 + 3) / 4 = 3 rows, which leaves two of
  // the 12 slots empty.
  z.rows = (2 * pairs + z.columns - 1) / z.columns;
  std::vector<int> slots = Range(z.columns * z.rows);
  rng.Shuffle(slots);
  const std::vector<int> pictures = ShuffledPictures(rng);
  // Later, some pairs look like another pair in a darker shade: the shade tells them apart.
  const int lookAlikes = z.difficulty >= 5 ? (z.difficulty - 3) / 2 : 0;
  for (int k = 0; k < pairs; ++k) {
    GridPiece p{.picture = pictures[static_cast<size_t>(k)], .pair = k};
    if (k >= pairs - lookAlikes) {
      // The last pairs borrow the pictures of the first ones. At difficulty 9 there are 8 pairs
      // and 3 look-alikes, so pairs 5, 6 and 7 take the pictures of 0, 1 and 2. Look-alikes must
      // stay at or below half the pairs, or one would borrow from another.
      p.picture = pictures[static_cast<size_t>(k - (pairs - lookAlikes))];
      p.shade = 0.6f;
    }
    // Twins are pushed one after the other, at indices 2k and 2k + 1; Solution relies on this
    // order.
    for (int twin = 0; twin < 2; ++twin) {
      p.slot = slots[static_cast<size_t>(2 * k + twin)];
      z.pieces.push_back(p);
    }
  }
}

void SpotChange(LevelRandom& rng, GridPuzzle& z) {
  const int d = z.difficulty;
  const int count = std::min(12, 4 + d);
  z.columns = count <= 6 ? 3 : 4;
  // Each board has more slots than pieces (at most 6 on 9, 10 on 16, 12 on 20), so slots[count]
  // below is always a free one.
  z.rows = count <= 6 ? 3 : count <= 10 ? 4 : 5;
  std::vector<int> slots = Range(z.columns * z.rows);
  rng.Shuffle(slots);
  const std::vector<int> pictures = ShuffledPictures(rng);
  for (int k = 0; k < count; ++k)
    z.pieces.push_back(GridPiece{.slot = slots[static_cast<size_t>(k)],
                                 .picture = pictures[static_cast<size_t>(k)]});
  using D = GridDifference;
  if (d <= 1)
    z.difference = rng.Pick(std::array{D::Appear, D::Picture});
  else if (d <= 4)
    z.difference = rng.Pick(std::array{D::Appear, D::Picture, D::Move});
  else
    z.difference = rng.Pick(std::array{D::Move, D::Turn, D::Size, D::Shade});
  const int freeSlot = slots[static_cast<size_t>(count)];
  if (z.difference == D::Appear) {
    // The newcomer is on the board from the start, hidden until the change.
    z.pieces.push_back(GridPiece{
        .slot = freeSlot, .picture = pictures[static_cast<size_t>(count % 12)], .shown = false});
    z.answer = count;
  } else {
    z.answer = rng.Below(count);
  }
  // The pieces keep the state before the change and this copy holds the state after it. Both use
  // the same indices and differ only in the piece at the answer.
  z.after = z.pieces;
  GridPiece& changed = z.after[static_cast<size_t>(z.answer)];
  if (z.difference == D::Appear)
    changed.shown = true;
  else if (z.difference == D::Move)
    changed.slot = freeSlot;
  else
    Apply(z.difference, d, rng, changed);
  z.showSeconds = 4.0f - 0.2f * static_cast<float>(d);
}

}  // namespace

bool GridPiece::LooksLike(const GridPiece& o) const {
  // Slot and pair are left out, as they are not part of the look. Exact float comparison works
  // because the builders assign these values from the same constants and do no arithmetic on them
  // beyond a change of sign.
  return picture == o.picture && shade == o.shade && scale == o.scale && turn == o.turn &&
         shown == o.shown;
}

int GridPuzzleGenerator::DifficultyOf(int level) {
  return std::clamp((std::max(level, 1) - 1) / kLevelsPerDifficulty, 0, kMaxDifficulty);
}

// The first four levels bring in the kinds one by one; every later run of four levels holds each
// kind once, in an order of its own, and never the same kind twice in a row across runs.
GridPuzzleKind GridPuzzleGenerator::KindOf(int level) {
  level = std::max(level, 1);
  const int block = (level - 1) / 4;
  std::vector<int> order = Range(4);
  // Each run shuffles the order of the run before it, so a level's order is found by replaying all
  // runs from the first; the work grows with the level number.
  for (int b = 1; b <= block; ++b) {
    const int last = order.back();
    LevelRandom rng = RandomFor(b, 1);
    rng.Shuffle(order);
    // The four kinds differ, so the back is sure to be another kind than the front: after a run
    // ending in 2, the order 2, 0, 3, 1 becomes 1, 0, 3, 2.
    if (order.front() == last) std::swap(order.front(), order.back());
  }
  return static_cast<GridPuzzleKind>(order[static_cast<size_t>((level - 1) % 4)]);
}

GridPuzzle GridPuzzleGenerator::Generate(int level) {
  GridPuzzle z;
  z.level = std::max(level, 1);
  z.kind = KindOf(z.level);
  z.difficulty = DifficultyOf(z.level);
  LevelRandom rng = RandomFor(z.level, 0);
  switch (z.kind) {
    case GridPuzzleKind::OddOneOut:
      OddOneOut(rng, z);
      break;
    case GridPuzzleKind::Sequence:
      Sequence(rng, z);
      break;
    case GridPuzzleKind::Pairs:
      Pairs(rng, z);
      break;
    case GridPuzzleKind::SpotChange:
      SpotChange(rng, z);
      break;
  }
  return z;
}

std::vector<int> GridPuzzleGenerator::Solution(const GridPuzzle& z) {
  switch (z.kind) {
    case GridPuzzleKind::Sequence:
      return z.sequence;
    case GridPuzzleKind::Pairs:
      // Twins sit next to each other in the pieces, so plain index order already uncovers pair
      // after pair.
      return Range(static_cast<int>(z.pieces.size()));
    default:
      return {z.answer};
  }
}

}  // namespace bb
