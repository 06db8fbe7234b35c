// Dispatch rules of the puzzle element: state passes (with nested ends), event passes, pointer
// presses, releases and clicks through the event system, contacts through physics, snapshot
// timing, and the element a lone component adds to its node.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bbtest {

using bb::GameState;
using bb::PZG_Base;

constexpr double kFrame = 1.0 / 60;

// Notes its tag (and the node it was handed) in a shared journal when activated, then optionally
// calls back into its own element, as the real components do to report results.
class PuzzleProbe : public bb::PZG__Component {
 public:
  // One pointer shared by all probes, so those that Instantiate creates from JSON write to the
  // same journal as those Build adds. SetUp points it at the fixture's vector.
  static inline std::vector<std::string>* journal = nullptr;
  std::string tag;
  // Compared literally in ActiveStuff; any other text, the empty default included, makes the probe
  // log and do nothing more.
  std::string then;  // "End", "Start" or "Right": what to call on the element afterwards

  // The tag is logged before the element is called back, so whatever a nested pass logs comes
  // after it. A probe "A" with then = "End" gives "A B" when B is an End probe, not "B A". A null
  // node logs the bare tag, which lets a test tell whether a node was handed over.
  void ActiveStuff(eng::Node* n) override {
    PZG__Component::ActiveStuff(n);
    if (journal) journal->push_back(n ? tag + "(" + n->name() + ")" : tag);
    PZG_Base* e = Element();
    if (!e) return;
    if (then == "End") e->PZG_End();
    if (then == "Start") e->PZG_Start();
    if (then == "Right") e->OnRight();
  }
};

// Registration lets a JSON document create the probe by type name; the lone-component test depends
// on it. Base brings in the inherited fields, such as the activeState that document sets.
ENG_REGISTER(PuzzleProbe) {
  t.Base<bb::PZG__Component>().Field("tag", &PuzzleProbe::tag).Field("then", &PuzzleProbe::then);
}

struct ProbeDesc {
  std::string tag;
  GameState kind;
  std::string then = {};
};

class PuzzleElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    PuzzleProbe::journal = &journal;
  }
  // The journal is declared after the world and so is destroyed before it. Clearing the pointer
  // here keeps a probe activated during the world's destruction from writing to a dead vector.
  void TearDown() override { PuzzleProbe::journal = nullptr; }

  // A node that wakes with the element first and the probes after it, as a scene would load it.
  PZG_Base* Build(const std::vector<ProbeDesc>& probes, GameState preset = GameState::Wait) {
    eng::Node* n = world.CreateNode("Element");
    // Kept inactive while it is filled, so that the element wakes only once every probe has its
    // tag, kind and follow-up call. The Wait pass at creation would otherwise run before the
    // probes are there.
    n->SetActive(false);
    auto* e = n->AddComponent<PZG_Base>();
    // Has to be set before the node wakes, because the pass run at creation follows this state: a
    // preset of Start logs "S" where the default logs "W".
    e->gameState = preset;
    for (const auto& s : probes) {
      auto* p = n->AddComponent<PuzzleProbe>();
      p->tag = s.tag;
      p->activeState = s.kind;
      p->then = s.then;
    }
    n->SetActive(true);
    return e;
  }

  // Joins the entries with single spaces and empties the journal, so each call reports only what
  // happened since the one before. Tests also call it just to discard earlier entries.
  std::string Log() {
    std::string out;
    for (const auto& s : journal)
      out += (out.empty() ? "" : " ") + s;
    journal.clear();
    return out;
  }

  eng::World world;
  std::vector<std::string> journal;
};

