/*
 * Keeps a small pool of row nodes under the content and points each one at whichever data row has
 * scrolled into its slot. A count change after Start goes through Rebuild, which sizes the
 * content, grows the pool, clamps the scroll position and then fills cells, while scrolling only
 * needs UpdateVisible. rowOfSlot_ and each cell's itemIndex remember what is on show, so a cell
 * that keeps its item is not filled again. Before Start a new count is only stored, as no rows
 * exist yet.
 */
#include "engine/ui/GridListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3. A
// columns value below 1 is taken as 1, which keeps the division valid.
int GridListView::rowCount() const {
  int cols = std::max(1, columns);
  return (itemCount_ + cols - 1) / cols;
}

float GridListView::scrollOffset() const {
  return content ? content->anchoredPosition.y : 0;
}

void GridListView::SetItemCount(int count) {
  itemCount_ = std::max(0, count);
  if (started_) Rebuild();
}

// The grid stores only a count, so index is checked but not kept. The full refill is needed
// because items after index now sit under other numbers; an index equal to the count appends.
void GridListView::InsertItems(int index, int count) {
  if (count <= 0 || index < 0 || index > itemCount_) return;
  SetItemCount(itemCount_ + count);
  Refresh();
}

void GridListView::RemoveItems(int index, int count) {
  if (count <= 0 || index < 0 || index >= itemCount_) return;
  // Cuts count to what is left after index: removing 5 at index 8 of 10 items takes away 2 and
  // leaves 8.
  SetItemCount(itemCount_ - std::min(count, itemCount_ - index));
  Refresh();
}

void GridListView::Refresh() {
  UpdateVisible(true);
}

void GridListView::ScrollTo(int itemIndex, float viewportOffset) {
  if (!content) return;
  int row = std::clamp(itemIndex, 0, std::max(0, itemCount_ - 1)) / std::max(1, columns);
  // With padding 10, stride 100 and a viewport 400 high, row 2 at offset 0.5 gives 10 + 200 - 200
  // = 10.
  float y = padding.y + static_cast<float>(row) * rowStride() - viewportOffset * ViewBounds().h;
  StopMovement();
  content->SetAnchoredPosition({content->anchoredPosition.x, std::max(0.0f, y)});
  ClampContent();
  NotifyIfMoved();
  UpdateVisible(false);
}

void GridListView::Start() {
  started_ = true;
  if (Node* t = cellTemplate.get()) t->SetActive(false);
  Rebuild();
}

void GridListView::Rebuild() {
  LayoutContent();
  EnsureSlots();
  ClampContent();
  UpdateVisible(false);
}

// The content hangs from the top of the viewport and is as tall as every row.
void GridListView::LayoutContent() {
  RectTransform* c = content.get();
  if (!c) return;
  c->anchorMin = {0, 1};
  c->anchorMax = {1, 1};
  c->pivot = {0.5f, 1};
  int rows = rowCount();
  // Gaps lie only between rows: 3 rows of 100 with spacing 10 and padding 5 at both ends make 10 +
  // 300 + 20 = 330.
  float h = padding.y + padding.w + static_cast<float>(rows) * cellSize.y +
            static_cast<float>(std::max(0, rows - 1)) * spacing.y;
  c->SetSizeDelta({0, h});
}

// The pool only grows. Rows left over after items are removed stay in it, and UpdateVisible hides
// their cells.
void GridListView::EnsureSlots() {
  RectTransform* c = content.get();
  Node* tmpl = cellTemplate.get();
  if (!c || !tmpl) {
    if (!tmpl) LogWarning("GridListView '", node()->Path(), "': no cell template");
    return;
  }
  int cols = std::max(1, columns);
  float stride = std::max(1.0f, rowStride());
  // The extra row covers a viewport that cuts a row at both ends: 400 high with stride 100 shows
  // parts of 5 rows at offset 50.
  int needed = std::min(rowCount(), static_cast<int>(std::ceil(ViewBounds().h / stride)) + 1);
  while (static_cast<int>(rows_.size()) < needed) {
    Node* row = world().CreateNode("Row", c->node());
    auto* rt = row->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, cellSize.y};
    for (int col = 0; col < cols; ++col) {
      Node* cell = Clone(tmpl, row);
      if (!cell) continue;
      cell->SetName(tmpl->name());
      if (auto* crt = RectTransform::Of(cell)) {
        crt->anchorMin = crt->anchorMax = {0, 1};
        crt->pivot = {0, 1};
        crt->sizeDelta = cellSize;
        crt->SetAnchoredPosition(
            {padding.x + static_cast<float>(col) * (cellSize.x + spacing.x), 0});
      }
      cell->SetActive(false);
      // Stored before CollectViews runs, so the views land in the kept cell and not in a copy. A
      // hook must not hold on to the reference, since adding later cells can move the vector's
      // storage.
      cells_.push_back(GridCell{cell, -1, {}});
      CollectViews(cells_.back());
    }
    rows_.emplace_back(row);
    rowOfSlot_.push_back(-1);
  }
}

