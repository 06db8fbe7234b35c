// Widget behaviour: buttons and toggle groups (event order), layout groups, the scroll view, the
// virtualised grid (cells made once and recycled, one update per item shown), UI tweens and prefab
// fields.
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/GridListView.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITween.h"
#include "support/UIFixture.h"

namespace eng::test {
namespace {

using UIWidgets = UITest;

TEST_F(UIWidgets, ButtonClicksOnlyWhileInteractable) {
  Node* n = AddImage("Ok", {0, 0}, {200, 100})->node();
  auto* button = n->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Tap(Screen({0, 0}));
  button->interactable = true;
  n->AddComponent<CanvasGroup>()->interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  // The secondary button does not click.
  n->GetComponent<CanvasGroup>()->interactable = true;
  Press(Screen({0, 0}), Input::kSecondary);
  Release();
  EXPECT_EQ(clicks, 1);
}

// A slider 400 canvas units wide (200 screen points) in a button: a press sets the value where it
// lands, a drag follows the pointer (clamped at the ends), the release runs once, and neither
// clicks the button under it. A slider that cannot interact ignores the pointer.
TEST_F(UIWidgets, SliderFollowsThePointerAndKeepsTheTapFromItsButton) {
  Node* row = AddImage("Row", {0, 0}, {600, 200})->node();
  int clicks = 0;
  row->AddComponent<Button>()->AddListener([&] { ++clicks; });
  Node* n = AddImage("Volume", {0, 0}, {400, 100}, row)->node();
  UIImage* fill = AddImage("Fill", {0, 0}, {400, 40}, n);
  fill->type = ImageType::Filled;
  auto* slider = n->AddComponent<Slider>();
  slider->fill = fill;
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });
  struct Sink : Component {
    int releases = 0;
    bool OnMessage(std::string_view m, const std::any&) override {
      return m == "Kept" && ++releases;
    }
  };
  auto* sink = world.CreateNode("Sink")->AddComponent<Sink>();
  slider->onRelease.push_back({Ref<Node>(sink->node()), "Kept", {}});
  int& releases = sink->releases;

  Press(Screen({-100, 0}));  // a quarter of the way
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
  MoveTo(Screen({100, 0}));
  MoveTo(Screen({400, 0}));  // past the end
  Release();
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  EXPECT_EQ(releases, 1);
  Tap(Screen({-200, 0}));
  EXPECT_FLOAT_EQ(slider->value, 0);
  EXPECT_EQ(clicks, 0);

  slider->interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_FLOAT_EQ(slider->value, 0);
  EXPECT_EQ(releases, 2);
}

// Copied-in items get their places from the group: one centred line, or wrapped lines each centred
// on their own; an inactive child takes no place.
TEST_F(UIWidgets, LayoutGroupCentresItsLinesAndWraps) {
  struct Case {
    bool vertical;
    int wrap, count;
    std::vector<Vec2> places;
  };
  const Case cases[] = {
      {false, 0, 2, {{-60, 0}, {60, 0}}},
      {false, 2, 3, {{-60, 70}, {60, 70}, {0, -70}}},
      {false, 5, 2, {{-60, 0}, {60, 0}}},
      {true, 2, 3, {{-60, 70}, {-60, -70}, {60, 0}}},
  };
  for (const Case& c : cases) {
    Node* row = AddUI("Row", {0, 0}, {600, 600});
    auto* group = row->AddComponent<LayoutGroup>();
    group->vertical = c.vertical;
    group->wrap = c.wrap;
    group->spacing = 20;
    group->cellSize = {100, 120};
    AddUI("Hidden", {5, 5}, {10, 10}, row)->SetActive(false);
    std::vector<RectTransform*> items;
    for (int i = 0; i < c.count; ++i)
      items.push_back(AddUI("Item", {0, 0}, {100, 120}, row)->GetComponent<RectTransform>());
    Frame();
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(items[i]->anchoredPosition, c.places[i])
          << "vertical " << c.vertical << " wrap " << c.wrap << " item " << i;
    world.Destroy(row);
    Frame();
  }
}

class ToggleGroups : public UITest {
 protected:
  Toggle* AddToggle(const std::string& name, float x, ToggleGroup* group) {
    Node* n = AddImage(name, {x, 0}, {100, 100})->node();
    auto* t = n->AddComponent<Toggle>();
    t->SetGroup(group);
    t->AddListener([this, name](bool on) { log.push_back(name + (on ? ":on" : ":off")); });
    return t;
  }
};