TEST_F(PuzzleElementTest, StatePassesFollowTheStateReadAnewForEachComponent) {
  struct Case {
    const char* what;
    std::vector<ProbeDesc> probes;
    // Calls made in order on the woken element: "start" is PZG_Start and "end" is PZG_End.
    std::vector<std::string> calls;
    std::string expected;
    GameState finalState;
    GameState preset = GameState::Wait;
  };
  const std::vector<ProbeDesc> wse = {
      {"W", GameState::Wait}, {"S", GameState::Start}, {"E", GameState::End}};
  // In the case expecting "A B B", A logs and ends the element, and the nested End pass logs B.
  // The outer pass then moves on to B, reads the state again, finds End and runs B a second time.
  // With B placed before A, the outer pass has already skipped B while the state was Start, so
  // only the nested pass logs it.
  const Case cases[] = {
      {"wait components run once at creation", wse, {}, "W", GameState::Wait},
      {"start runs the start components", wse, {"start"}, "W S", GameState::Start},
      {"start on a started element is refused", wse, {"start", "start"}, "W S", GameState::Start},
      {"an element may end from wait", wse, {"end"}, "W E", GameState::End},
      {"end on an ended element runs nothing",
       wse,
       {"start", "end", "end"},
       "W S E",
       GameState::End},
      {"an ended element starts again",
       wse,
       {"start", "end", "start"},
       "W S E S",
       GameState::Start},
      {"a start component that ends: nested end pass, then the outer pass sees End",
       {{"A", GameState::Start, "End"}, {"B", GameState::End}},
       {"start"},
       "A B B",
       GameState::End},
      {"an end component before the ender runs only in the nested pass",
       {{"B", GameState::End}, {"A", GameState::Start, "End"}},
       {"start"},
       "A B",
       GameState::End},
      {"a start component restarting its own element is refused",
       {{"A", GameState::Start, "Start"}, {"B", GameState::Start}},
       {"start"},
       "A B",
       GameState::Start},
      {"preset Start runs the start components at creation and refuses a start",
       wse,
       {"start"},
       "S",
       GameState::Start,
       GameState::Start},
      {"preset Start can still be ended and restarted",
       wse,
       {"end", "start"},
       "S E S",
       GameState::Start,
       GameState::Start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PZG_Base* e = Build(c.probes, c.preset);
    for (const auto& call : c.calls) {
      if (call == "start") e->PZG_Start();
      if (call == "end") e->PZG_End();
    }
    // Nothing clears the journal between Build and this check, so the expected text begins with
    // what the pass at creation logged.
    EXPECT_EQ(Log(), c.expected);
    EXPECT_EQ(e->gameState, c.finalState);
    world.DestroyImmediate(e->node());
  }
}

// One probe for each event kind, tagged with the kind's own name, sits on the same element. The
// log therefore shows which kind a call dispatched and also that no other kind ran along with it.
TEST_F(PuzzleElementTest, EventPassesRunOnlyInStartAndRecordTheirKind) {
  std::vector<ProbeDesc> probes;
  for (GameState k :
       {GameState::Tap, GameState::TapThenRelease, GameState::Tap2, GameState::OnCall,
        GameState::OnRight, GameState::OnWrong, GameState::MultiTap, GameState::Click})
    probes.push_back({std::string(eng::EnumNames<GameState>::names[int(k)]), k});
  eng::Node* caller = world.CreateNode("Caller");

  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the element and the
    // caller node arrive as arguments.
    void (*call)(PZG_Base&, eng::Node*);
    std::string expected;
    // The lastActiveState expected after the call in Start; nullopt means the call must leave it
    // unset.
    std::optional<GameState> recorded;
  };
  // Only OnCall expects "(Caller)" in the log. The relayed calls are given the same node but
  // expect a bare tag, so the probes must receive null from them. The release case expects nothing
  // even in Start, since no press came before it.
  const Case cases[] = {
      {"OnCall hands over the caller", [](PZG_Base& e, eng::Node* n) { e.OnCall(n); },
       "OnCall(Caller)", std::nullopt},
      {"OnRight", [](PZG_Base& e, eng::Node*) { e.OnRight(); }, "OnRight", GameState::OnRight},
      {"OnWrong", [](PZG_Base& e, eng::Node*) { e.OnWrong(); }, "OnWrong", GameState::OnWrong},
      {"a relayed tap drops the relay's node",
       [](PZG_Base& e, eng::Node* n) { e.OnTapCallBack(n); }, "Tap", GameState::Tap},
      {"Tap2 is not recorded", [](PZG_Base& e, eng::Node* n) { e.OnTap2CallBack(n); }, "Tap2",
       std::nullopt},
      {"MultiTap", [](PZG_Base& e, eng::Node* n) { e.OnMultiTapCallBack(n); }, "MultiTap",
       GameState::MultiTap},
      {"a release without any press is dropped",
       [](PZG_Base& e, eng::Node* n) { e.OnTapThenReleaseCallBack(n); }, "", std::nullopt},
  };
  for (const auto& c : cases) {
    // Each case gets a new element for each state, so neither lastActiveState nor the tapping flag
    // carries over from an earlier run.
    for (GameState state : {GameState::Wait, GameState::Start, GameState::End}) {
      SCOPED_TRACE(std::string(c.what) + " in state " + std::to_string(int(state)));
      PZG_Base* e = Build(probes);
      if (state == GameState::Start) e->PZG_Start();
      if (state == GameState::End) e->PZG_End();
      Log();
      c.call(*e, caller);
      bool started = state == GameState::Start;
      EXPECT_EQ(Log(), started ? c.expected : "");
      EXPECT_EQ(e->lastActiveState, started ? c.recorded : std::nullopt);
      EXPECT_EQ(e->gameState, state);
      world.DestroyImmediate(e->node());
    }
  }
}

