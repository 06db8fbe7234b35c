// Forwarding components: OnCall, OnRight and OnWrong to a target element and to the stored
// selection, the caller filter, calls by name (receiver choice, argument, a name nobody answers,
// the level flow as the default receiver), the item banner hand-over and the tap relay.
#include "game/puzzle/ForwardingComponents.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/puzzle/IItemBanner.h"
#include "game/puzzle/PZG_Tap.h"
#include "support/PuzzleFixture.h"

namespace bbtest {

using bb::GameState;

// Answers "Ping", "Count" (an int) and "Hello" (a node, by hand) and notes what it got.
class NamedCallReceiver : public eng::Component {
 public:
  // Shared by every instance, so that a receiver built anywhere in a test writes to the same log
  // without wiring. The fixture points it at its own journal in SetUp and clears it in TearDown;
  // while it is null, calls are dropped without a note.
  static inline std::vector<std::string>* journal = nullptr;
  void Ping() { Note("Ping"); }
  void Count(int v) { Note("Count " + std::to_string(v)); }
  // Takes the one name that is not registered below. Returning false for other names leaves them
  // unanswered by this handler. The pointer form of any_cast gives null for an absent argument or
  // one of another type, so such a call is noted as "nobody" instead of throwing.
  bool OnMessage(std::string_view message, const std::any& arg) override {
    if (message != "Hello") return false;
    auto* n = std::any_cast<eng::Node*>(&arg);
    Note(std::string("Hello ") + (n && *n ? (*n)->name() : "nobody"));
    return true;
  }

 private:
  // The node's name goes in front, since several receivers can share one test and the log has to
  // show which of them was reached.
  void Note(const std::string& s) {
    if (journal) journal->push_back(node()->name() + ":" + s);
  }
};

// Only these two names are published. "Hello" is left out on purpose of the table, so it can be
// answered through OnMessage alone.
ENG_REGISTER(NamedCallReceiver) {
  t.Method("Ping", &NamedCallReceiver::Ping).Method("Count", &NamedCallReceiver::Count);
}

class ForwardingComponentsTest : public PuzzleFixture {
 protected:
  // SetLogSink hands back the sink it replaces, which is kept for TearDown. The new sink collects
  // errors only; other levels are swallowed while a test runs.
  void SetUp() override {
    PuzzleFixture::SetUp();
    NamedCallReceiver::journal = &journal;
    previousSink = eng::SetLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level == eng::LogLevel::Error) errors.emplace_back(text);
    });
  }
  // The sink's lambda holds `this` and the journal pointer aims into the fixture, so both must be
  // withdrawn before the fixture goes away; otherwise a later log line or named call would write
  // into a dead object.
  void TearDown() override {
    eng::SetLogSink(previousSink);
    NamedCallReceiver::journal = nullptr;
    PuzzleFixture::TearDown();
  }
  eng::Node* Receiver(const std::string& name) {
    eng::Node* n = world.CreateNode(name);
    n->AddComponent<NamedCallReceiver>();
    return n;
  }
  eng::LogSink previousSink;
  std::vector<std::string> errors;
};

