// Prefab and scene documents: building trees with references, nested prefabs, copies of live
// trees, and load errors that name the file and the JSON path and leave nothing behind.
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "support/EngineTestSupport.h"
#include "support/TempDir.h"

namespace enginetest {

using bbtest::TempDir;

// A component with one field of each common kind, counting how many instances woke.
class PrefabMover : public eng::Component {
 public:
  int speed = 1;
  float weight = 0;
  bool loud = false;
  std::string label;
  eng::Ease ease = eng::Ease::Linear;
  eng::Vec3 offset;
  eng::Color tint;
  // The references can be set by a document string starting with "@", resolved against the tree
  // being built, or directly by code.
  eng::Ref<eng::Node> target;
  eng::Ref<PrefabMover> peer;
  std::vector<eng::Ref<eng::Node>> stops;
  // A JSON null leaves this empty, which is a different state from holding 0.
  std::optional<int> limit;
  // Shared by all instances and by all tests in the process, so the fixture resets it before each
  // test.
  static inline int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};

// Documents address fields by the strings given here, not by the C++ names. A key that is not
// listed makes the load fail as an unknown field, so a new member needs its own line before a
// document can set it.
ENG_REGISTER(PrefabMover) {
  t.Field("speed", &PrefabMover::speed)
      .Field("weight", &PrefabMover::weight)
      .Field("loud", &PrefabMover::loud)
      .Field("label", &PrefabMover::label)
      .Field("ease", &PrefabMover::ease)
      .Field("offset", &PrefabMover::offset)
      .Field("tint", &PrefabMover::tint)
      .Field("target", &PrefabMover::target)
      .Field("peer", &PrefabMover::peer)
      .Field("stops", &PrefabMover::stops)
      .Field("limit", &PrefabMover::limit);
}

namespace {

eng::Json Parse(const char* text) {
  return eng::Json::parse(text);
}

// Returns null both when the path finds no node and when the node has no PrefabMover. Tests that
// dereference the result directly rely on the path being right.
PrefabMover* MoverAt(eng::Node* root, std::string_view path) {
  eng::Node* n = root->Find(path);
  return n ? n->GetComponent<PrefabMover>() : nullptr;
}

class PrefabTest : public ::testing::Test {
 protected:
  // A fixture that overrides this must call it first, or the count from an earlier test leaks into
  // its expectations.
  void SetUp() override { PrefabMover::awakes = 0; }
  eng::World world;
};

// Covers the reference forms: "@" is the root of the document, "@Body/Wheel" a node below it, and
// "@Body:PrefabMover" a component on such a node. Paths start at the root wherever they are
// written, so the "@" inside Body means the car and not Body. The transform uses short forms too:
// two numbers for a position leave z at 0, a single rotation turns about z, and a single scale
// applies to all three axes.
const char* kCar = R"({
  "name": "Car", "layer": 3,
  "transform": {"position": [1, 2], "rotation": 90, "scale": 2},
  "components": [{"type": "PrefabMover", "speed": 5, "weight": 1.5, "loud": true, "label": "hi",
                  "ease": "OutBack", "offset": [1, 2, 3], "tint": "#FF000080",
                  "target": "@Body/Wheel", "peer": "@Body:PrefabMover", "stops": ["@", "@Body"],
                  "limit": 4}],
  "children": [
    {"name": "Body", "components": [{"type": "PrefabMover", "target": "@", "limit": null,
                                     "weight": 10}],
     "children": [{"name": "Wheel"}]},
    {"name": "Spare", "active": false, "components": [{"type": "PrefabMover", "enabled": false}]}
  ]
})";