// Unlike a state pass, an event pass keeps its kind to the end. A logs and ends the element, the
// nested End pass logs X, and the OnRight pass still goes on to B and C.
TEST_F(PuzzleElementTest, AComponentThatEndsTheElementDoesNotStopItsEventPass) {
  PZG_Base* e = Build({{"A", GameState::OnRight, "End"},
                       {"B", GameState::OnRight},
                       {"X", GameState::End},
                       {"C", GameState::OnRight, "Right"}});
  e->PZG_Start();
  e->OnRight();
  // C's own OnRight is dropped: the element has ended by then.
  EXPECT_EQ(Log(), "A X B C");
  EXPECT_EQ(e->gameState, GameState::End);
}

class PuzzlePointerTest : public PuzzleElementTest {
 protected:
  void SetUp() override {
    PuzzleElementTest::SetUp();
    // The pointer ray goes through the main camera, which the renderer lists.
    world.CreateNode("Camera")->AddComponent<eng::Camera>()->isMain = true;
    renderer = std::make_unique<eng::Renderer>(world);
    input = std::make_unique<eng::Input>(world);
    // The event system is built on the Input object, so input is created first here and released
    // last in TearDown.
    events = std::make_unique<eng::EventSystem>(world, *input);
    element = Build({{"Tap", GameState::Tap},
                     {"Tap2", GameState::Tap2},
                     {"MultiTap", GameState::MultiTap},
                     {"Release", GameState::TapThenRelease},
                     {"Click", GameState::Click}});
    eng::Node* target = element->node();
    // Replaces the scene's hit test: every pointer position finds the element's node, so the
    // coordinates in Press don't matter and the node needs no collider.
    world.pointerRaycast = [target](eng::Vec2) { return target; };
  }
  void TearDown() override {
    events.reset();
    input.reset();
    PuzzleElementTest::TearDown();
  }
  // The simulated press takes effect in the frame stepped here, so the log can be read as soon as
  // this returns.
  void Press(int button = eng::Input::kPrimary) {
    input->SimulatePress(10, 10, button);
    world.Step(kFrame);
  }
  void Release() {
    input->SimulateRelease();
    world.Step(kFrame);
  }

  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Input> input;
  std::unique_ptr<eng::EventSystem> events;
  PZG_Base* element = nullptr;
};

