// Places rectangles one at a time in an area of fixed size, each as high up as it fits (the
// skyline of what was placed so far, best by lowest bottom edge, then leftmost). Rectangles are
// never taken out again: a packer lives as long as the area it fills.
#pragma once

#include <optional>
#include <vector>

namespace eng {

class RectPacker {
 public:
  struct Spot {
    int x = 0, y = 0;  // top-left corner, y down
  };

  RectPacker(int width, int height);

  // Where a w x h rectangle goes, now taken; nullopt when it fits nowhere (or is empty).
  std::optional<Spot> Place(int w, int h);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // A stretch of the skyline: columns x .. x + w - 1 are filled down to row y (exclusive).
  struct Segment {
    int x, y, w;
  };
  // The row a w-wide rectangle starting at segment i would sit on, or nullopt past the edge.
  std::optional<int> RowAt(size_t i, int w) const;
  void Raise(size_t i, int w, int bottom);

  int width_, height_;
  std::vector<Segment> skyline_;
};

}  // namespace eng
