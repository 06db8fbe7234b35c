// Rect transform layout under the canvas scale, UI hit testing, and pointer event routing: UI over
// world, canvas groups, bubbling, and the difference between a click and a drag.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Tween.h"
#include "support/UIFixture.h"

#include <functional>

namespace eng::test {
namespace {

using UILayout = UITest;

TEST_F(UILayout, RectsFollowAnchorsPivotAndCanvasScale) {
  // At this scale the 540 x 960 pixel screen is 1080 x 1920 canvas units. The cases give positions
  // and sizes in units and the expected rectangle in pixels.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect screen;  // expected world rect: screen pixels, bottom-left origin
  } cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {200, 100},
       {270, 480, 100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-100, -100},
       {25, 25, 490, 910}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 100}, {5, 905, 50, 50}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 160}, {0, 10, 540, 80}},
  };
  // Stretched anchors add sizeDelta to the parent's size: 1080 - 100 = 980 units is 490 pixels.
  // For the top-left corner, the pivot sits at (5, 960 - 5) pixels and the rectangle hangs 50
  // below it, so y is 905.
  for (auto& c : cases) {
    Node* n = world.CreateNode(c.name, canvas->node());
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.size;
    rt->SetAnchoredPosition(c.pos);
    Rect r = rt->worldRect();
    EXPECT_NEAR(r.x, c.screen.x, 0.01) << c.name;
    EXPECT_NEAR(r.y, c.screen.y, 0.01) << c.name;
    EXPECT_NEAR(r.w, c.screen.w, 0.01) << c.name;
    EXPECT_NEAR(r.h, c.screen.h, 0.01) << c.name;
  }
}

TEST_F(UILayout, ChildrenFollowParentSizeAndOutsideMovesBecomeAnchoredPosition) {
  Node* panel = AddUI("Panel", {0, 0}, {400, 400});
  auto* child = world.CreateNode("Child", panel)->AddComponent<RectTransform>();
  child->anchorMin = {0, 0};
  child->anchorMax = {1, 0.5f};
  child->sizeDelta = {0, 0};
  // The fields above are plain writes, so the layout is worked out here: the full parent width of
  // 400, and half its height, 200.
  child->ApplyLayout();
  EXPECT_EQ(child->size(), (Vec2{400, 200}));
  // Resizing the parent through its setter reaches the child without another ApplyLayout: the
  // width follows to 600 and the height stays at half of 400.
  RectTransform::Of(panel)->SetSizeDelta({600, 400});
  EXPECT_EQ(child->size(), (Vec2{600, 200}));
  // Lower half of the panel: centre 100 canvas units below the panel's centre.
  EXPECT_NEAR(child->worldRect().Center().y, 480 - 50, 0.01);

  // A world-space move of a UI node is kept as a change of its anchored position.
  auto* prt = RectTransform::Of(panel);
  panel->SetPosition(panel->position() + Vec3{10, 0, 0});  // 10 px = 20 canvas units
  EXPECT_NEAR(prt->worldRect().Center().x, 280, 0.01);
  EXPECT_NEAR(prt->anchoredPosition.x, 20, 0.01);
  // With the offset back at zero the panel returns to the screen's centre at 540 / 2 = 270, so the
  // move left nothing behind outside anchoredPosition.
  prt->SetAnchoredPosition({0, 0});
  EXPECT_NEAR(prt->worldRect().Center().x, 270, 0.01);
}

TEST_F(UILayout, CanvasMatchesHeightOnWideScreens) {
  renderer->SetScreenSize(1080, 960);  // the canvas follows the renderer's screen
  Node* n = AddUI("Full", {0, 0}, {0, 0});
  auto* rt = RectTransform::Of(n);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // Run after the screen size and the anchors are changed, so that the sizes below are worked out
  // from both.
  canvas->ApplyScale();
  // Height decides here: 960 / 1920 = 0.5, where matching the width would give 1080 / 1080 = 1.
  // The width in units is then 1080 / 0.5 = 2160.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_NEAR(rt->size().x, 2160, 0.01);  // the canvas widens, its height stays 1920
  EXPECT_NEAR(rt->size().y, 1920, 0.01);
}

// ---- hit testing and routing ------------------------------------------------------------------

class UIEvents : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Node* cam = world.CreateNode("Camera");
    cam->AddComponent<Camera>()->isMain = true;
    // The world below the UI: a node that takes every ray.
    worldThing = world.CreateNode("WorldThing");
    // All recorders write to one log, so the order of events across nodes can be checked.
    worldThing->AddComponent<EventRecorder>()->log = &log;
    // Answers with the same node for every point, so a pointer event that the UI does not take
    // shows up in the log under WorldThing.
    world.pointerRaycast = [this](Vec2) { return worldThing; };
  }
  EventRecorder* Recorder(Node* n) {
    auto* r = n->AddComponent<EventRecorder>();
    r->log = &log;
    return r;
  }
  Node* worldThing = nullptr;
};