// A press dispatches its button's own kind and then MultiTap; the release dispatches
// TapThenRelease and then Click. The recorded state after the release is TapThenRelease although
// Click ran later, so a click is not recorded.
TEST_F(PuzzlePointerTest, PressReleaseAndClickDispatchInOrder) {
  struct Case {
    const char* what;
    int button;
    std::string onPress;
    std::string onRelease;
  };
  const Case cases[] = {
      {"primary button", eng::Input::kPrimary, "Tap MultiTap", "Release Click"},
      {"secondary button", eng::Input::kSecondary, "Tap2 MultiTap", "Release Click"},
  };
  element->PZG_Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset, the second round could pass on a value left by the first.
    element->lastActiveState.reset();
    Press(c.button);
    EXPECT_EQ(Log(), c.onPress);
    EXPECT_EQ(element->lastActiveState, GameState::MultiTap);
    Release();
    EXPECT_EQ(Log(), c.onRelease);
    EXPECT_EQ(element->lastActiveState, GameState::TapThenRelease);
  }
}

// The press is noted even though Wait drops its dispatch. Once the element has started, the
// release that follows is therefore accepted, although no Tap was ever logged.
TEST_F(PuzzlePointerTest, APressBeforeTheStartStillArmsTheRelease) {
  Press();
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(element->lastActiveState.has_value());
  EXPECT_TRUE(element->isTapping());
  element->PZG_Start();
  Release();
  EXPECT_EQ(Log(), "Release Click");
  // isTapping is never cleared: a later release without a new press is accepted as well.
  element->OnTapThenReleaseCallBack(nullptr);
  EXPECT_EQ(Log(), "Release");
}

TEST_F(PuzzleElementTest, ContactsHandTheOtherBodysNode) {
  eng::Physics physics(world);
  PZG_Base* e = Build({{"Enter", GameState::TriggerEnter},
                       {"Stay", GameState::TriggerStay},
                       {"Exit", GameState::TriggerExit}});
  // The element's node has only a trigger collider; the rigidbody is on the other node, and the
  // log must name that other node.
  e->node()->AddComponent<eng::BoxCollider2D>()->SetTrigger(true);
  e->PZG_Start();
  eng::Node* other = world.CreateNode("Other");
  other->SetPosition({5, 0, 0});
  other->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
  other->AddComponent<eng::BoxCollider2D>();
  for (int i = 0; i < 3; ++i)
    world.Step(kFrame);
  EXPECT_EQ(Log(), "");

  other->SetPosition({0.2f, 0, 0});
  // How many Stay entries six frames yield is left open, so the checks only ask that the log
  // begins with Enter and Stay and holds no Exit.
  for (int i = 0; i < 6; ++i)
    world.Step(kFrame);
  std::string touching = Log();
  EXPECT_EQ(touching.rfind("Enter(Other) Stay(Other)", 0), 0u) << touching;
  EXPECT_EQ(touching.find("Exit"), std::string::npos) << touching;

  // The log was emptied above, so the exact match below also proves that no further Stay is
  // dispatched once the bodies are apart.
  other->SetPosition({5, 0, 0});
  for (int i = 0; i < 3; ++i)
    world.Step(kFrame);
  EXPECT_EQ(Log(), "Exit(Other)");
}

TEST_F(PuzzleElementTest, TheSnapshotChangesOnlyAtStartsAndOneFrameAfterARefresh) {
  PZG_Base* e = Build({{"A", GameState::Tap}});
  e->PZG_Start();
  // Added after the start, so the snapshot taken then does not hold it, and the first tap reaches
  // A alone.
  auto* late = e->node()->AddComponent<PuzzleProbe>();
  late->tag = "Late";
  late->activeState = GameState::Tap;

  e->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "A");

  e->RefreshComponent();
  e->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "A") << "the refresh waits one frame";
  world.Step(kFrame);
  e->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "A Late");

  // A refused start retakes the snapshot too; a component being destroyed is skipped at once.
  auto* later = e->node()->AddComponent<PuzzleProbe>();
  later->tag = "Later";
  later->activeState = GameState::Tap;
  // Destroy is called before the refused start, and the tap below must skip this probe in the same
  // frame. The check after the next step confirms that the result stays the same later.
  world.Destroy(late);
  e->PZG_Start();
  EXPECT_EQ(e->gameState, GameState::Start);
  e->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "A Later");
  world.Step(kFrame);
  e->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "A Later");
}