TEST_F(PrefabTest, InstancesReadFieldsAndPointIntoThemselves) {
  auto* garage = world.CreateNode("Garage");
  eng::Json doc = Parse(kCar);
  eng::Node* one = eng::Instantiate(world, doc, "Cars/Car.json", garage);
  // Built from the same parsed document as the first car and without a parent, so it ends up at
  // the top level.
  eng::Node* two = eng::Instantiate(world, doc, "Cars/Car.json");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->parent(), garage);
  EXPECT_EQ(two->parent(), nullptr);
  // Two cars with two awake components each, on the root and on Body, make 4.
  EXPECT_EQ(PrefabMover::awakes, 4);  // the inactive spare has not woken

  auto* m = one->GetComponent<PrefabMover>();
  EXPECT_EQ(m->speed, 5);
  EXPECT_FLOAT_EQ(m->weight, 1.5f);
  EXPECT_FLOAT_EQ(MoverAt(one, "Body")->weight, 10);  // an integer in a float field
  EXPECT_TRUE(m->loud);
  EXPECT_EQ(m->label, "hi");
  EXPECT_EQ(m->ease, eng::Ease::OutBack);
  EXPECT_EQ(m->offset, (eng::Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(m->tint.r, 1);
  // The last two hex digits are alpha: 80 is 128 out of 255, about 0.502.
  EXPECT_NEAR(m->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(m->limit, 4);
  EXPECT_EQ(one->layer, 3);
  EXPECT_EQ(one->localPosition(), (eng::Vec3{1, 2, 0}));
  EXPECT_NEAR(one->localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(one->localScale(), (eng::Vec3{2, 2, 2}));

  // Each car must point at its own parts. Targets resolved once and shared between instances would
  // pass for one car and fail for the other.
  for (eng::Node* car : {one, two}) {
    auto* mover = car->GetComponent<PrefabMover>();
    EXPECT_EQ(mover->target.get(), car->Find("Body/Wheel"));
    EXPECT_EQ(mover->peer.get(), MoverAt(car, "Body"));
    ASSERT_EQ(mover->stops.size(), 2u);
    EXPECT_EQ(mover->stops[0].get(), car);
    EXPECT_EQ(mover->stops[1].get(), car->Find("Body"));
    EXPECT_EQ(MoverAt(car, "Body")->target.get(), car);
    // Body gives "limit" as null, while the root gave 4.
    EXPECT_FALSE(MoverAt(car, "Body")->limit.has_value());
    EXPECT_FALSE(MoverAt(car, "Spare")->enabled());
  }
  {  // the spare wakes when it is first active
    // Waking depends on the node being active, not on the component being enabled: this mover was
    // loaded with "enabled" false and wakes all the same. The count goes from 4 to 5 because the
    // second car's spare stays inactive.
    one->Find("Spare")->SetActive(true);
    EXPECT_EQ(PrefabMover::awakes, 5);
  }
}

TEST_F(PrefabTest, ComponentKindsAreFoundByName) {
  LogCapture log;
  auto* n = world.CreateNode("N");
  // The string is the name given at registration, and the typed and the named look-up lead to the
  // same kind of object.
  eng::Component* c = n->AddComponent("PrefabMover");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(n->GetComponent("PrefabMover"), c);
  EXPECT_EQ(c->typeName(), "PrefabMover");
  EXPECT_EQ(n->GetComponent("NoSuchKind"), nullptr);
  // Adding an unknown kind gives null and leaves an error that names it, so a misspelt name can be
  // traced from the log.
  EXPECT_EQ(n->AddComponent("NoSuchKind"), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, {"NoSuchKind"}));
}

class NestedPrefabTest : public PrefabTest {
 protected:
  // googletest calls just the most derived SetUp, so the base version has to be called here for
  // the awake counter to be reset.
  void SetUp() override {
    PrefabTest::SetUp();
    // The wheel refers to its own "@Hub". Used inside another prefab, that path must still start
    // at the wheel and not at the outer root.
    assets.Write("Parts/Wheel.json", R"({"name": "Wheel", "children": [{"name": "Hub"}],
        "components": [{"type": "PrefabMover", "target": "@Hub"}]})");
    // Includes itself without end; loading it can stop only through a limit on nesting.
    assets.Write("Parts/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Parts/Loop"}]})");
    // Cut off after the key, so it exists as a file but does not parse.
    assets.Write("Parts/Broken.json", R"({"name": )");
    // From here on the names used in documents are relative to this folder and leave out the
    // ".json".
    world.resources().AddRoot(assets.path());
  }
  TempDir assets;
};