void GridListView::UpdateVisible(bool refill) {
  if (rows_.empty()) return;
  int cols = std::max(1, columns);
  int slots = static_cast<int>(rows_.size());
  float stride = std::max(1.0f, rowStride());
  // Offset 250 with padding 10 and stride 100 gives floor(2.4) = 2. The clamp below handles a pull
  // past the top, which is negative, and stops at the end so that the whole pool stays on real
  // rows: 10 rows in 5 slots start at 5 at the latest.
  int first = static_cast<int>(std::floor((scrollOffset() - padding.y) / stride));
  first = std::clamp(first, 0, std::max(0, rowCount() - slots));
  for (int k = 0; k < slots; ++k) {
    int row = first + k;
    // A row keeps the slot it had while it stays in view: only rows that scrolled in take over
    // the slots of rows that scrolled out.
    int slot = row % slots;
    // With 5 slots, rows 2 to 6 use slots 2, 3, 4, 0, 1; one row further, row 7 takes slot 2, just
    // left by row 2.
    Node* rowNode = rows_[static_cast<size_t>(slot)].get();
    if (!rowNode) continue;
    bool moved = rowOfSlot_[static_cast<size_t>(slot)] != row;
    rowOfSlot_[static_cast<size_t>(slot)] = row;
    if (auto* rt = RectTransform::Of(rowNode); rt && moved)
      rt->SetAnchoredPosition({0, -(padding.y + static_cast<float>(row) * stride)});
    for (int col = 0; col < cols; ++col) {
      size_t ci = static_cast<size_t>(slot * cols + col);
      if (ci >= cells_.size()) break;
      GridCell& cell = cells_[ci];
      Node* cn = cell.root.get();
      if (!cn) continue;
      int item = row * cols + col;
      if (item >= itemCount_) {
        // Forgetting the item makes the cell fill again if the list later grows back over it.
        cell.itemIndex = -1;
        cn->SetActive(false);
        continue;
      }
      cn->SetActive(true);
      if (cell.itemIndex == item && !refill) continue;
      // Runs while itemIndex still names the old item, so the hook can tell what is leaving. A
      // refill with the same item does not count as recycling.
      if (cell.itemIndex >= 0 && cell.itemIndex != item) OnCellRecycled(cell);
      cell.itemIndex = item;
      UpdateCellViewsHolder(cell);
    }
  }
}

// The base goes first so that the rows are matched to the position it leaves the content in.
void GridListView::LateUpdate() {
  ScrollRect::LateUpdate();
  UpdateVisible(false);
}

void GridListView::OnScrolled(Vec2 normalized) {
  UpdateVisible(false);
  OnScrollPositionChanged(normalized.y);
}

void GridListView::CollectViews(GridCell& cell) {
  if (onCollectViews) onCollectViews(cell);
}
void GridListView::UpdateCellViewsHolder(GridCell& cell) {
  if (onUpdateCell) onUpdateCell(cell);
}
void GridListView::OnCellRecycled(GridCell& cell) {
  if (onCellRecycled) onCellRecycled(cell);
}
void GridListView::OnScrollPositionChanged(float normalizedY) {
  if (onScrollPositionChanged) onScrollPositionChanged(normalizedY);
}
// A hook that is set replaces the default stop instead of adding to it.
void GridListView::OnStopMovement() {
  if (onStopMovement)
    onStopMovement();
  else
    StopMovement();
}

// itemCount is a property and not a plain field so that writing it runs SetItemCount and its
// rebuild.
ENG_REGISTER(GridListView) {
  t.Base<ScrollRect>()
      .Field("cellTemplate", &GridListView::cellTemplate)
      .Field("columns", &GridListView::columns)
      .Field("cellSize", &GridListView::cellSize)
      .Field("spacing", &GridListView::spacing)
      .Field("padding", &GridListView::padding)
      .Property<int>(
          "itemCount", [](const GridListView& g) { return g.itemCount(); },
          [](GridListView& g, const int& n) { g.SetItemCount(n); });
}

}  // namespace eng
