// A virtualised vertical grid: a scroll view whose content holds rows of `columns` cells made from
// a cell template. Only enough rows to cover the viewport exist; they are created once and
// recycled as the content scrolls, so a grid of thousands of items keeps a screenful of cells.
//
// The grid is its own adapter: a game subclasses it (or sets the function hooks) to collect each
// cell's views once when the cell is created, to fill a cell whenever it starts showing an item,
// and to hear about scrolling and about presses that stop a moving grid.
//
// Layout: content children are the row nodes ("Row"), each holding its cells, so the number of
// children of the first content child is the number of columns.
#pragma once

#include <any>
#include <functional>
#include <vector>

#include "engine/ui/ScrollRect.h"

namespace eng {

struct GridCell {
  Ref<Node> root;
  int itemIndex = -1;  // -1: showing nothing
  std::any views;      // whatever CollectViews keeps for the cell
};

class GridListView : public ScrollRect {
 public:
  Ref<Node> cellTemplate;  // kept inactive; cells are copies of it
  int columns = 1;
  Vec2 cellSize{200, 200};
  Vec2 spacing{0, 0};
  Vec4 padding{0, 0, 0, 0};  // left, top, right, bottom

  // Hooks for adapters that are not subclasses; the virtuals below call them.
  std::function<void(GridCell&)> onCollectViews, onUpdateCell, onCellRecycled;
  std::function<void(float)> onScrollPositionChanged;
  std::function<void()> onStopMovement;

  int itemCount() const { return itemCount_; }
  void SetItemCount(int count);
  void InsertItems(int index, int count);
  void RemoveItems(int index, int count);
  // Fills every shown cell again (the items changed in place).
  void Refresh();
  // Scrolls at once so that the row of item sits at viewportOffset (0..1) of the viewport from
  // its top.
  void ScrollTo(int itemIndex, float viewportOffset = 0);
  float scrollOffset() const;  // content units scrolled from the top
  const std::vector<GridCell>& cells() const { return cells_; }
  int rowCount() const;

 protected:
  virtual void CollectViews(GridCell& cell);
  virtual void UpdateCellViewsHolder(GridCell& cell);
  virtual void OnCellRecycled(GridCell& cell);
  virtual void OnScrollPositionChanged(float normalizedY);
  // A press inside the grid while it may be moving; the default stops it.
  virtual void OnStopMovement();

  void Start() override;
  void LateUpdate() override;
  void OnPress() override { OnStopMovement(); }
  void OnScrolled(Vec2 normalized) override;

 private:
  float rowStride() const { return cellSize.y + spacing.y; }
  void Rebuild();
  void EnsureSlots();
  void UpdateVisible(bool refill);
  void LayoutContent();

  int itemCount_ = 0;
  std::vector<Ref<Node>> rows_;  // row slots
  std::vector<int> rowOfSlot_;   // the row each slot shows, -1 none
  std::vector<GridCell> cells_;  // slot-major: cells_[slot * columns + column]
  bool started_ = false;
};

}  // namespace eng