TEST_F(NestedPrefabTest, NestedPrefabsKeepTheirOwnReferencesAndTakeOverrides) {
  // An entry with "prefab" takes its content from that file, and "name", "transform" and "active"
  // beside it replace what the file says. The outer references use the replaced names: "@Back/Hub"
  // works although the file calls its root "Wheel", so the overrides must be in place before the
  // outer paths are resolved.
  eng::Node* car = eng::Instantiate(world, Parse(R"({"name": "Car", "children": [
      {"prefab": "Parts/Wheel", "name": "Front", "transform": {"position": [1, 0]}},
      {"prefab": "Parts/Wheel", "name": "Back", "active": false}],
      "components": [{"type": "PrefabMover", "target": "@Back/Hub", "peer": "@Front:PrefabMover"}]})"),
                                    "Cars/Car.json");
  ASSERT_NE(car, nullptr);
  eng::Node* front = car->Find("Front");
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->localPosition(), (eng::Vec3{1, 0, 0}));
  EXPECT_FALSE(car->Find("Back")->activeSelf());
  // Both wheels come from one file, yet each "@Hub" leads to the hub of its own copy.
  EXPECT_EQ(MoverAt(car, "Front")->target.get(), car->Find("Front/Hub"));
  EXPECT_EQ(MoverAt(car, "Back")->target.get(), car->Find("Back/Hub"));
  // The outer document can reach inside a nested prefab, even one that is inactive.
  EXPECT_EQ(car->GetComponent<PrefabMover>()->target.get(), car->Find("Back/Hub"));
  EXPECT_EQ(car->GetComponent<PrefabMover>()->peer.get(), MoverAt(car, "Front"));
  EXPECT_EQ(PrefabMover::awakes, 2);  // car and front; back is inactive

  // The same file also works on its own. LoadPrefab hands back a pointer-like result holding the
  // document, and Instantiate is called here without a source name or a parent.
  auto prefab = world.resources().LoadPrefab("Parts/Wheel");
  ASSERT_TRUE(prefab);
  EXPECT_NE(eng::Instantiate(world, *prefab), nullptr);
}

// One outer document that must fail, with the pieces of text that have to appear together in a
// single error line.
struct NestedErrorCase {
  const char* name;
  const char* doc;
  std::vector<std::string> parts;
};

class NestedErrorTest : public NestedPrefabTest,
                        public ::testing::WithParamInterface<NestedErrorCase> {};

// A fault in a nested part fails the outer document as a whole. The error must name the outer
// file, which is where the author of the reference has to look.
TEST_P(NestedErrorTest, FailsTheWholeDocument) {
  LogCapture log;
  EXPECT_EQ(eng::Instantiate(world, Parse(GetParam().doc), "Cars/Outer.json"), nullptr);
  // Looks for one line that is an error and holds all the parts. Parts scattered over several
  // lines do not count, and neither does a warning with the right words, since the check starts
  // out false for other levels.
  bool found = false;
  for (auto& [level, text] : log.lines) {
    bool all = level == eng::LogLevel::Error;
    for (auto& p : GetParam().parts)
      all = all && text.find(p) != std::string::npos;
    found = found || all;
  }
  EXPECT_TRUE(found) << ::testing::PrintToString(log.lines);
  // The outer root must be gone as well, not just the child that failed.
  EXPECT_TRUE(world.TopLevelNodes().empty());
}

