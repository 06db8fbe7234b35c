// A pixel rectangle of a picture (the crop a layer was cut to).
#pragma once

namespace bake {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

}  // namespace bake