TEST_F(ToggleGroups, TheOldToggleTurnsOffBeforeTheNewOneTurnsOn) {
  auto* group = canvas->node()->AddComponent<ToggleGroup>();
  Toggle* a = AddToggle("A", -200, group);
  Toggle* b = AddToggle("B", 0, group);
  Toggle* c = AddToggle("C", 200, group);
  a->SetIsOnWithoutNotify(true);
  Frame();  // the group starts: A stays the one that is on
  EXPECT_TRUE(log.empty());

  Tap(Screen({0, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"A:off", "B:on"}));
  log.clear();
  c->SetIsOn(true);
  EXPECT_EQ(log, (std::vector<std::string>{"B:off", "C:on"}));

  // Without switch-off the last one on stays on; tapping it changes nothing.
  log.clear();
  Tap(Screen({200, 0}));
  EXPECT_TRUE(c->isOn);
  EXPECT_TRUE(log.empty());
  group->allowSwitchOff = true;
  Tap(Screen({200, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"C:off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_FALSE(a->isOn || b->isOn);
}

TEST_F(ToggleGroups, AGroupWithNoneOnTurnsOnItsFirstToggleWhenItStarts) {
  auto* group = canvas->node()->AddComponent<ToggleGroup>();
  Toggle* a = AddToggle("A", -200, group);
  Toggle* b = AddToggle("B", 0, group);
  Frame();
  EXPECT_TRUE(a->isOn);
  EXPECT_FALSE(b->isOn);
  // A toggle's graphic shows while it is on.
  UIImage* check = AddImage("Check", {0, 0}, {50, 50}, b->node());
  b->graphic = check;
  b->SetIsOn(true);
  EXPECT_TRUE(check->enabled());
  a->SetIsOn(true);
  EXPECT_FALSE(check->enabled());
}

TEST_F(UIWidgets, PersistentCallsFromADocumentReachTheTarget) {
  struct Counter : Component {
    int hits = 0;
    std::vector<bool> values;
    bool OnMessage(std::string_view m, const std::any& a) override {
      if (m == "Hit") ++hits;
      if (m == "Value") values.push_back(MessageArg<bool>(a));
      return m == "Hit" || m == "Value";
    }
  };
  Json doc = Json::parse(R"({"name": "Panel", "rect": {"sizeDelta": [400, 400]},
    "components": [{"type": "Image"}],
    "children": [
      {"name": "Btn", "rect": {"anchoredPosition": [-100, 0], "sizeDelta": [100, 100]},
       "components": [{"type": "Image", "color": "#ff0000"},
                      {"type": "Button", "onClick": [{"target": "@", "method": "Hit"}]}]},
      {"name": "Tog", "rect": {"anchoredPosition": [100, 0], "sizeDelta": [100, 100]},
       "components": [{"type": "Image"},
                      {"type": "Toggle", "onValueChanged": [{"target": "@", "method": "Value"}]}]}]})");
  Node* panel = Instantiate(world, doc, "test", canvas->node());
  ASSERT_NE(panel, nullptr);
  auto* counter = panel->AddComponent<Counter>();
  Tap(Screen({-100, 0}));
  Tap(Screen({100, 0}));
  Tap(Screen({100, 0}));
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(counter->values, (std::vector<bool>{true, false}));
}

// ---- scroll view and grid ---------------------------------------------------------------------

// A grid on a 300-unit-high viewport: 2 columns of 100-unit rows, so 4 row slots (8 cells).
class Grid : public UITest {
 protected:
  class CountingGrid : public GridListView {
   public:
    int collected = 0;
    std::vector<int> updates;
    std::vector<float> positions;
    int stops = 0;

   protected:
    void CollectViews(GridCell& cell) override {
      ++collected;
      cell.views = cell.root->name();
    }
    void UpdateCellViewsHolder(GridCell& cell) override { updates.push_back(cell.itemIndex); }
    void OnScrollPositionChanged(float p) override { positions.push_back(p); }
    void OnStopMovement() override {
      ++stops;
      GridListView::OnStopMovement();
    }
  };

  void SetUp() override {
    UITest::SetUp();
    Node* view = AddUI("Grid", {0, 0}, {400, 300});
    view->AddComponent<UIImage>();  // takes the drags
    view->AddComponent<Mask>();
    Node* content = world.CreateNode("Content", view);
    content->AddComponent<RectTransform>();
    Node* cell = AddImage("Cell", {0, 0}, {100, 100}, view)->node();
    grid = view->AddComponent<CountingGrid>();
    grid->content = RectTransform::Of(content);
    grid->cellTemplate = cell;
    grid->columns = 2;
    grid->cellSize = {200, 100};
    grid->SetItemCount(100);
    Frame();
  }
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (auto& c : grid->cells())
      if (c.root && c.root->activeInHierarchy()) out.push_back(c.itemIndex);
    std::sort(out.begin(), out.end());
    return out;
  }
  CountingGrid* grid = nullptr;
};

TEST_F(Grid, CellsAreMadeOnceAndEachNewlyShownItemIsUpdatedOnce) {
  EXPECT_EQ(grid->collected, 8);
  EXPECT_EQ(grid->cells().size(), 8u);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(grid->updates, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(grid->content->node()->child(0)->childCount(), 2);  // columns per row

  // One row down: only the row that scrolled in is filled, into the slot that scrolled out.
  grid->updates.clear();
  grid->ScrollTo(2);
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(grid->updates, (std::vector<int>{8, 9}));
  grid->ScrollTo(99);
  EXPECT_EQ(grid->collected, 8);
  EXPECT_EQ(Shown().back(), 99);
  for (int i = 0; i < 10; ++i)
    Frame();  // staying still updates nothing
  size_t updates = grid->updates.size();
  Frame();
  EXPECT_EQ(grid->updates.size(), updates);
  EXPECT_FALSE(grid->positions.empty());
  EXPECT_FLOAT_EQ(grid->positions.back(), 0);  // the bottom end
}

TEST_F(Grid, FewerItemsHideCellsAndMoreItemsReuseThem) {
  grid->SetItemCount(3);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  grid->updates.clear();
  grid->SetItemCount(0);
  EXPECT_TRUE(Shown().empty());
  grid->SetItemCount(20);
  EXPECT_EQ(Shown().size(), 8u);
  EXPECT_EQ(grid->collected, 8);
  grid->updates.clear();
  grid->Refresh();  // items changed in place: every shown cell is filled again
  EXPECT_EQ(grid->updates.size(), 8u);
}

TEST_F(Grid, DragScrollsFlingCoastsToTheClampAndAPressStopsIt) {
  Vec2 c = Screen({0, 0});
  // Drag the content up by 100 canvas units (50 px): two rows of items scroll out of view.
  Press(c);
  for (int i = 1; i <= 5; ++i)
    MoveTo(c + Vec2{0, 10.0f * i});
  EXPECT_NEAR(grid->scrollOffset(), 100, 0.01);  // the content stays under the finger
  Release();
  float afterDrag = grid->scrollOffset();
  EXPECT_GT(grid->velocity.y, 0);
  for (int i = 0; i < 10; ++i)
    Frame();
  EXPECT_GT(grid->scrollOffset(), afterDrag);  // inertia keeps it going

  // A press stops the fling (through the stop-movement callback) and is no click on a cell.
  Press(c);
  EXPECT_EQ(grid->stops, 2);  // the first press of the drag was one too
  EXPECT_EQ(grid->velocity, (Vec2{0, 0}));
  Release();

  // It never leaves the content: dragging far past the top end stays clamped at 0.
  grid->ScrollTo(0);
  Press(c);
  for (int i = 1; i <= 5; ++i)
    MoveTo(c - Vec2{0, 40.0f * i});
  Release();
  for (int i = 0; i < 60; ++i)
    Frame();
  EXPECT_FLOAT_EQ(grid->scrollOffset(), 0);
  EXPECT_FLOAT_EQ(grid->normalizedPosition().y, 1);
}

// ---- tweens -----------------------------------------------------------------------------------

TEST_F(UIWidgets, TweensDriveAnchoredPositionAlphaAndFill) {
  UIImage* img = AddImage("Panel", {2200, 0}, {100, 100});
  auto* group = img->node()->AddComponent<CanvasGroup>();
  img->type = ImageType::Filled;
  img->fillAmount = 0;
  tw::AnchorPos(img->rectTransform(), {0, 0}, 0.5).SetEase(Ease::Linear);
  tw::Fade(group, 0, 0.5).SetEase(Ease::Linear);
  tw::Fill(img, 1, 0.5).SetEase(Ease::Linear);
  // About half way after 15 frames, give or take the frame a new tween starts in.
  for (int i = 0; i < 15; ++i)
    Frame();
  EXPECT_NEAR(img->rectTransform()->anchoredPosition.x, 1100, 80);
  EXPECT_NEAR(group->alpha, 0.5, 0.05);
  EXPECT_NEAR(img->fillAmount, 0.5, 0.05);
  for (int i = 0; i < 20; ++i)
    Frame();
  EXPECT_FLOAT_EQ(img->rectTransform()->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(img->fillAmount, 1);
  // Anchored-position tweens answer to killing by node.
  tw::AnchorPos(img->rectTransform(), {500, 0}, 1);
  EXPECT_EQ(tw::Kill(img->node()), 1);
}

}  // namespace
}  // namespace eng::test