// A file that does not parse is reported as "not found", just like one that is missing. The
// self-including file ends in the nesting limit instead of endless recursion. Giving "components"
// beside "prefab" is refused even when the list is empty, so the key alone is the error.
INSTANTIATE_TEST_SUITE_P(
    Prefab, NestedErrorTest,
    ::testing::Values(
        NestedErrorCase{"Missing",
                        R"({"children": [{"prefab": "Parts/Nope"}]})",
                        {"Cars/Outer.json", "/children/0/prefab", "'Parts/Nope' not found"}},
        NestedErrorCase{"Broken",
                        R"({"children": [{"prefab": "Parts/Broken"}]})",
                        {"Cars/Outer.json", "/children/0/prefab", "not found"}},
        NestedErrorCase{"IncludesItself",
                        R"({"children": [{"prefab": "Parts/Loop"}]})",
                        {"Cars/Outer.json", "nest too deeply"}},
        NestedErrorCase{"OverrideOfAComponent",
                        R"({"children": [{"prefab": "Parts/Wheel", "components": []}]})",
                        {"Cars/Outer.json", "/children/0/components", "nested prefab"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefabTest, CloneRepointsInternalReferencesAndKeepsExternalOnes) {
  auto* outside = world.CreateNode("Outside");
  auto* outsideMover = outside->AddComponent<PrefabMover>();
  auto* root = world.CreateNode("Root");
  auto* arm = world.CreateNode("Arm", root);
  auto* hidden = world.CreateNode("Hidden", root);
  hidden->SetActive(false);
  auto* m = root->AddComponent<PrefabMover>();
  m->speed = 9;
  m->target = arm;
  m->peer = outsideMover;
  // One entry of each sort: a node inside the tree to be copied, a node outside it, and an empty
  // reference. Only the first may change in the copy.
  m->stops = {eng::Ref<eng::Node>(arm), eng::Ref<eng::Node>(outside), {}};
  auto* armMover = arm->AddComponent<PrefabMover>();
  // Points from a child up to a component of the root, so the copy needs the new root's component
  // before this can be set, whatever order the nodes are created in.
  armMover->peer = m;
  armMover->SetEnabled(false);
  arm->SetLocalPosition({3, 4, 0});

  // The new parent is also the target of one of the references. That reference keeps pointing at
  // it, since being the parent of the copy does not make it part of the copied tree.
  eng::Node* copy = eng::Clone(root, outside);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), outside);
  // The copy takes the name as it is, with no suffix to tell it from the original.
  EXPECT_EQ(copy->name(), "Root");
  auto* cm = copy->GetComponent<PrefabMover>();
  EXPECT_EQ(cm->speed, 9);
  EXPECT_EQ(cm->target.get(), copy->Find("Arm"));
  EXPECT_NE(cm->target.get(), arm);
  EXPECT_EQ(cm->peer.get(), outsideMover);  // outside the copied tree: unchanged
  ASSERT_EQ(cm->stops.size(), 3u);
  // Elements of a list are treated like single references: the inner one is moved over, the outer
  // one kept, the empty one stays empty and keeps its place.
  EXPECT_EQ(cm->stops[0].get(), copy->Find("Arm"));
  EXPECT_EQ(cm->stops[1].get(), outside);
  EXPECT_FALSE(cm->stops[2]);
  EXPECT_EQ(MoverAt(copy, "Arm")->peer.get(), cm);
  // The enabled flag of a component and the active flag of a node are carried over too, although
  // neither is among the registered fields.
  EXPECT_FALSE(MoverAt(copy, "Arm")->enabled());
  EXPECT_EQ(copy->Find("Arm")->localPosition(), (eng::Vec3{3, 4, 0}));
  EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
  // The original is untouched.
  EXPECT_EQ(m->target.get(), arm);
  EXPECT_EQ(armMover->peer.get(), m);
}

// One faulty document for LoadErrorTest, along with the place and the wording the log must give.
struct ErrorCase {
  const char* name;
  const char* doc;
  const char* path;     // the JSON path the error names
  const char* message;  // part of the message
};

class LoadErrorTest : public PrefabTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LoadErrorTest, NamesFileAndPathAndBuildsNothing) {
  const ErrorCase& c = GetParam();
  LogCapture log;
  // Compared with the count after the load, so the test does not depend on the counter's starting
  // value.
  int awakesBefore = PrefabMover::awakes;
  EXPECT_EQ(eng::Instantiate(world, Parse(c.doc), "Cars/Bad.json"), nullptr);
  // The ": " after the path makes the match exact at its end: "/components/0: " is not satisfied
  // by an error at "/components/0/speed".
  EXPECT_TRUE(
      log.Has(eng::LogLevel::Error, {"Cars/Bad.json: " + std::string(c.path) + ": ", c.message}))
      << ::testing::PrintToString(log.lines);
  // Some cases hold valid nodes or components ahead of the faulty one; these must not survive
  // either.
  EXPECT_TRUE(world.TopLevelNodes().empty());
  EXPECT_EQ(PrefabMover::awakes, awakesBefore);  // nothing of it woke
  // Validate has to object to the same documents, but hands its findings back as a list.
  auto errors = eng::Validate(world, Parse(c.doc), "Cars/Bad.json");
  EXPECT_FALSE(errors.empty());
}

