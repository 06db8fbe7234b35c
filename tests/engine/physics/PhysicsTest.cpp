/*
 * Drives a World and its Physics system through fixed steps and checks contact events, overlap
 * queries, the pointer ray, body motion, set-up order and the refusal of bad values. Recorder
 * components write what their nodes hear into one shared log. StepFixed runs frames until a
 * FixedCounter has seen one more fixed step and then hands over that log, so an expectation covers
 * what was heard since the last Take. Contacts are reported by steps, while queries also see
 * transforms changed since the last step. The fixture turns gravity off, and tests that need it
 * set their own.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

using Lines = std::vector<std::string>;

// Writes "<node> <event> <other node>" for every contact call its node receives.
class Recorder : public Component {
 public:
  // Points at the fixture's log and is not owned; a null log makes the recorder silent.
  Lines* log = nullptr;
  // Called for enters only, and after the line has been logged, so whatever the handler tears down
  // shows up later in the log than the enter itself.
  std::function<void(Collider2D*)> onEnter;

  void OnTriggerEnter2D(Collider2D* o) override { Add("TriggerEnter", o, true); }
  void OnTriggerStay2D(Collider2D* o) override { Add("TriggerStay", o); }
  void OnTriggerExit2D(Collider2D* o) override { Add("TriggerExit", o); }
  void OnCollisionEnter2D(Collider2D* o) override { Add("CollisionEnter", o, true); }
  void OnCollisionStay2D(Collider2D* o) override { Add("CollisionStay", o); }
  void OnCollisionExit2D(Collider2D* o) override { Add("CollisionExit", o); }

 private:
  void Add(const char* what, Collider2D* o, bool enter = false) {
    if (log) log->push_back(node()->name() + " " + what + " " + o->node()->name());
    if (enter && onEnter) onEnter(o);
  }
};

// Lets StepFixed see whether a frame ran a fixed step, which World::Step does not report to it.
class FixedCounter : public Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

// Collects warnings for the lifetime of the object.
struct WarningCapture {
  Lines lines;
  LogSink previous;
  WarningCapture() {
    previous = SetLogSink([this](LogLevel level, std::string_view text) {
      // Keeps whatever is not Info, so tests that count lines would also notice messages of the
      // other levels.
      if (level != LogLevel::Info) lines.emplace_back(text);
    });
  }
  // The sink captures this, so the previous one has to be back before the object goes. Nested
  // captures must therefore end in reverse order.
  ~WarningCapture() { SetLogSink(previous); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    // Without gravity a dynamic ball stays where a test puts it, apart from being pushed by solid
    // contacts.
    physics.SetGravity({0, 0});
    counter = world.CreateNode("Clock")->AddComponent<FixedCounter>();
  }

  // Nodes made here carry a recorder on the shared log, so a bystander that touches something by
  // accident shows up as an unexpected line. Tests that want a silent node call world.CreateNode
  // directly.
  Node* Make(const std::string& name, Vec2 pos, Node* parent = nullptr) {
    Node* n = world.CreateNode(name, parent);
    n->SetPosition({pos.x, pos.y, 0});
    n->AddComponent<Recorder>()->log = &log;
    return n;
  }
  BoxCollider2D* Box(Node* n, Vec2 size = {1, 1}, bool trigger = false) {
    auto* b = n->AddComponent<BoxCollider2D>();
    b->SetSize(size);
    b->SetTrigger(trigger);
    return b;
  }
  CircleCollider2D* Circle(Node* n, float r = 0.5f, bool trigger = false) {
    auto* c = n->AddComponent<CircleCollider2D>();
    c->SetRadius(r);
    c->SetTrigger(trigger);
    return c;
  }
  static void MoveTo(Node* n, Vec2 p) { n->SetPosition({p.x, p.y, 0}); }

  // Runs 1/60 s frames until one more fixed step has run, then hands over what was heard.
  Lines StepFixed() {
    // A frame lasts 1/60 s and a fixed step 1/50 s, so 60 frames give 50 steps and some frames run
    // none. Waiting for the counter makes a call worth one step wherever the clock stands. Lines
    // left over from earlier frames are returned too, unless Take is called first.
    int before = counter->steps;
    while (counter->steps == before)
      world.Step(1.0 / 60);
    return Take();
  }
  Lines Take() {
    // A moved-from vector is only guaranteed to be valid, not empty; the clear makes sure that the
    // next step starts with no lines.
    Lines out = std::move(log);
    log.clear();
    return out;
  }
  // Keeps the order of the hits, so comparing names also checks the order in which a query returns
  // them.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
    std::vector<std::string> out;
    for (auto* c : hits)
      out.push_back(c->node()->name());
    return out;
  }

  World world;
  // Declared after world, so it is built after it and destroyed before it.
  // WorldMayGoBeforeItsPhysics covers the opposite order.
  Physics physics{world};
  FixedCounter* counter;
  Lines log;
};

// ---- contacts in every combination the game uses ----------------------------------------------

enum class BodyKind { None, Kinematic, Static, Dynamic };

// BodyKind::None means no Rigidbody2D at all, which is a different case from a body whose type is
// Static.
struct Side {
  BodyKind body;
  bool trigger;
};

struct ComboCase {
  const char* name;
  Side a, b;
  const char* kind;  // "Trigger", "Collision" or "" for no contact
  bool bothMove;     // b moves along while touching
};

class ContactCombos : public PhysicsTest, public ::testing::WithParamInterface<ComboCase> {
 protected:
  Node* Build(const std::string& name, Vec2 pos, Side side) {
    Node* n = Make(name, pos);
    if (side.body != BodyKind::None) {
      auto* rb = n->AddComponent<Rigidbody2D>();
      rb->SetBodyType(side.body == BodyKind::Dynamic     ? RigidbodyType2D::Dynamic
                      : side.body == BodyKind::Kinematic ? RigidbodyType2D::Kinematic
                                                         : RigidbodyType2D::Static);
    }
    // The circle's radius of 0.4 and the box's half-size of 0.5 are both large enough for the
    // small moves in the test below to keep the sides overlapping.
    if (side.body == BodyKind::Dynamic)
      Circle(n, 0.4f, side.trigger);
    else
      Box(n, {1, 1}, side.trigger);
    return n;
  }
};

TEST_P(ContactCombos, EnterThenStayThenExitReachBothSides) {
  const ComboCase& c = GetParam();
  Node* a = Build("A", {-5, 0}, c.a);
  Node* b = Build("B", {0, 0}, c.b);
  EXPECT_EQ(StepFixed(), Lines{});

  // From a gap of 4 between two boxes to an overlap: A now spans x from -0.3 to 0.7 and B from
  // -0.5 to 0.5. A dynamic A, with its smaller circle, spans -0.2 to 0.6.
  MoveTo(a, {0.2f, 0});
  std::string k = c.kind;
  Lines enter, stay, exit;
  // With an empty kind the three lists stay empty, so the same moves then prove that no event
  // comes at all. Otherwise A, created first, is expected to hear first.
  if (!k.empty()) {
    enter = {"A " + k + "Enter B", "B " + k + "Enter A"};
    stay = {"A " + k + "Stay B", "B " + k + "Stay A"};
    exit = {"A " + k + "Exit B", "B " + k + "Exit A"};
  }
  EXPECT_EQ(StepFixed(), enter);
  // The sides end up 0.2 apart and still overlap. Moving both by their transforms must count as
  // the same contact going on, not as an exit followed by a new enter.
  if (c.bothMove) {
    MoveTo(a, {0.3f, 0.2f});
    MoveTo(b, {0.1f, 0.2f});
  }
  EXPECT_EQ(StepFixed(), stay);
  MoveTo(a, {-5, 0});
  if (c.bothMove) MoveTo(b, {5, 0});
  EXPECT_EQ(StepFixed(), exit);
  // An exit is reported once; the step after it is silent.
  EXPECT_EQ(StepFixed(), Lines{});
}

// A trigger on either side makes the contact a Trigger one, whatever the bodies are. Two solid
// colliders collide only in the rows with a dynamic body, and without any body they do not touch.
// Box2D normally pairs shapes only if one of them is on a dynamic body, so the trigger rows
// without one guard behaviour that does not come by itself.
INSTANTIATE_TEST_SUITE_P(Physics, ContactCombos,
                         ::testing::Values(ComboCase{"DraggedToolOverStaticTriggerFacePart",
                                                     {BodyKind::None, false},
                                                     {BodyKind::None, true},
                                                     "Trigger",
                                                     false},
                                           ComboCase{"DraggedTriggerOverStaticCollider",
                                                     {BodyKind::None, true},
                                                     {BodyKind::None, false},
                                                     "Trigger",
                                                     false},
                                           ComboCase{"TwoTriggersBothMovedByTransforms",
                                                     {BodyKind::None, true},
                                                     {BodyKind::None, true},
                                                     "Trigger",
                                                     true},
                                           ComboCase{"KinematicTriggerOverStaticCollider",
                                                     {BodyKind::Kinematic, true},
                                                     {BodyKind::None, false},
                                                     "Trigger",
                                                     false},
                                           ComboCase{"KinematicTriggersBothMoved",
                                                     {BodyKind::Kinematic, true},
                                                     {BodyKind::Kinematic, true},
                                                     "Trigger",
                                                     true},
                                           ComboCase{"StaticBodyTriggerOverBodilessCollider",
                                                     {BodyKind::Static, true},
                                                     {BodyKind::None, false},
                                                     "Trigger",
                                                     false},
                                           ComboCase{"DynamicBallIntoStaticTrigger",
                                                     {BodyKind::Dynamic, false},
                                                     {BodyKind::None, true},
                                                     "Trigger",
                                                     false},
                                           ComboCase{"DynamicBallOntoStaticSolid",
                                                     {BodyKind::Dynamic, false},
                                                     {BodyKind::None, false},
                                                     "Collision",
                                                     false},
                                           ComboCase{"DynamicBallOntoMovingKinematicSolid",
                                                     {BodyKind::Dynamic, false},
                                                     {BodyKind::Kinematic, false},
                                                     "Collision",
                                                     true},
                                           ComboCase{"SolidCollidersWithoutBodiesNeverTouch",
                                                     {BodyKind::None, false},
                                                     {BodyKind::None, false},
                                                     "",
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, EveryComponentOfBothNodesHearsTheContactWithTheOtherCollider) {
  Node* tool = Make("Tool", {-5, 0});
  // A second recorder on the same node and log, so the tool's enter must appear twice before the
  // face hears its own.
  auto* second = tool->AddComponent<Recorder>();
  second->log = &log;
  second->SetEnabled(false);  // disabled behaviours still hear contacts
  Collider2D* toolCol = Box(tool, {1, 1}, true);
  Node* face = Make("Face", {0, 0});
  Collider2D* faceCol = Circle(face);
  // The face must be handed the tool's collider and not its own, which the log, holding only
  // names, shows less directly.
  Collider2D* heardByFace = nullptr;
  face->GetComponent<Recorder>()->onEnter = [&](Collider2D* o) { heardByFace = o; };
  StepFixed();
  MoveTo(tool, {0, 0});
  EXPECT_EQ(StepFixed(),
            (Lines{"Tool TriggerEnter Face", "Tool TriggerEnter Face", "Face TriggerEnter Tool"}));
  EXPECT_EQ(heardByFace, toolCol);
  EXPECT_TRUE(toolCol->IsTouching(faceCol));
}

// ---- ending contacts --------------------------------------------------------------------------

class EndingContacts : public PhysicsTest {
 protected:
  // Begins with one contact already reported: the tool spans x from -0.5 to 0.5 and the face, of
  // radius 0.5 at 0.3, from -0.2 to 0.8. The enter is taken out of the log here, so the tests see
  // only what follows it.
  EndingContacts() {
    tool = Make("Tool", {0, 0});
    toolCol = Box(tool, {1, 1}, true);
    face = Make("Face", {0.3f, 0});
    faceCol = Circle(face);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return from the function
    // and cannot be used in a constructor.
    EXPECT_EQ(StepFixed(), (Lines{"Tool TriggerEnter Face", "Face TriggerEnter Tool"}));
  }
  // A frame may or may not run a fixed step; only what the destruction adds matters.
  static Lines WithoutStays(Lines l) {
    std::erase_if(l, [](const std::string& s) { return s.find("Stay") != s.npos; });
    return l;
  }
  Node *tool, *face;
  Collider2D *toolCol, *faceCol;
};

TEST_F(EndingContacts, DisablingAColliderEndsItsContactsAndEnablingStartsThemAgain) {
  // Only the collider goes off. Both nodes remain active, so both hear the exit, unlike when a
  // whole node is deactivated.
  faceCol->SetEnabled(false);
  EXPECT_EQ(StepFixed(), (Lines{"Tool TriggerExit Face", "Face TriggerExit Tool"}));
  EXPECT_FALSE(toolCol->IsTouching(faceCol));
  EXPECT_EQ(StepFixed(), Lines{});
  faceCol->SetEnabled(true);
  EXPECT_EQ(StepFixed(), (Lines{"Tool TriggerEnter Face", "Face TriggerEnter Tool"}));
}

TEST_F(EndingContacts, DeactivatingANodeGivesTheActiveSideItsExit) {
  // An inactive node hears nothing: the face gets no exit, yet gets a fresh enter once it is back.
  // A component that balances enters against exits cannot count on the exit if its own node was
  // switched off.
  face->SetActive(false);
  EXPECT_EQ(StepFixed(), Lines{"Tool TriggerExit Face"});
  face->SetActive(true);
  EXPECT_EQ(StepFixed(), (Lines{"Tool TriggerEnter Face", "Face TriggerEnter Tool"}));
}

TEST_F(EndingContacts, DisablingAndEnablingBetweenStepsIsNoChange) {
  // Contacts are compared from step to step and not at the moment of a change, so switching off
  // and on within one gap goes unnoticed and the next step reports a stay.
  faceCol->SetEnabled(false);
  faceCol->SetEnabled(true);
  EXPECT_EQ(StepFixed(), (Lines{"Tool TriggerStay Face", "Face TriggerStay Tool"}));
}

TEST_F(EndingContacts, DestroyingANodeGivesTheOtherSideItsExitWithTheLivingCollider) {
  world.Destroy(face);
  world.Step(1.0 / 60);  // destruction happens at the end of this frame
  EXPECT_EQ(WithoutStays(Take()), Lines{"Tool TriggerExit Face"});
  EXPECT_EQ(StepFixed(), Lines{});
  // The pair must be forgotten together with the node, or a later step would work with a destroyed
  // collider.
  EXPECT_EQ(physics.touchingPairCount(), 0);
}

TEST_F(EndingContacts, DestroyingBothSidesTellsNobody) {
  // Both go at the end of the same frame, so the one removed first must not send its exit to the
  // one that is about to follow.
  world.Destroy(face);
  world.Destroy(tool);
  world.Step(1.0 / 60);
  EXPECT_EQ(WithoutStays(Take()), Lines{});
  EXPECT_EQ(StepFixed(), Lines{});
}

TEST_F(EndingContacts, StoppingABodysSimulationEndsItsContacts) {
  auto* rb = face->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  // Giving the node a kinematic body changes what its collider hangs on, but the contact has to
  // carry over as a stay instead of ending and starting again.
  EXPECT_EQ(StepFixed(), (Lines{"Tool TriggerStay Face", "Face TriggerStay Tool"}));
  rb->SetSimulated(false);
  EXPECT_EQ(StepFixed(), (Lines{"Tool TriggerExit Face", "Face TriggerExit Tool"}));
  // The tool's box still covers this point, so a single hit means that the face's collider has
  // left the world together with its body's simulation.
  EXPECT_TRUE(physics.OverlapPoint({0.3f, 0}, 4, QueryFilter::Everything()).size() == 1);
}

// Handlers run after the step, so they may tear things down; a contact that begins and is ended
// by another handler before it was reported still gets its enter and its exit.
TEST_F(PhysicsTest, HandlersMayDestroyAndDisableWhileContactsAreReported) {
  // Three units wide, so once moved to the origin it spans x from -1.5 to 1.5 and begins to touch
  // Left and Right in the same step.
  Node* tool = Make("Tool", {-5, 0});
  Box(tool, {3, 1}, true);
  Node* left = Make("Left", {-1, 0});
  Circle(left);
  Node* right = Make("Right", {1, 0});
  Collider2D* rightCol = Circle(right);
  // Runs while Right's enter is still waiting to be reported: it switches Right's collider off and
  // marks its own node for destruction.
  left->GetComponent<Recorder>()->onEnter = [&](Collider2D*) {
    rightCol->SetEnabled(false);
    world.Destroy(left);
  };
  StepFixed();
  MoveTo(tool, {0, 0});
  // Right's enter still comes although its collider is off by then, and its exit follows within
  // the same call, so enters and exits stay paired. Left is destroyed only at the end of the
  // frame, which puts its exit last and leaves the tool as the only one to hear it.
  EXPECT_EQ(StepFixed(),
            (Lines{"Tool TriggerEnter Left", "Left TriggerEnter Tool", "Tool TriggerEnter Right",
                   "Right TriggerEnter Tool", "Tool TriggerExit Right", "Right TriggerExit Tool",
                   "Tool TriggerExit Left"}));
  EXPECT_EQ(StepFixed(), Lines{});
}

TEST_F(PhysicsTest, ChangingTheTriggerFlagDuringAContactSwitchesItsKind) {
  // The ball's lowest point is at -0.1 and the ground's top at 0.5, so they overlap from the first
  // step.
  Node* ball = Make("Ball", {0, 0.3f});
  ball->AddComponent<Rigidbody2D>();
  Circle(ball, 0.4f);
  Node* ground = Make("Ground", {0, 0});
  Collider2D* groundCol = Box(ground, {4, 1});
  EXPECT_EQ(StepFixed(), (Lines{"Ball CollisionEnter Ground", "Ground CollisionEnter Ball"}));
  groundCol->SetTrigger(true);
  // The old kind ends on both sides before the new one starts, all within one step. Listeners for
  // collisions and listeners for triggers each see a complete pair of calls.
  EXPECT_EQ(StepFixed(), (Lines{"Ball CollisionExit Ground", "Ground CollisionExit Ball",
                                "Ball TriggerEnter Ground", "Ground TriggerEnter Ball"}));
}

// ---- transforms -------------------------------------------------------------------------------

struct PoseCase {
  const char* name;
  Vec3 parentScale;
  float parentRotation;
  Vec3 scale;
  float rotation;
  Vec2 inside, outside;  // world points
};

class ColliderPoses : public PhysicsTest, public ::testing::WithParamInterface<PoseCase> {};

// A 2 × 0.5 box at (1, 1) under a parent at the origin, in several transforms.
TEST_P(ColliderPoses, OutlineFollowsPositionRotationAndScale) {
  const PoseCase& c = GetParam();
  Node* parent = Make("Parent", {0, 0});
  parent->SetLocalScale(c.parentScale);
  parent->SetLocalEulerAngles({0, 0, c.parentRotation});
  Node* n = Make("Box", {0, 0}, parent);
  n->SetLocalPosition({1, 1, 0});
  n->SetLocalScale(c.scale);
  n->SetLocalEulerAngles({0, 0, c.rotation});
  Collider2D* box = Box(n, {2, 0.5f});
  // Asked without a step since the pose was set, so the query itself has to bring the collider up
  // to date.
  EXPECT_TRUE(box->OverlapPoint(c.inside));
  EXPECT_FALSE(box->OverlapPoint(c.outside));
  // Back to a plain pose after the fact: the collider follows without a step.
  parent->SetLocalScale({1, 1, 1});
  parent->SetLocalEulerAngles({0, 0, 0});
  n->SetLocalScale({1, 1, 1});
  n->SetLocalEulerAngles({0, 0, 0});
  // In the plain pose the box spans x from 0 to 2 and y from 0.75 to 1.25, which holds (1.9, 1.2)
  // but not (1, 1.3).
  EXPECT_TRUE(box->OverlapPoint({1.9f, 1.2f}));
  EXPECT_FALSE(box->OverlapPoint({1, 1.3f}));
}

// Turned by 90° the box spans x 0.75 to 1.25 and y 0 to 2. Scaled by (2, 3) it spans x -1 to 3 and
// y 0.25 to 1.75. Flipped, it covers the same area as the plain one, so a mirrored outline must
// still work. Under the parent, doubling and turning take its centre to (-2, 2), and it spans x
// -2.5 to -1.5 and y 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderPoses,
    ::testing::Values(
        PoseCase{"Plain", {1, 1, 1}, 0, {1, 1, 1}, 0, {1.9f, 1.2f}, {1, 1.3f}},
        PoseCase{"Rotated", {1, 1, 1}, 0, {1, 1, 1}, 90, {1.2f, 1.9f}, {1.9f, 1.2f}},
        PoseCase{"Scaled", {1, 1, 1}, 0, {2, 3, 1}, 0, {2.9f, 1.7f}, {3.1f, 1}},
        PoseCase{"Flipped", {1, 1, 1}, 0, {-1, 1, 1}, 0, {0.1f, 1.2f}, {2.1f, 1}},
        PoseCase{
            "UnderRotatedScaledParent", {2, 2, 1}, 90, {1, 1, 1}, 0, {-1.6f, 3.9f}, {-2.6f, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsZeroScale, ZeroScaleHasNoAreaAndNoWarning) {
  // Covered by the table above except for the warning: pop-ups grow from scale 0 routinely.
  WarningCapture warnings;
  // Declared after the capture and so destroyed before it, which keeps the sink valid while the
  // world is torn down.
  World world;
  Physics physics(world);
  Node* n = world.CreateNode("Pop");
  n->SetLocalScale({0, 0, 1});
  auto* c = n->AddComponent<CircleCollider2D>();
  world.Step(1.0 / 60);
  // A shape scaled to nothing is held out of the world quietly, whereas a size of 0 set on the
  // collider itself is refused with a warning. Restoring the scale is enough to bring it back,
  // again without a step.
  EXPECT_FALSE(c->inWorld());
  n->SetLocalScale({1, 1, 1});
  EXPECT_TRUE(c->OverlapPoint({0.4f, 0}));
  EXPECT_TRUE(warnings.lines.empty());
}

// ---- queries ----------------------------------------------------------------------------------

class Queries : public PhysicsTest {
 protected:
  Queries() {
    // Created out of spatial order, so creation order is visible in the results.
    Box(Make("C", {1, 0}));
    Box(Make("TriggerT", {0.5f, 0.5f}), {1, 1}, true);
    Node* l11 = Make("Layer11", {-1, 0});
    l11->layer = 11;
    Box(l11);
    Box(Make("A", {0, -0.5f}));
    Box(Make("Far", {9, 9}));
    // Spans -1.25 to 1.25 both ways and so overlaps the colliders above except Far. It must not
    // list itself in its own overlaps, but as a solid collider made last it does turn up at the
    // end of point queries.
    probe = Box(Make("Probe", {0, 0}), {2.5f, 2.5f});
  }
  Collider2D* probe;
};

TEST_F(Queries, OverlapHonoursCapacityTriggersAndLayersInCreationOrder) {
  // The default filter leaves triggers out and takes both layers used here; the second field of a
  // filter lets triggers in. Results come in creation order and the capacity cuts them off, so 2
  // keeps C and TriggerT. A capacity of 0 or below gives an empty list instead of failing.
  struct Case {
    int capacity;
    QueryFilter filter;
    std::vector<std::string> expected;
  } cases[] = {
      {10, {}, {"C", "Layer11", "A"}},
      {10, QueryFilter::Everything(), {"C", "TriggerT", "Layer11", "A"}},
      {2, QueryFilter::Everything(), {"C", "TriggerT"}},
      {10, {1u << 11, true}, {"Layer11"}},
      {10, {~(1u << 11), false}, {"C", "A"}},
      {0, QueryFilter::Everything(), {}},
      {-3, QueryFilter::Everything(), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(physics.OverlapCollider(*probe, c.capacity, c.filter)), c.expected)
        << "capacity " << c.capacity << " mask " << c.filter.layerMask;
  EXPECT_EQ(Names(probe->Overlap(10, {})), (std::vector<std::string>{"C", "Layer11", "A"}));
}

TEST_F(Queries, QueriesSeeTransformsChangedSinceTheLastStep) {
  Node* mover = Make("Mover", {20, 20});
  Collider2D* m = Box(mover, {0.5f, 0.5f});
  EXPECT_FALSE(m->IsTouching(probe));
  // The mover now spans 0.55 to 1.05 both ways, well within the probe's 1.25.
  MoveTo(mover, {0.8f, 0.8f});  // no step in between
  EXPECT_TRUE(m->IsTouching(probe));
  EXPECT_TRUE(physics.IsTouching(*m, *probe, {1u << 0, false}));
  // Both colliders are on layer 0, so a mask for layer 11 alone turns down an overlap that is
  // really there.
  EXPECT_FALSE(physics.IsTouching(*m, *probe, {1u << 11, false}));
  // C ends at y = 0.5 and misses the point. The mover, created last, is listed last.
  EXPECT_EQ(Names(physics.OverlapPoint({0.8f, 0.8f}, 10, QueryFilter::Everything())),
            (std::vector<std::string>{"TriggerT", "Probe", "Mover"}));
}

TEST_F(Queries, PointQueriesHonourTriggersLayersAndSkipColliderWithoutArea) {
  auto* edge = Make("Edge", {0, 0})->AddComponent<EdgeCollider2D>();
  // Runs straight through (-1, 0) and (-2.5, 0), but an edge encloses nothing, so point queries
  // must leave it out even with a filter that takes everything.
  edge->SetPoints({{-3, 0}, {3, 0}});
  // The NaN point must give an empty list, even though comparisons with NaN are false and a test
  // of the form "not outside" would let it through.
  struct Case {
    Vec2 point;
    QueryFilter filter;
    std::vector<std::string> expected;
  } cases[] = {
      {{0.6f, 0.4f}, {}, {"C", "Probe"}},
      {{0.6f, 0.4f}, QueryFilter::Everything(), {"C", "TriggerT", "Probe"}},
      {{-1, 0}, {1u << 11, false}, {"Layer11"}},
      {{-2.5f, 0}, QueryFilter::Everything(), {}},  // only the edge is there
      {{std::nanf(""), 0}, QueryFilter::Everything(), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(physics.OverlapPoint(c.point, 10, c.filter)), c.expected)
        << c.point.x << "," << c.point.y;
}

TEST_F(Queries, CollidersOutOfTheWorldAreNotFound) {
  // Three ways of being out of the world are set up in the middle of the probe: a body that is not
  // simulated, a disabled collider and an inactive node.
  Node* gone = Make("Gone", {0, 0});
  Collider2D* g = Box(gone);
  auto* rb = gone->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetSimulated(false);
  Node* off = Make("Off", {0, 0});
  Box(off)->SetEnabled(false);
  Node* hidden = Make("Hidden", {0, 0});
  Box(hidden);
  hidden->SetActive(false);
  auto names = Names(physics.OverlapCollider(*probe, 10, QueryFilter::Everything()));
  EXPECT_EQ(names, (std::vector<std::string>{"C", "TriggerT", "Layer11", "A"}));
  // It holds the other way round as well: a collider outside the world finds nothing, though it
  // lies right among the others.
  EXPECT_TRUE(g->Overlap(10, QueryFilter::Everything()).empty());
  EXPECT_FALSE(g->IsTouching(probe));
}

// ---- pointer ray ------------------------------------------------------------------------------

TEST_F(PhysicsTest, PointerRayPicksTheTopmostColliderThenTheLatest) {
  Node* back = Make("Back", {0, 0});
  // A trigger, which shows that the pointer ray takes triggers as well as solid colliders.
  Box(back, {4, 4}, true);
  Node* mid = Make("Mid", {0, 0});
  Circle(mid, 1);
  Node* front = Make("Front", {0, 0});
  Box(front, {1, 1});
  Node* child = Make("Child", {0, 0}, front);  // the hit node itself is returned; bubbling is
  Box(child, {0.2f, 0.2f});                    // the event system's job
  // Physics puts this hook in place when it is built; an empty one could not be called below.
  ASSERT_TRUE(world.pointerRaycast);

  EXPECT_EQ(world.pointerRaycast({0, 0}), child);  // no draw order: the latest created
  EXPECT_EQ(world.pointerRaycast({1.5f, 1.5f}), back);
  EXPECT_EQ(world.pointerRaycast({5, 5}), nullptr);

  // The highest order wins, and equal orders go to the node created later. Child is on top of its
  // parent by creation, but its order of 1 now puts it below the others.
  std::map<const Node*, double> order{{back, 3}, {mid, 5}, {front, 5}, {child, 1}};
  world.drawOrderOf = [&](const Node* n) { return order.count(n) ? order[n] : 0.0; };
  EXPECT_EQ(world.pointerRaycast({0, 0}), front);  // ties with Mid, created later
  // Front reaches only to x = 0.5, so Mid, with radius 1, is the topmost one left at 0.8.
  EXPECT_EQ(world.pointerRaycast({0.8f, 0}), mid);
  order[back] = 9;
  EXPECT_EQ(world.pointerRaycast({0, 0}), back);

  back->layer = 2;
  // Back would still win with its order of 9; the mask takes its layer out of the ray altogether.
  physics.pointerLayerMask = ~(1u << 2);
  EXPECT_EQ(world.pointerRaycast({0, 0}), front);
  front->SetActive(false);
  EXPECT_EQ(world.pointerRaycast({0, 0}), mid);
}

// ---- bodies -----------------------------------------------------------------------------------

// A ball dropped on a drawn, bent stroke rolls down it without falling through, leaves at the
// low end and lands in the target below.
TEST_F(PhysicsTest, BallRollsDownADrawnPolygonLineOntoTheTarget) {
  physics.SetGravity({0, -9.81f});
  Node* line = Make("Line", {0, 0});
  auto* poly = line->AddComponent<PolygonCollider2D>();
  // A stroke 0.2 thick along (-4, 2) → (-1, 0.5) → (3, -0.5), as one concave outline.
  poly->SetPaths({{{-4, 2.1f}, {-1, 0.6f}, {3, -0.4f}, {3, -0.6f}, {-1, 0.4f}, {-4, 1.9f}}});
  // The upper edge bends inwards at (-1, 0.6), so the outline is concave and a single convex piece
  // cannot cover it.
  ASSERT_GE(poly->shape().polygons.size(), 2u);
  auto* lineBody = line->AddComponent<Rigidbody2D>();
  lineBody->SetBodyType(RigidbodyType2D::Static);
  Node* target = Make("Target", {8, -4});
  // A trigger spanning x from 3 to 13, so the ball passes through it and only the enter counts.
  Box(target, {10, 1}, true);
  Node* ball = Make("Ball", {-3.5f, 3});
  Circle(ball, 0.3f);
  auto* rb = ball->AddComponent<Rigidbody2D>();
  rb->SetSimulated(false);  // hangs until the line is drawn

  // Half a second under gravity must not move a body that is not simulated.
  for (int i = 0; i < 30; ++i)
    world.Step(1.0 / 60);
  EXPECT_EQ(ball->position().xy(), Vec2(-3.5f, 3));
  rb->SetSimulated(true);
  // At this speed the ball covers 0.2 in a fixed step, as much as the stroke is thick, which makes
  // it a fair trial of whether it can slip through.
  rb->SetVelocity({0, -10});
  // Throws away what was logged while the ball was hanging, so the counts below cover the roll
  // alone.
  Take();

  float lowest = 10, spin = 0;
  for (int i = 0; i < 60 * 4; ++i) {
    world.Step(1.0 / 60);
    Vec3 p = ball->position();
    if (p.x > -3 && p.x < 2.5f) {  // on the line: above its upper edge, never through it
      // Height of the stroke's upper edge below the ball. It falls by 0.5 per unit left of the
      // bend and by 0.25 per unit right of it: 1.6 at x = -3 and 0.1 at x = 1.
      float top = p.x < -1 ? 0.6f + (-1 - p.x) * 0.5f : 0.6f - (p.x + 1) * 0.25f;
      lowest = std::min(lowest, p.y - top);
      // Clockwise turning is negative, so the fastest roll is the smallest value.
      spin = std::min(spin, rb->angularVelocity());
    }
  }
  // A ball of radius 0.3 at rest on the slope has its centre at least 0.3 above the edge. The
  // limit of 0.2 leaves room for slight sinking, while a ball that fell through would give a
  // negative value.
  EXPECT_GT(lowest, 0.2f);
  EXPECT_GT(ball->position().x, 3.5f);
  EXPECT_LT(spin, -100);  // rolling clockwise, not sliding
  Lines heard = Take();
  auto count = [&](const std::string& s) { return std::count(heard.begin(), heard.end(), s); };
  // One enter for the whole roll: moving from one convex piece of the outline to the next must not
  // end the contact and start another.
  EXPECT_EQ(count("Ball CollisionEnter Line"), 1);
  EXPECT_EQ(count("Line CollisionExit Ball"), 1);
  EXPECT_EQ(count("Target TriggerEnter Ball"), 1);
}

TEST_F(PhysicsTest, BodiesMoveByGravityVelocityOrNotAtAll) {
  physics.SetGravity({0, -10});
  struct Case {
    const char* name;
    RigidbodyType2D type;
    bool simulated;
    float gravityScale;
    Vec2 velocity;
    Vec2 expected;  // after 1 s from the origin
  } cases[] = {
      {"falls", RigidbodyType2D::Dynamic, true, 1, {}, {0, -5}},
      {"light", RigidbodyType2D::Dynamic, true, 0.5f, {}, {0, -2.5f}},
      {"thrown", RigidbodyType2D::Dynamic, true, 0, {2, 0}, {2, 0}},
      {"kinematic", RigidbodyType2D::Kinematic, true, 1, {1, 3}, {1, 3}},
      {"static", RigidbodyType2D::Static, true, 1, {1, 3}, {0, 0}},
      {"not simulated", RigidbodyType2D::Dynamic, false, 1, {1, 3}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The nodes get no colliders, so bodies that start together at the origin do not push each
    // other.
    Node* n = world.CreateNode(c.name);
    auto* rb = n->AddComponent<Rigidbody2D>();
    rb->SetBodyType(c.type);
    rb->SetSimulated(c.simulated);
    rb->SetGravityScale(c.gravityScale);
    rb->SetVelocity(c.velocity);
    // Drag would slow the bodies and spoil the expected distances.
    rb->SetLinearDrag(0);
  }
  for (int i = 0; i < 60; ++i)
    world.Step(1.0 / 60);  // 50 fixed steps
  for (const Case& c : cases) {
    Vec3 p = world.Find(c.name)->position();
    // Box2D integrates gravity semi-implicitly: a little further than ½gt² after 50 steps.
    EXPECT_NEAR(p.x, c.expected.x, 0.12f) << c.name;
    // In 50 steps of 0.02 s the fall is 10 × 0.02² × (50 × 51 / 2) = 5.1 instead of 5, which the
    // tolerance of 0.12 allows for.
    EXPECT_NEAR(p.y, c.expected.y, 0.12f) << c.name;
  }
}

TEST_F(PhysicsTest, DisablingABodyLeavesItsCollidersAsStaticCollidersOfTheNode) {
  physics.SetGravity({0, -10});
  Node* n = Make("Ball", {0, 0});
  Collider2D* c = Circle(n);
  auto* rb = n->AddComponent<Rigidbody2D>();
  EXPECT_EQ(c->attachedRigidbody(), rb);
  StepFixed();
  float y = n->position().y;
  EXPECT_LT(y, 0);
  // The body lets go of the collider instead of taking it out of the world: the node stops falling
  // but can still be hit where it stopped.
  rb->SetEnabled(false);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  StepFixed();
  // Compared exactly, since a node without a working body must not be written to at all.
  EXPECT_EQ(n->position().y, y);
  EXPECT_TRUE(c->OverlapPoint({0.45f, y}));
  rb->SetEnabled(true);
  StepFixed();
  EXPECT_LT(n->position().y, y);
  world.Destroy(n);
  world.Step(1.0 / 60);
  EXPECT_TRUE(physics.OverlapPoint({0, y}, 4, QueryFilter::Everything()).empty());
}

// The app registers the systems it owns although they register themselves.
TEST_F(PhysicsTest, ASystemAddedTwiceStepsOnce) {
  world.AddSystem(&physics);
  Node* n = world.CreateNode("Mover");
  auto* rb = n->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetVelocity({1, 0});
  StepFixed();
  // One fixed step at 1 unit per second is 0.02; being stepped twice would give 0.04.
  EXPECT_NEAR(n->position().x, 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, MovingTheNodeOfADynamicBodyTeleportsIt) {
  Node* n = Make("Ball", {0, 0});
  auto* rb = n->AddComponent<Rigidbody2D>();
  Circle(n);
  rb->SetVelocity({1, 0});
  StepFixed();
  // A position set on the node between steps must win over the one the body holds, and the
  // velocity must survive it. The next step therefore adds 0.02 to the new x.
  MoveTo(n, {10, 10});
  StepFixed();
  EXPECT_NEAR(n->position().x, 10.02f, 1e-3f);
  EXPECT_NEAR(n->position().y, 10, 1e-3f);
  EXPECT_NEAR(rb->position().x, 10.02f, 1e-3f);
}

// ---- set-up order, prefabs, bad input ---------------------------------------------------------

TEST(PhysicsSetup, SystemAdoptsExistingCollidersAndWorldsWithoutItStillRun) {
  World world;
  Node* a = world.CreateNode("A");
  auto* box = a->AddComponent<BoxCollider2D>();
  Node* b = world.CreateNode("B");
  b->AddComponent<CircleCollider2D>()->SetTrigger(true);
  b->AddComponent<Rigidbody2D>();
  world.Step(1.0 / 60);  // no physics: nothing happens, nothing breaks
  EXPECT_FALSE(box->inWorld());
  EXPECT_TRUE(box->Overlap(5, QueryFilter::Everything()).empty());
  {
    // Built after the nodes, so it has to pick up the colliders that are already there, at once
    // and without a step. B's trigger circle shares the origin with the box and is the single hit.
    Physics physics(world);
    EXPECT_TRUE(box->inWorld());
    EXPECT_EQ(box->Overlap(5, QueryFilter::Everything()).size(), 1u);
    for (int i = 0; i < 3; ++i)
      world.Step(1.0 / 60);
  }
  // Destroying the system takes back the pointer hook and the colliders. The world must then keep
  // stepping, and must be able to destroy a node whose collider was once in physics.
  EXPECT_FALSE(world.pointerRaycast);
  EXPECT_FALSE(box->inWorld());
  world.Step(1.0 / 60);
  world.Destroy(b);
  world.Step(1.0 / 60);
}

TEST(PhysicsSetup, WorldMayGoBeforeItsPhysics) {
  // Held by pointer so that it can be destroyed first; the destructor of physics then runs with no
  // world left.
  auto world = std::make_unique<World>();
  Physics physics(*world);
  world->CreateNode("A")->AddComponent<BoxCollider2D>();
  world->Step(1.0 / 60);
  world.reset();  // the physics system must notice and not touch the dead world
}

TEST(PhysicsSetup, PrefabFieldsReachTheComponents) {
  World world;
  Physics physics(world);
  Json doc = Json::parse(R"({"name": "Item", "layer": 11, "components": [
      {"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "isTrigger": true},
      {"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [0, 1]]], "enabled": false},
      {"type": "EdgeCollider2D", "points": [[0, 0], [1, 1], [2, 0]]},
      {"type": "CircleCollider2D", "radius": 0.25, "friction": 0, "bounciness": 0.5},
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "simulated": true, "gravityScale": 0.5,
       "velocity": [1, 2]}]})");
  Node* n = Instantiate(world, doc, "test");
  ASSERT_NE(n, nullptr);
  auto* box = n->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->size(), Vec2(2, 1));
  EXPECT_EQ(box->offset(), Vec2(0.5f, 0));
  EXPECT_TRUE(box->isTrigger());
  // Disabled in the prefab, so it must not enter the world at any point during instantiation.
  EXPECT_FALSE(n->GetComponent<PolygonCollider2D>()->inWorld());
  // Three points make an open chain of two segments; the ends are not joined.
  EXPECT_EQ(n->GetComponent<EdgeCollider2D>()->shape().segments.size(), 2u);
  EXPECT_EQ(n->GetComponent<CircleCollider2D>()->bounciness(), 0.5f);
  auto* rb = n->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_EQ(rb->velocity(), Vec2(1, 2));
  // Asking for the base type's name finds the derived colliders too and returns the first one on
  // the node.
  EXPECT_EQ(n->GetComponent("Collider2D"), box);
  EXPECT_EQ(box->attachedRigidbody(), rb);

  Node* copy = Clone(n);
  EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->size(), Vec2(2, 1));
  EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->gravityScale(), 0.5f);
  // The box, 2 × 1 and shifted by 0.5, spans x from -0.5 to 1.5 and holds the point. The clone
  // sits in the same place, so the two hits are the two boxes; the circle is too small, the edge
  // has no area and the polygons are disabled.
  EXPECT_EQ(physics.OverlapPoint({1.4f, 0.4f}, 8, {1u << 11, true}).size(), 2u);
}

// make adds a collider and gives it a bad value. fix sets a good one, which must reach the other
// node's box at the origin, because the test then expects the two to touch.
struct BadInputCase {
  const char* name;
  std::function<Collider2D*(Node*)> make;
  std::function<void(Collider2D*)> fix;
};

class BadColliderInput : public ::testing::TestWithParam<BadInputCase> {};

// Rejected with one warning, the collider stays empty (Box2D never sees the values), and a
// corrected value brings it to life.
TEST_P(BadColliderInput, IsRejectedWithOneWarningAndLeavesTheColliderEmpty) {
  WarningCapture warnings;
  World world;
  Physics physics(world);
  Node* n = world.CreateNode("Bad");
  Collider2D* c = GetParam().make(n);
  Node* other = world.CreateNode("Other");
  // This box at the origin is the one hit that the point query below expects while the bad
  // collider is empty.
  other->AddComponent<BoxCollider2D>()->SetTrigger(true);
  for (int i = 0; i < 4; ++i) {
    n->SetLocalScale({1.0f + i, 1, 1});  // rebuilds must not warn again
    world.Step(1.0 / 60);
  }
  EXPECT_EQ(warnings.lines.size(), 1u);
  EXPECT_FALSE(c->inWorld());
  EXPECT_TRUE(physics.OverlapPoint({0, 0}, 8, QueryFilter::Everything()).size() == 1);
  EXPECT_FALSE(c->IsTouching(other->GetComponent<Collider2D>()));

  // No step follows the correction: the queries alone have to bring the collider into the world.
  GetParam().fix(c);
  n->SetLocalScale({1, 1, 1});
  EXPECT_TRUE(c->inWorld());
  EXPECT_TRUE(c->IsTouching(other->GetComponent<Collider2D>()));
  EXPECT_EQ(warnings.lines.size(), 1u);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Physics, BadColliderInput,
    ::testing::Values(
        BadInputCase{"PolygonWithTwoPoints",
                     [](Node* n) {
                       auto* p = n->AddComponent<PolygonCollider2D>();
                       // The first path is a good triangle and only the second is too short. One
                       // bad path empties the whole collider, so nothing of the good one may be
                       // found.
                       p->SetPaths({{{0, 0}, {1, 1}, {1, 0}}, {{0, 0}, {1, 1}}});
                       return p;
                     },
                     [](Collider2D* c) {
                       // Replaces the short path alone; path 0 is kept from before.
                       static_cast<PolygonCollider2D*>(c)->SetPath(1, {{0, 0}, {1, 0}, {0, 1}});
                     }},
        BadInputCase{"PolygonWithoutArea",
                     [](Node* n) {
                       auto* p = n->AddComponent<PolygonCollider2D>();
                       // Enough points, but on one line, so a check of the count would not catch
                       // it.
                       p->SetPaths({{{0, 0}, {1, 1}, {2, 2}}});
                       return p;
                     },
                     [](Collider2D* c) {
                       static_cast<PolygonCollider2D*>(c)->SetPath(0, {{-1, -1}, {1, -1}, {0, 1}});
                     }},
        BadInputCase{"PolygonWithNaNPoint",
                     [](Node* n) {
                       auto* p = n->AddComponent<PolygonCollider2D>();
                       // Comparisons with NaN are false, so checks for size or range can let it
                       // pass; it has to be looked for on its own.
                       p->SetPaths({{{0, 0}, {kNaN, 1}, {1, 0}}});
                       return p;
                     },
                     [](Collider2D* c) {
                       static_cast<PolygonCollider2D*>(c)->SetPath(0, {{-1, -1}, {1, -1}, {0, 1}});
                     }},
        BadInputCase{"ZeroSizeBox",
                     [](Node* n) {
                       auto* b = n->AddComponent<BoxCollider2D>();
                       b->SetSize({0, 1});
                       return b;
                     },
                     [](Collider2D* c) {
                       static_cast<BoxCollider2D*>(c)->SetSize({1, 1});
                     }},
        BadInputCase{"NegativeSizeBox",
                     [](Node* n) {
                       auto* b = n->AddComponent<BoxCollider2D>();
                       // A negative size is refused, whereas a negative scale on the node is a
                       // valid mirror image.
                       b->SetSize({2, -1});
                       return b;
                     },
                     [](Collider2D* c) {
                       static_cast<BoxCollider2D*>(c)->SetSize({2, 1});
                     }},
        BadInputCase{"NegativeRadius",
                     [](Node* n) {
                       auto* b = n->AddComponent<CircleCollider2D>();
                       b->SetRadius(-1);
                       return b;
                     },
                     [](Collider2D* c) { static_cast<CircleCollider2D*>(c)->SetRadius(1); }},
        BadInputCase{"NaNOffset",
                     [](Node* n) {
                       auto* b = n->AddComponent<CircleCollider2D>();
                       b->SetOffset({kNaN, 0});
                       return b;
                     },
                     [](Collider2D* c) {
                       c->SetOffset({0, 0});
                     }},
        BadInputCase{"EdgeWithOnePoint",
                     [](Node* n) {
                       auto* e = n->AddComponent<EdgeCollider2D>();
                       // A single point forms no segment.
                       e->SetPoints({{0, 0}});
                       return e;
                     },
                     [](Collider2D* c) {
                       static_cast<EdgeCollider2D*>(c)->SetPoints({{-1, 0}, {1, 0}});
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, NaNTransformsAndBodyValuesAreRefusedWithOneWarning) {
  WarningCapture warnings;
  Node* n = Make("Broken", {0, 0});
  Collider2D* c = Box(n);
  auto* rb = n->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  // Five frames see the same bad position, but the warning must come once and not with each
  // attempt to use it.
  n->SetPosition({kNaN, 0, 0});
  for (int i = 0; i < 5; ++i)
    world.Step(1.0 / 60);
  EXPECT_EQ(warnings.lines.size(), 1u);
  rb->SetVelocity({kNaN, 1});
  rb->SetMass(-1);
  // The velocity and the mass add one warning each to the one for the position. Refused values
  // leave the old ones in place: a velocity of 0 and a mass of 1.
  EXPECT_EQ(warnings.lines.size(), 3u);
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  EXPECT_EQ(rb->mass(), 1);
  // A valid position is enough to recover, without a step; the box then spans 1.5 to 2.5 both
  // ways.
  MoveTo(n, {2, 2});
  EXPECT_TRUE(c->OverlapPoint({2.4f, 2.4f}));
}

}  // namespace
