// UI costs: scrolling a virtualised grid of 10 000 items against one of 100 items (the cost must
// not grow with the item count), and a pointer frame over a screen of 50 widgets against an empty
// frame. Both sides of each ratio run in the same loop so machine speed cancels out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridListView.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// A world with its own input, event system and canvas. The world is declared before input and
// events because both are constructed from it, and members are destroyed in reverse order, so it
// also outlives them.
struct UIScene {
  UIScene() : input(world), events(world, input) {
    world.MakeCurrent();
    canvas = world.CreateNode("Canvas");
    canvas->AddComponent<eng::Canvas>();
  }
  // Adds a node with a RectTransform. A null parent places it directly under the canvas.
  eng::Node* AddUI(const char* name, eng::Vec2 pos, eng::Vec2 size, eng::Node* parent) {
    eng::Node* n = world.CreateNode(name, parent ? parent : canvas);
    auto* rt = n->AddComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return n;
  }
  // Builds a grid of four columns, 960 of the 1000 units of width, in a view 1600 high. That
  // height shows fewer than seven full rows of 240, far less than even the 100-item grid holds.
  eng::GridListView* AddGrid(int items) {
    eng::Node* view = AddUI("Grid", {0, 0}, {1000, 1600}, nullptr);
    view->AddComponent<eng::UIImage>();
    view->AddComponent<eng::Mask>();
    eng::Node* content = world.CreateNode("Content", view);
    content->AddComponent<eng::RectTransform>();
    eng::Node* cell = AddUI("Cell", {0, 0}, {240, 240}, view);
    cell->AddComponent<eng::UIImage>();
    cell->AddComponent<eng::Button>();
    auto* grid = view->AddComponent<eng::GridListView>();
    grid->content = eng::RectTransform::Of(content);
    grid->cellTemplate = cell;
    grid->columns = 4;
    grid->cellSize = {240, 240};
    // The callback does next to nothing, so the timing shows the grid's own work and not that of
    // filling cells.
    grid->onUpdateCell = [](eng::GridCell& c) { benchmark::DoNotOptimize(c.itemIndex); };
    grid->SetItemCount(items);
    // One frame runs here so that the first layout is done before a caller starts its clock.
    world.Step(kFrame);
    return grid;
  }
  eng::World world;
  eng::Input input;
  eng::EventSystem events;
  eng::Node* canvas = nullptr;
};

// Scrolls one row per frame, down and back, through a grid.
void ScrollFrames(UIScene& s, eng::GridListView* grid, int frames) {
  for (int i = 0; i < frames; ++i) {
    // Four items make one row, so each frame moves down by one row. With the 20 frames the
    // benchmark passes, the index runs from 0 to 76 and stays inside the smaller grid; 40 frames
    // would reach 156, beyond its 100 items.
    grid->ScrollTo((i % 40) * 4);
    s.world.Step(kFrame);
  }
}

void BM_GridScrollLargeVsSmall(benchmark::State& state) {
  UIScene small, large;
  auto* gs = small.AddGrid(100);
  auto* gl = large.AddGrid(10000);
  double ts = 0, tl = 0;
  for (auto _ : state) {
    auto a = Clock::now();
    ScrollFrames(small, gs, 20);
    // This reading ends the small grid's phase and starts the large one's, so no time falls
    // between them.
    auto b = Clock::now();
    ScrollFrames(large, gl, 20);
    auto c = Clock::now();
    ts += Seconds(b - a);
    tl += Seconds(c - b);
  }
  // A ratio near 1 means that the cost does not follow the item count. The cell count beside it
  // shows how many cells the large grid holds for its 10000 items.
  state.counters["ratio_10000_vs_100_items"] = tl / ts;
  state.counters["cells_10000"] = static_cast<double>(gl->cells().size());
}
BENCHMARK(BM_GridScrollLargeVsSmall)->Unit(benchmark::kMillisecond);

void BM_PointerFrameOver50WidgetsVsEmpty(benchmark::State& state) {
  UIScene empty, busy;
  // Lays the buttons out in five columns and ten rows: i = 49 lands at x = 400, y = 820. Cells are
  // 200 by 180 apart and widgets 180 by 160, which leaves gaps of 20.
  for (int i = 0; i < 50; ++i) {
    eng::Node* n =
        busy.AddUI("W", {float(i % 5) * 200 - 400, float(i / 5) * 180 - 800}, {180, 160}, nullptr);
    n->AddComponent<eng::UIImage>();
    n->AddComponent<eng::Button>();
  }
  double te = 0, tb = 0;
  int k = 0;
  for (auto _ : state) {
    // Both scenes get the same point, and it changes every iteration. x runs through 300 values
    // and y through 500, so the path repeats after 1500 iterations.
    eng::Vec2 p{float(100 + (k % 300)), float(200 + (k % 500))};
    ++k;
    auto a = Clock::now();
    empty.input.SimulateMove(p);
    empty.world.Step(kFrame);
    auto b = Clock::now();
    busy.input.SimulateMove(p);
    busy.world.Step(kFrame);
    auto c = Clock::now();
    te += Seconds(b - a);
    tb += Seconds(c - b);
  }
  state.counters["ratio_50_widgets_vs_empty"] = tb / te;
}
BENCHMARK(BM_PointerFrameOver50WidgetsVsEmpty);

}  // namespace