// The path goes as deep as the fault can be placed: an unknown type names the component, an
// unknown field names the key inside it, and a bad list element adds its index, counted from 0. A
// root that is no object is "/". Numbers must be checked before they are narrowed: 4294967298 is
// 2^32 + 2, which cut to 32 bits would become layer 2 and pass the range 0..31.
INSTANTIATE_TEST_SUITE_P(
    Prefab, LoadErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownType", R"({"components": [{"type": "NoSuchThing"}]})", "/components/0",
                  "unknown component type 'NoSuchThing'"},
        ErrorCase{"UnknownField", R"({"components": [{"type": "PrefabMover", "sped": 2}]})",
                  "/components/0/sped", "unknown field 'sped' of 'PrefabMover'"},
        ErrorCase{"BadValue", R"({"components": [{"type": "PrefabMover", "speed": "fast"}]})",
                  "/components/0/speed", "bad value for field 'speed'"},
        ErrorCase{"IntOutOfRange", R"({"components": [{"type": "PrefabMover", "speed": 1e300}]})",
                  "/components/0/speed", "bad value"},
        ErrorCase{"FloatOutOfRange",
                  R"({"components": [{"type": "PrefabMover", "weight": 1e300}]})",
                  "/components/0/weight", "bad value"},
        ErrorCase{"EaseNumberOutOfRange",
                  R"({"components": [{"type": "PrefabMover", "ease": 99}]})", "/components/0/ease",
                  "bad value"},
        ErrorCase{"EaseName", R"({"components": [{"type": "PrefabMover", "ease": "Wobbly"}]})",
                  "/components/0/ease", "bad value"},
        ErrorCase{"ShortVector", R"({"components": [{"type": "PrefabMover", "offset": [1]}]})",
                  "/components/0/offset", "bad value"},
        ErrorCase{"BadColor", R"({"components": [{"type": "PrefabMover", "tint": "#12"}]})",
                  "/components/0/tint", "bad value"},
        ErrorCase{"ReferenceNowhere",
                  R"({"children": [{"name": "A",
                      "components": [{"type": "PrefabMover", "target": "@Missing"}]}]})",
                  "/children/0/components/0/target", "'@Missing' points nowhere"},
        ErrorCase{"ReferenceInAList",
                  R"({"components": [{"type": "PrefabMover", "stops": ["@", "@Gone"]}]})",
                  "/components/0/stops/1", "points nowhere"},
        ErrorCase{"ReferenceToNoComponent",
                  R"({"components": [{"type": "PrefabMover", "peer": "@:Unheard"}]})",
                  "/components/0/peer", "points to no component"},
        ErrorCase{"ReferenceWithoutAt",
                  R"({"components": [{"type": "PrefabMover", "target": "Body"}]})",
                  "/components/0/target", "bad value"},
        ErrorCase{"NodeReferenceNamesAComponent",
                  R"({"components": [{"type": "PrefabMover", "target": "@:PrefabMover"}]})",
                  "/components/0/target", "names a component"},
        ErrorCase{"NotAnObject", R"([1, 2])", "/", "must be a JSON object"},
        ErrorCase{"ChildNotAnObject", R"({"children": [{"name": "ok"}, 7]})", "/children/1",
                  "must be a JSON object"},
        ErrorCase{"ChildrenNotAList", R"({"children": {}})", "/children", "must be an array"},
        ErrorCase{"ComponentsNotAList", R"({"components": {"type": "PrefabMover"}})", "/components",
                  "must be an array"},
        ErrorCase{"ComponentWithoutType", R"({"components": [{"speed": 1}]})", "/components/0",
                  "with a 'type'"},
        ErrorCase{"UnknownNodeKey", R"({"nmae": "x"})", "/nmae", "unknown node key 'nmae'"},
        ErrorCase{"BadTransform", R"({"transform": {"position": "left"}})", "/transform/position",
                  "position must be"},
        ErrorCase{"BadActive", R"({"active": "yes"})", "/active", "true or false"},
        ErrorCase{"BadLayer", R"({"layer": 40})", "/layer", "0..31"},
        ErrorCase{"LayerThatWouldWrap", R"({"layer": 4294967298})", "/layer", "0..31"},
        ErrorCase{"DeepError",
                  R"({"children": [{"name": "A", "components": [{"type": "PrefabMover"}]},
                                   {"name": "B", "children": [{"name": "C", "layer": "x"}]}]})",
                  "/children/1/children/0/layer", "0..31"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefabTest, SceneLoadsAllNodesOrNone) {
  LogCapture log;
  // Paths in a scene begin with the name of a top-level node, so Link can refer to a panel below
  // its sibling Canvas.
  EXPECT_TRUE(eng::LoadScene(world, Parse(R"({"nodes": [
      {"name": "Camera"}, {"name": "Canvas", "children": [{"name": "Panel"}]},
      {"name": "Link", "components": [{"type": "PrefabMover", "target": "@Canvas/Panel"}]}]})"),
                             "Scenes/Main.json"));
  ASSERT_EQ(world.TopLevelNodes().size(), 3u);
  EXPECT_EQ(world.Find("Link")->GetComponent<PrefabMover>()->target.get(),
            world.Find("Canvas/Panel"));
  // Empties the world so that the counts below concern the failed loads alone.
  world.ClearScene();

  // Camera is valid and comes before the faulty node, yet it must not stay behind.
  EXPECT_FALSE(eng::LoadScene(world, Parse(R"({"nodes": [{"name": "Camera"},
      {"name": "Bad", "components": [{"type": "Nope"}]}]})"),
                              "Scenes/Main.json"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, {"Scenes/Main.json: /nodes/1/components/0: "}));
  // A scene is an object with a "nodes" array; a bare array is refused even though it holds no bad
  // node.
  EXPECT_FALSE(eng::LoadScene(world, Parse(R"([])"), "Scenes/Main.json"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, {"Scenes/Main.json", "'nodes' array"}));
  EXPECT_TRUE(world.TopLevelNodes().empty());
  // The one wake is Link's from the first load; the failed loads add none.
  EXPECT_EQ(PrefabMover::awakes, 1);
}

}  // namespace
}  // namespace enginetest