TEST_F(ForwardingComponentsTest, ForwardersCallTheirTargetAndTheStoredElements) {
  enum Kind { Call, Right, Wrong };
  struct Case {
    // `target` and `callStoreObjs` are independent: either, both or neither may be set. The target
    // gets an OnCall with the board's node whatever the kind, while the stored elements get the
    // call of the forwarder's own kind. So Wrong with both set gives "Target:Call(Board)" first,
    // then "A:Wrong B:Wrong".
    const char* what;
    Kind kind;
    bool target, callStoreObjs;
    std::string expected;
  };
  const Case cases[] = {
      {"OnCall to the target", Call, true, false, "Target:Call(Board)"},
      {"OnRight to the target is an OnCall", Right, true, false, "Target:Call(Board)"},
      {"OnWrong to the target and the stored elements", Wrong, true, true,
       "Target:Call(Board) A:Wrong B:Wrong"},
      {"OnRight to the stored elements", Right, false, true, "A:Right B:Right"},
      {"OnCall to the stored elements with the board's node", Call, false, true,
       "A:Call(Board) B:Call(Board)"},
      {"nothing to forward to", Wrong, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Node* target = Staged("Target");
    Listen(target);
    bb::PZG_Base* targetElement = Wake(target);
    std::vector<eng::Node*> stored;
    for (const char* name : {"A", "Bare", "B"}) {
      // One side is a std::string so that the text is compared; two character pointers would
      // compare addresses.
      eng::Node* s = name == std::string("Bare") ? world.CreateNode(name) : Staged(name);
      if (s->GetComponent<bb::PZG_Base>()) {
        Listen(s);
        Wake(s);
      }
      // The bare node is stored between A and B, so an expected "A:... B:..." also shows that the
      // loop carries on past a node without an element.
      stored.push_back(s);
    }
    eng::Node* board = Staged("Board");
    bb::PZG__Component_Forwarder* fwd = nullptr;
    // The three kinds share a base that holds the target and the flag, so just the type added
    // differs. Each listens for Tap, which the single OnTapCallBack below sets off.
    if (c.kind == Call) fwd = Add<bb::PZG__Component_OnCall>(board, GameState::Tap);
    if (c.kind == Right) fwd = Add<bb::PZG__Component_OnRight>(board, GameState::Tap);
    if (c.kind == Wrong) fwd = Add<bb::PZG__Component_OnWrong>(board, GameState::Tap);
    if (c.target) fwd->onCallPzg = targetElement;
    fwd->callStoreObjs = c.callStoreObjs;
    bb::PZG_Base* e = Wake(board);
    for (eng::Node* s : stored)
      e->StoreObjs().emplace_back(s);  // the node without an element is skipped
    e->OnTapCallBack(nullptr);
    EXPECT_EQ(Log(), c.expected);
    // The log tells nodes apart by name alone, so this case's nodes must be gone before the next
    // case makes others with the same names.
    for (eng::Node* n : {target, board})
      world.DestroyImmediate(n);
    for (eng::Node* s : stored)
      world.DestroyImmediate(s);
  }
}

TEST_F(ForwardingComponentsTest, OnRightGameObjLetsOneCallerThrough) {
  eng::Node* key = world.CreateNode("Key");
  eng::Node* other = world.CreateNode("Other");
  eng::Node* door = Staged("Door");
  Listen(door);
  Add<bb::PZG__Component_OnRightGameObj>(door, GameState::TriggerEnter)->onCallObj = key;
  bb::PZG_Base* e = Wake(door);
  // A null collider matches no caller and logs nothing. The direct OnCall is not filtered, because
  // the component listens for TriggerEnter; the first entry is therefore the one from `other`.
  e->OnTriggerEnter2D(nullptr);
  e->OnCall(other);
  EXPECT_EQ(Log(), "Door:Call(Other)");
  for (eng::Node* n : {other, key}) {
    auto* c = n->AddComponent<eng::BoxCollider2D>();
    e->OnTriggerEnter2D(c);
  }
  // Log() empties the journal when read, so this covers the two trigger hits alone. Two colliders
  // entered and one entry came out, carrying the door's own node and not the collider's.
  EXPECT_EQ(Log(), "Door:Call(Door)");
}

TEST_F(ForwardingComponentsTest, CallFunctionPicksItsReceiverAndArgument) {
  struct Case {
    const char* what;
    // `functionObj` says whether the receiver is assigned at all, and `receiverActive` whether its
    // node is active when the call comes.
    bool functionObj, selfFunction, selfAsParameter, receiverActive;
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"to the receiver", true, false, false, true, "Ping", "Receiver:Ping"},
      {"with its own node", true, false, true, true, "Hello", "Receiver:Hello Caller"},
      {"the own node wins over the receiver", true, true, false, true, "Ping", "Caller:Ping"},
      {"an inactive receiver hears nothing", true, false, false, false, "Ping", ""},
      {"an empty name sends nothing", true, false, false, true, "", ""},
      {"no receiver and no level flow", false, false, false, true, "Ping", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Node* receiver = Receiver("Receiver");
    receiver->SetActive(c.receiverActive);
    eng::Node* caller = Staged("Caller");
    // The caller can answer too. Without this the selfFunction case would have no one to reach,
    // and a call sent to the wrong node would leave no trace under "Caller".
    caller->AddComponent<NamedCallReceiver>();
    auto* call = Add<bb::PZG__Component_CallFunction>(caller, GameState::Tap);
    if (c.functionObj) call->functionObj = receiver;
    call->selfFunction = c.selfFunction;
    call->selfAsParameter = c.selfAsParameter;
    call->functionName = c.name;
    Wake(caller)->OnTapCallBack(nullptr);
    EXPECT_EQ(Log(), c.expected);
    // An inactive receiver, an empty name and a missing receiver are all silent, unlike a name
    // that nobody answers. The list is not cleared between cases, so an error from one case also
    // fails those after it.
    EXPECT_TRUE(errors.empty());
    world.DestroyImmediate(receiver);
    world.DestroyImmediate(caller);
  }
}

// A name nothing on the receiver answers is reported once, with both paths, and changes
// nothing; the other calls of the same element go on.
TEST_F(ForwardingComponentsTest, ANameNobodyAnswersIsReportedOnceWithThePaths) {
  eng::Node* receiver = Receiver("Board");
  eng::Node* level = world.CreateNode("Level");
  // Placed under a parent so that the report has to give the whole path, 'Level/Caller', and not
  // just the node's name.
  eng::Node* caller = Staged("Caller", GameState::Start, level);
  auto* missing = Add<bb::PZG__Component_CallFunction>(caller, GameState::Tap);
  missing->functionObj = receiver;
  missing->functionName = "NoSuchStep";
  // Added after the call that finds no answer, so its two entries show that the failed call does
  // not stop the ones behind it, on either tap.
  auto* byValue = Add<bb::PZG__Component_CallFunctionWithValue>(caller, GameState::Tap);
  byValue->functionObj = receiver;
  byValue->functionName = "Count";
  byValue->value = 4;
  bb::PZG_Base* e = Wake(caller);
  e->OnTapCallBack(nullptr);
  e->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "Board:Count 4 Board:Count 4");
  // Asserted, not expected, because the lines below index the first error and would read past an
  // empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Level/Caller'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("NoSuchStep"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'Board'"), std::string::npos) << errors[0];
}