TEST_F(UIEvents, UITakesThePointerBeforeTheWorldUnlessItLetsHitsThrough) {
  using Setup = std::function<void(UIImage*, Node*)>;
  struct Case {
    const char* name;
    // Gets the button and its root, and changes one thing before the tap.
    Setup setup;
    // Name of the node expected to log the click.
    const char* receiver;
  } cases[] = {
      {"graphic hit", [](UIImage*, Node*) {}, "Button"},
      {"hit flag off", [](UIImage* b, Node*) { b->raycastTarget = false; }, "WorldThing"},
      {"own group lets hits through",
       [](UIImage* b, Node*) { b->node()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       "WorldThing"},
      {"parent group lets hits through",
       [](UIImage*, Node* root) { root->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       "WorldThing"},
      {"parent group only fades",
       [](UIImage*, Node* root) { root->AddComponent<CanvasGroup>()->alpha = 0.2f; }, "Button"},
      {"node inactive", [](UIImage* b, Node*) { b->node()->SetActive(false); }, "WorldThing"},
  };
  for (auto& c : cases) {
    Node* root = AddUI("Root", {0, 0}, {600, 600});
    UIImage* button = AddImage("Button", {0, 0}, {200, 200}, root);
    Recorder(button->node());
    c.setup(button, root);
    // Cleared after the setup, so the log holds only what this tap causes.
    log.clear();
    Tap(Screen({0, 0}));
    ASSERT_FALSE(log.empty()) << c.name;
    // The click is the last event of a tap, after the release, so the end of the log names the
    // receiver.
    EXPECT_EQ(log.back(), std::string(c.receiver) + ":Click") << c.name;
    // Removed at once and not at the end of a frame, or this case's button could still lie under
    // the next one and take its tap.
    world.DestroyImmediate(root);
  }
}

// A press that begins on a control with a handler belongs to it from its first frame to its
// release, wherever the pointer goes; one on a plain picture or on the world does not.
TEST_F(UIEvents, APressThatAControlTakesIsMarkedUntilItsRelease) {
  UIImage* button = AddImage("Button", {0, 0}, {200, 200});
  Recorder(button->node());
  AddImage("Picture", {0, 240}, {200, 200});
  struct Case {
    Vec2 at;
    bool taken;
  } cases[] = {{{0, 0}, true}, {{0, 240}, false}, {{0, -280}, false}};
  for (const Case& c : cases) {
    Press(Screen(c.at));
    EXPECT_EQ(events->pointer().takenByUI, c.taken) << c.at.y;
    MoveTo(Screen({0, -280}));  // off the control, still held
    EXPECT_EQ(events->pointer().takenByUI, c.taken) << c.at.y;
    Release();
    EXPECT_EQ(events->pointer().takenByUI, c.taken) << c.at.y << ": the release too";
    Frame();
    EXPECT_FALSE(events->pointer().takenByUI) << c.at.y << ": after the release";
  }
}

TEST_F(UIEvents, RaycastAllListsHitsTopMostFirstAndRespectsMasks) {
  AddImage("Back", {0, 0}, {400, 400});
  UIImage* front = AddImage("Front", {0, 0}, {200, 200});
  // The label lies on top of Front but does not take hits, so it must be missing from the list.
  AddImage("Label", {0, 0}, {100, 100}, front->node())->raycastTarget = false;
  std::vector<std::string> names;
  for (auto* g : events->RaycastAllUI(Screen({0, 0})))
    names.push_back(g->node()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Front", "Back"}));

  // A masked child outside its mask's rectangle takes no hit.
  Node* view = AddUI("View", {0, 0}, {100, 100});
  view->AddComponent<Mask>();
  // Wide covers x from 250 to 350, while its masking parent ends at 50. Back ends at 200, so
  // nothing else can be hit at x = 300.
  AddImage("Wide", {300, 0}, {100, 100}, view);
  EXPECT_TRUE(events->RaycastAllUI(Screen({300, 0})).empty());
  // A disabled mask no longer clips, so the same point now hits Wide.
  view->GetComponent<Mask>()->SetEnabled(false);
  EXPECT_EQ(events->RaycastAllUI(Screen({300, 0})).size(), 1u);

  input->SimulateMove(Screen({0, 0}));
  // The simulated move is taken in by a frame, so the pointer's state is read after one.
  Frame();
  EXPECT_TRUE(events->IsPointerOverUI());
  // The pixel (2, 2) is in the screen's corner, away from the images around the centre.
  input->SimulateMove({2, 2});
  Frame();
  EXPECT_FALSE(events->IsPointerOverUI());
}

TEST_F(UIEvents, EventsBubbleToTheNearestAncestorWithAHandler) {
  Node* grand = AddUI("Grand", {0, 0}, {600, 600});
  grand->AddComponent<ClickRecorder>()->log = &log;
  Node* parent = AddUI("Parent", {0, 0}, {400, 400}, grand);
  auto* second = parent->AddComponent<ClickRecorder>();
  second->log = &log;
  parent->AddComponent<ClickRecorder>()->log = &log;  // every handler on that node hears it
  // The icon takes the hit but has no handler, so the click goes up to Parent and stops there;
  // Grand hears nothing although it has one too.
  AddImage("Icon", {0, 0}, {100, 100}, parent);
  Tap(Screen({0, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"Parent:Click", "Parent:Click"}));

  // A disabled handler does not count: the event goes further up.
  log.clear();
  // Both recorders have to be off, as one enabled handler would keep the event at Parent.
  for (auto* r : parent->GetComponents<ClickRecorder>())
    r->SetEnabled(false);
  Tap(Screen({0, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"Grand:Click"}));
}

TEST_F(UIEvents, ClickNeedsPressAndReleaseOnOneHandlerWithoutADrag) {
  Recorder(AddImage("A", {-200, 0}, {200, 200})->node());
  Recorder(AddImage("B", {200, 0}, {200, 200})->node());
  Vec2 a = Screen({-200, 0}), b = Screen({200, 0});
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // press at the first point, move through the rest, release
    // Whole log in order. Up and EndDrag go to the node that was pressed even when released over
    // B, while Enter and Exit follow the pointer. A move of (4, 3) pixels still counts as a click;
    // one of 20 pixels starts a drag, which rules the click out.
    std::vector<std::string> want;
  } cases[] = {
      {"tap", {a}, {"A:Enter", "A:Down", "A:Up", "A:Click"}},
      {"small wobble", {a, a + Vec2{4, 3}}, {"A:Enter", "A:Down", "A:Up", "A:Click"}},
      {"drag within A",
       {a, a + Vec2{20, 0}, a + Vec2{30, 0}},
       {"A:Enter", "A:Down", "A:BeginDrag", "A:Drag", "A:Drag", "A:Up", "A:EndDrag"}},
      {"release over B",
       {a, b},
       {"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:BeginDrag", "A:Drag", "A:Up", "A:EndDrag"}},
  };
  for (auto& c : cases) {
    // Parks the pointer off both images, so that each case begins with a new Enter. The log is
    // cleared after that frame to keep the leaving events of the previous case out.
    input->SimulateMove({1, 1});
    Frame();
    log.clear();
    Press(c.path[0]);
    for (size_t i = 1; i < c.path.size(); ++i)
      MoveTo(c.path[i]);
    Release();
    // The world node takes the pointer wherever no image does, such as at the parking place, and
    // its events are not part of what is compared.
    std::erase_if(log, [](const std::string& s) { return s.rfind("WorldThing", 0) == 0; });
    EXPECT_EQ(log, c.want) << c.name;
  }
}

TEST_F(UIEvents, WorldNodesGetEventsAtThePointersWorldPoint) {
  // Starts far from the expected point, so the check fails if the ray hook is never called.
  Vec2 seen{-99, -99};
  // Replaces the fixture's hook to note the point it is given, which is in world units and not in
  // pixels.
  world.pointerRaycast = [&](Vec2 p) {
    seen = p;
    return worldThing;
  };
  Tap({270, 480});  // the screen centre is the camera's position
  EXPECT_NEAR(seen.x, 0, 1e-4);
  EXPECT_NEAR(seen.y, 0, 1e-4);
  EXPECT_EQ(log.back(), "WorldThing:Click");
  // A handler destroyed by its own press neither crashes nor gets the rest.
  log.clear();
  struct Destroyer : Component, PointerDownHandler {
    // Destroy takes effect at the end of the frame, so the node goes away after its press, with
    // the release of the tap still to come.
    void OnPointerDown(const PointerEventData&) override { world().Destroy(node()); }
  };
  Node* doomed = AddImage("Doomed", {0, 0}, {100, 100})->node();
  doomed->AddComponent<Destroyer>();
  Tap({270, 480});
  // Looked up by path, because doomed must not be used once the node is gone.
  EXPECT_EQ(world.Find("Canvas/Doomed"), nullptr);
}

}  // namespace
}  // namespace eng::test