TEST_F(PuzzleElementTest, AnElementOnAnInactiveNodeIgnoresEverything) {
  eng::Node* n = world.CreateNode("Asleep");
  n->SetActive(false);
  auto* e = n->AddComponent<PZG_Base>();
  e->autoStart = true;
  // This probe keeps its default activeState, which the last check relies on being Start.
  auto* p = n->AddComponent<PuzzleProbe>();
  p->tag = "S";
  e->PZG_Start();
  e->OnRight();
  e->OnCall(n);
  for (int i = 0; i < 3; ++i)
    world.Step(kFrame);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(e->gameState, GameState::Wait);
  EXPECT_FALSE(e->hasSnapshot());

  // The calls made while asleep must leave nothing pending: waking and one frame give exactly one
  // "S", from autoStart.
  n->SetActive(true);
  world.Step(kFrame);
  EXPECT_EQ(Log(), "S");
}

// "Lone" lists two probes and no element, while "Preset" brings its own element already in Start.
// The probe P gives its activeState as the number 1 and runs in the Start pass, so enum fields
// load from numbers as well as names.
TEST_F(PuzzleElementTest, LoneComponentsGetAnElementThatStartsAtItsFirstFrame) {
  const eng::Json doc = eng::Json::parse(R"({"name": "Scene", "children": [
    {"name": "Lone", "components": [
      {"type": "PuzzleProbe", "tag": "W", "activeState": "Wait"},
      {"type": "PuzzleProbe", "tag": "S", "activeState": "Start"}]},
    {"name": "Preset", "components": [
      {"type": "PZG_Base", "gameState": "Start", "storeObjs": ["@Lone"]},
      {"type": "PuzzleProbe", "tag": "P", "activeState": 1}]}]})");
  eng::Node* root = eng::Instantiate(world, doc, "test");
  ASSERT_NE(root, nullptr);
  // At creation: the added element ran the Wait pass with both probes in its snapshot; the
  // preset element ran its Start pass.
  EXPECT_EQ(Log(), "W P");
  auto* lone = root->Find("Lone")->GetComponent<PZG_Base>();
  ASSERT_NE(lone, nullptr);
  EXPECT_TRUE(lone->autoStart);
  ASSERT_TRUE(lone->hasSnapshot());
  EXPECT_EQ(lone->snapshot()->size(), 2u);
  EXPECT_EQ(lone->gameState, GameState::Wait);

  auto* preset = root->Find("Preset")->GetComponent<PZG_Base>();
  ASSERT_TRUE(preset->storeObjs.has_value());
  ASSERT_EQ(preset->storeObjs->size(), 1u);
  // The "@Lone" text in the document has become a reference to the node itself.
  EXPECT_EQ((*preset->storeObjs)[0].get(), root->Find("Lone"));

  world.Step(kFrame);
  EXPECT_EQ(Log(), "S");
  EXPECT_EQ(lone->gameState, GameState::Start);
  // Two probes share one added element; a second one would start as well and disturb the dispatch.
  EXPECT_EQ(root->Find("Lone")->GetComponents<PZG_Base>().size(), 1u);
}

// The optional keeps "never used" apart from "empty": reading storeObjs creates nothing, while
// calling StoreObjs() does.
TEST_F(PuzzleElementTest, StoreObjsIsMadeOnFirstUse) {
  PZG_Base* e = Build({});
  EXPECT_FALSE(e->storeObjs.has_value());
  e->StoreObjs().emplace_back(e->node());
  ASSERT_TRUE(e->storeObjs.has_value());
  EXPECT_EQ(e->storeObjs->size(), 1u);
}

}  // namespace bbtest