// Without a receiver the calls go to the node of the makeup mode's level flow, found by the
// flow's kind: what the flow publishes by name (and anything else on its node) is reachable.
TEST_F(ForwardingComponentsTest, WithoutAReceiverTheLevelFlowsNodeIsCalled) {
  eng::Node* managers = world.CreateNode("Managers");
  managers->AddComponent<NamedCallReceiver>();
  managers->AddComponent("LevelFlow");  // not stepped: the flow itself never starts
  // The rest of the test depends on this lookup, so it stops here if the flow's node is not the
  // one found.
  ASSERT_EQ(bb::FindMakeupFlowNode(world), managers);
  eng::Node* caller = Staged("Caller");
  auto* call = Add<bb::PZG__Component_CallFunction>(caller, GameState::Tap);
  call->functionName = "Ping";
  auto* withValue = Add<bb::PZG__Component_CallFunctionWithValue>(caller, GameState::Tap);
  withValue->functionName = "Count";
  withValue->value = 2;
  auto* unknown = Add<bb::PZG__Component_CallFunctionWithValue>(caller, GameState::Tap);
  unknown->functionName = "OnFinishTool";  // the tools' host call is not published by name
  Wake(caller)->OnTapCallBack(nullptr);
  // The field was left empty above; the component stores the node it found there.
  EXPECT_EQ(call->functionObj.get(), managers);
  EXPECT_EQ(Log(), "Managers:Ping Managers:Count 2");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("OnFinishTool"), std::string::npos) << errors[0];
}

// Only notes what it is handed and leaves the element alone, so a change of the element's state
// would have to come from the component under test.
class RecordingBanner : public bb::IItemBanner {
 public:
  bool Busy() const override { return false; }
  void MovingItem(bb::PZG_Base* element) override { moved.push_back(element); }
  std::vector<bb::PZG_Base*> moved;
};

TEST_F(ForwardingComponentsTest, FindHandsTheFoundNodeToTheBannerWithoutEndingIt) {
  RecordingBanner banner;
  bb::IItemBanner* before = bb::IItemBanner::Current();
  // The current banner is global and this one lives on the stack, so the former one has to be put
  // back before the test returns. Keep the checks in between as EXPECT: a failing ASSERT would
  // return early and leave a dangling pointer behind.
  bb::IItemBanner::SetCurrent(&banner);
  eng::Node* thing = world.CreateNode("Thing");
  // Inactive while the component is added, so that its state is already set when the node wakes.
  thing->SetActive(false);
  auto* find = thing->AddComponent<bb::PZG_TapFind>();
  find->gameState = GameState::Start;
  thing->SetActive(true);
  eng::Node* n = Staged("Finder");
  Add<bb::PZG__Component_Find>(n, GameState::Tap)->tapFind = find;
  Wake(n)->OnTapCallBack(nullptr);
  EXPECT_EQ(banner.moved, std::vector<bb::PZG_Base*>{find});
  EXPECT_EQ(find->gameState, GameState::Start);
  bb::IItemBanner::SetCurrent(before);
}

// The relay's own element has ended: from then on it relays to the parent's element, also after
// its own element starts again.
TEST_F(ForwardingComponentsTest, TapCallBackMovesToTheParentsElementForGood) {
  eng::Node* parent = Staged("Parent");
  // Parent and child carry probes with the same tag, so only the node name in the log tells which
  // element was tapped.
  Add<AnswerProbe>(parent, GameState::Tap)->tag = "Tap";
  Wake(parent);
  eng::Node* child = Staged("Child", GameState::Start, parent);
  Add<AnswerProbe>(child, GameState::Tap)->tag = "Tap";
  auto* relay = Add<bb::PZG__Component_TapCallBack>(child, GameState::OnCall);
  bb::PZG_Base* own = Wake(child);
  // Called directly and not through the element, so that the relay runs even after its own element
  // has ended.
  relay->ActiveStuff(nullptr);
  EXPECT_EQ(Log(), "Child:Tap");
  own->PZG_End();
  relay->ActiveStuff(nullptr);
  EXPECT_EQ(Log(), "Parent:Tap");
  // The child could answer again from here on, yet the next entry is still the parent's: the relay
  // keeps its switch and does not look at its own element's state afresh.
  own->PZG_Start();
  relay->ActiveStuff(nullptr);
  EXPECT_EQ(Log(), "Parent:Tap");
}

}  // namespace bbtest
