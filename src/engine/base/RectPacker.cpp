#include "engine/base/RectPacker.h"

#include <algorithm>

namespace eng {

RectPacker::RectPacker(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  skyline_.push_back({0, 0, width_});
}

std::optional<int> RectPacker::RowAt(size_t i, int w) const {
  if (skyline_[i].x + w > width_) return std::nullopt;
  int row = 0;
  for (size_t j = i; j < skyline_.size() && skyline_[j].x < skyline_[i].x + w; ++j)
    row = std::max(row, skyline_[j].y);
  return row;
}

std::optional<RectPacker::Spot> RectPacker::Place(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  std::optional<size_t> best;
  int bestRow = 0;
  for (size_t i = 0; i < skyline_.size(); ++i) {
    const std::optional<int> row = RowAt(i, w);
    if (!row || *row + h > height_) continue;
    if (!best || *row < bestRow) {
      best = i;
      bestRow = *row;
    }
  }
  if (!best) return std::nullopt;
  const Spot spot{skyline_[*best].x, bestRow};
  Raise(*best, w, bestRow + h);
  return spot;
}

// The columns under the new rectangle become one segment at its bottom edge; segments it covers
// go, one it covers in part is cut, and neighbours at the same row merge.
void RectPacker::Raise(size_t i, int w, int bottom) {
  const int x0 = skyline_[i].x, x1 = x0 + w;
  std::vector<Segment> next(skyline_.begin(), skyline_.begin() + long(i));
  next.push_back({x0, bottom, w});
  for (size_t j = i; j < skyline_.size(); ++j) {
    const Segment& s = skyline_[j];
    const int end = s.x + s.w;
    if (end <= x1) continue;
    const int start = std::max(s.x, x1);
    next.push_back({start, s.y, end - start});
  }
  skyline_.clear();
  for (const Segment& s : next) {
    if (!skyline_.empty() && skyline_.back().y == s.y)
      skyline_.back().w += s.w;
    else
      skyline_.push_back(s);
  }
}

}  // namespace eng
