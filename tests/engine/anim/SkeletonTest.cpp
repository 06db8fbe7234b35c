// The skeleton components: key-framed child transforms, sprite swaps and skins, time scale,
// loading from prefabs for the world and UI kinds, and damaged data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SpriteSwap.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

namespace skeleton_test {

// Stands in for a sprite renderer or UI image: remembers every picture it was given.
class SwapRecorder : public eng::Component, public eng::SpriteSwapTarget {
 public:
  // Kept in call order with repeats, so a test can clear the list and then check exactly which
  // swaps follow. shown() reads the last entry.
  std::vector<std::string> swaps;
  void SwapSprite(const std::string& name) override { swaps.push_back(name); }
  std::string shown() const { return swaps.empty() ? "<none>" : swaps.back(); }
};
// Registration lets the prefab document further down create this component by its type name. The
// empty body gives it no fields to load.
ENG_REGISTER(SwapRecorder) {}

}  // namespace skeleton_test

namespace {

using skeleton_test::SwapRecorder;
// One frame at 60 steps per second, so frame counts turn into seconds: Frames(45) is 0.75 s.
constexpr double kFrame = 1.0 / 60;

// The puppet's data, shaped for the tests: rotation has its last key at 0.5 although "idle" lasts
// 1, so it must hold from there. The first scale key is a single number that stands for both axes,
// the second a pair. "wave" keys nothing but Arm/Hand, which leaves Arm and Face to the setup
// pose. The "red" skin has no Face entry, so that picture has to come from "default".
const char* kData = R"({
  "animations": {
    "idle": {"duration": 1, "bones": {
      "Arm": {"position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 4]}],
              "rotation": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}],
              "scale": [{"time": 0, "value": 1}, {"time": 1, "value": [2, 3]}]},
      "Face": {"sprite": [{"time": 0, "value": "face_open"}, {"time": 0.5, "value": "face_blink"}]}}},
    "wave": {"duration": 0.5, "bones": {
      "Arm/Hand": {"position": [{"time": 0, "value": [1, 1], "curve": "stepped"},
                                {"time": 0.5, "value": [3, 3]}]}}}},
  "skins": {"default": {"Face": "face_plain", "Hat": "hat_default"},
            "red": {"Hat": "hat_red"}}
})";

// Collects every message above Info for as long as it lives, so declare it just before the calls
// whose warnings are counted. The sink holds a pointer to this object, which must therefore stay
// where it was created.
struct CapturedLog {
  std::vector<std::string> warnings;
  eng::LogSink previous;
  CapturedLog() {
    previous = eng::SetLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level != eng::LogLevel::Info) warnings.emplace_back(text);
    });
  }
  // Runs before the members are destroyed, so the sink is gone by the time the list it writes to
  // goes away. Nested captures must end in reverse order, or an older sink would be put back too
  // early.
  ~CapturedLog() { eng::SetLogSink(previous); }
};

// A puppet: Arm (with a Hand), Face and Hat below the animated node, Arm set off its origin so
// the setup pose is visible.
class SkeletonFixture : public ::testing::Test {
 protected:
  // The children and Arm's offset are in place before the skeleton gets its data, so (5, 6, 7)
  // with a 10 degree turn is the pose the tests expect to come back.
  void SetUp() override {
    root_ = world_.CreateNode("Puppet");
    arm_ = world_.CreateNode("Arm", root_);
    arm_->SetLocalPosition({5, 6, 7});
    arm_->SetLocalEulerAngles({0, 0, 10});
    hand_ = world_.CreateNode("Hand", arm_);
    face_ = world_.CreateNode("Face", root_)->AddComponent<SwapRecorder>();
    hat_ = world_.CreateNode("Hat", root_)->AddComponent<SwapRecorder>();
    skeleton_ = root_->AddComponent<eng::SkeletonAnimation>();
    skeleton_->SetSkeletonData(eng::SkeletonData::Parse(eng::Json::parse(kData), "puppet"));
  }
  // Steps the whole world rather than the skeleton, so the component is driven as in a running
  // game and the world's time scale applies too.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world_.Step(kFrame);
  }
  eng::World world_;
  eng::Node *root_, *arm_, *hand_;
  SwapRecorder *face_, *hat_;
  eng::SkeletonAnimation* skeleton_;
};

TEST_F(SkeletonFixture, KeysInterpolateAndHoldPastTheirEnds) {
  struct Case {
    float time;
    eng::Vec2 position;
    float rotation;
    eng::Vec2 scale;
    // The face expected at this time. Pictures do not blend: the open face stays until the blink
    // key at 0.5 is reached.
    const char* face;
  } cases[] = {
      {0, {0, 0}, 0, {1, 1}, "face_open"},
      {0.25f, {0.5f, 1}, 45, {1.25f, 1.5f}, "face_open"},
      {0.5f, {1, 2}, 90, {1.5f, 2}, "face_blink"},
      {0.75f, {1.5f, 3}, 90, {1.75f, 2.5f}, "face_blink"},
      {3, {2, 4}, 90, {2, 3}, "face_blink"},  // a non-looping entry holds its last pose
  };
  // The loop writes the track time and calls ApplyPose itself, so each row is tested without
  // stepping the world. At 0.25, position is a quarter of the way to (2, 4), giving (0.5, 1);
  // rotation is halfway to its key at 0.5, giving 45; scale is (1 + 0.25 * 1, 1 + 0.25 * 2), or
  // (1.25, 1.5). At 0.75 rotation still reads 90, since its last key has passed.
  auto entry = skeleton_->SetAnimation(0, "idle", false);
  for (const auto& c : cases) {
    entry->trackTime = c.time;
    skeleton_->ApplyPose();
    eng::Vec3 p = arm_->localPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-5) << c.time;
    EXPECT_NEAR(p.y, c.position.y, 1e-5) << c.time;
    EXPECT_EQ(p.z, 7) << "depth is not animated";
    EXPECT_NEAR(arm_->localEulerAngles().z, c.rotation, 1e-4) << c.time;
    EXPECT_NEAR(arm_->localScale().x, c.scale.x, 1e-5) << c.time;
    EXPECT_NEAR(arm_->localScale().y, c.scale.y, 1e-5) << c.time;
    EXPECT_EQ(face_->shown(), c.face) << c.time;
  }
  auto wave = skeleton_->SetAnimation(0, "wave", true);
  wave->trackTime = 0.4f;  // a stepped key holds until the next one
  skeleton_->ApplyPose();
  EXPECT_EQ(hand_->localPosition(), eng::Vec3(1, 1, 0));
  wave->trackTime = 0.6f;  // looping: 0.1 into the second pass
  skeleton_->ApplyPose();
  EXPECT_EQ(hand_->localPosition(), eng::Vec3(1, 1, 0));
}

TEST_F(SkeletonFixture, ChildrenTheAnimationDoesNotKeyReturnToTheSetupPose) {
  EXPECT_EQ(face_->shown(), "face_plain");  // the default skin is the setup picture
  EXPECT_EQ(hat_->shown(), "hat_default");
  skeleton_->SetAnimation(0, "idle", true);
  // 45 frames are 0.75 s, past the blink key at 0.5 and well into Arm's movement, so both differ
  // from the setup pose before the switch.
  Frames(45);
  EXPECT_NE(arm_->localPosition(), eng::Vec3(5, 6, 7));
  EXPECT_EQ(face_->shown(), "face_blink");
  // No frame runs between this call and the checks below: setting an animation must apply its pose
  // at once, including the return of Arm and Face, which "wave" does not key.
  skeleton_->SetAnimation(0, "wave", true);
  EXPECT_EQ(arm_->localPosition(), eng::Vec3(5, 6, 7));
  EXPECT_NEAR(arm_->localEulerAngles().z, 10, 1e-4);
  EXPECT_EQ(arm_->localScale(), eng::Vec3(1, 1, 1));
  EXPECT_EQ(face_->shown(), "face_plain");

  skeleton_->ClearTracks();  // nothing plays: the pose stays as it was
  // A position that is neither the setup pose nor a key, so any write by the skeleton in the next
  // frames would show.
  arm_->SetLocalPosition({9, 9, 9});
  Frames(5);
  EXPECT_EQ(arm_->localPosition(), eng::Vec3(9, 9, 9));
}

TEST_F(SkeletonFixture, PicturesAreSwappedOnlyWhenTheyChange) {
  skeleton_->SetAnimation(0, "idle", true);
  // Setting the animation has already shown the open face. Clearing here leaves only the changes
  // made while it plays.
  face_->swaps.clear();
  Frames(120);             // two passes: open, blink, open, blink
  EXPECT_EQ(face_->swaps,  // blink at 0.5, open at 1, blink at 1.5, open at 2
            (std::vector<std::string>{"face_blink", "face_open", "face_blink", "face_open"}));
  // "idle" does not key Hand, so its version must stand still even while its parent Arm keeps
  // moving. Writing the setup pose again on each frame would raise it.
  uint64_t version = hand_->transformVersion();
  Frames(10);
  EXPECT_EQ(hand_->transformVersion(), version) << "an unkeyed child was written every frame";
}

TEST_F(SkeletonFixture, SkinsReplaceSetupPicturesOverTheDefaultSkin) {
  skeleton_->SetAnimation(0, "idle", true);
  // 40 frames are about 0.67 s, past the blink key at 0.5, so Face is held by the animation when
  // the skin changes.
  Frames(40);
  skeleton_->SetSkin("red");
  EXPECT_EQ(skeleton_->skin(), "red");
  EXPECT_EQ(hat_->shown(), "hat_red");
  EXPECT_EQ(face_->shown(), "face_blink");  // the animation's key wins over the skin
  skeleton_->SetAnimation(0, "wave", false);
  EXPECT_EQ(face_->shown(), "face_plain");  // not in "red": from the default skin

  CapturedLog log;
  // An unknown skin is refused with one warning, and both the skin's name and the pictures stay as
  // they were.
  skeleton_->SetSkin("blue");
  EXPECT_EQ(skeleton_->skin(), "red");
  EXPECT_EQ(hat_->shown(), "hat_red");
  EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(SkeletonFixture, TimeScaleMultipliesGameTimeAndZeroFreezes) {
  int completions = 0;
  // The listener sits on the state, not on an entry, so the count runs on through the second
  // SetAnimation below.
  skeleton_->state().AddCompleteListener([&](eng::TrackEntry&) { ++completions; });
  skeleton_->timeScale = 0;
  skeleton_->SetAnimation(0, "idle", false);
  EXPECT_EQ(face_->shown(), "face_open");  // a frozen animation shows its first frame at once
  // The first position key sets x and y to 0, while z keeps the 7 from the setup pose.
  EXPECT_EQ(arm_->localPosition(), eng::Vec3(0, 0, 7));
  Frames(120);
  EXPECT_EQ(skeleton_->current()->trackTime, 0);
  EXPECT_EQ(completions, 0);

  skeleton_->timeScale = 2;
  // At double speed each frame advances 1/30 s, so the one second animation ends on frame 30 and
  // not before.
  Frames(29);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1);

  skeleton_->SetAnimation(0, "idle", true);
  skeleton_->timeScale = 1;
  world_.timeScale = 0.5f;  // the world's game time drives it too
  // Half the world's speed makes 120 frames one second of game time: a single pass of the loop,
  // which takes the count from 1 to 2.
  Frames(120);
  EXPECT_EQ(completions, 2);
}

TEST_F(SkeletonFixture, OnlyTrackZeroExists) {
  CapturedLog log;
  // A track other than 0 gives a null entry and one warning per call, and nothing starts on track
  // 0 instead. Callers that chain onto the returned entry must pass track 0.
  EXPECT_EQ(skeleton_->SetAnimation(1, "idle", true), nullptr);
  EXPECT_EQ(skeleton_->AddAnimation(2, "idle", true, 0), nullptr);
  EXPECT_EQ(skeleton_->current(), nullptr);
  EXPECT_EQ(log.warnings.size(), 2u);
  EXPECT_TRUE(skeleton_->HasAnimation("wave"));
  EXPECT_FALSE(skeleton_->HasAnimation("run"));
  EXPECT_FLOAT_EQ(skeleton_->AnimationDuration("idle"), 1);
  EXPECT_EQ(skeleton_->AnimationDuration("run"), 0);
}

// Both kinds load from a document with the same fields and play what it names when they wake.
template <class T>
class SkeletonKinds : public ::testing::Test {};
using Kinds = ::testing::Types<eng::SkeletonAnimation, eng::SkeletonGraphic>;
// Runs each typed test once per component kind, so behaviour the two share is written once.
TYPED_TEST_SUITE(SkeletonKinds, Kinds);

TYPED_TEST(SkeletonKinds, LoadFromAPrefabAndPlayOnWake) {
  bbtest::TempDir dir;
  // The document names this file as "Anim/puppet": relative to the added root and without the
  // extension.
  dir.Write("Anim/puppet.json", kData);
  eng::World world;
  world.resources().AddRoot(dir.path());
  // Takes the type name from the registry, so the document below always matches the kind under
  // test.
  const std::string kind = eng::ComponentRegistry::Global().Find(typeid(TypeParam))->name;
  // Components and children are lists, hence the additional brace level around their single
  // entries; without it they would read as objects.
  eng::Json doc = {{"name", "Puppet"},
                   {"components",
                    {{{"type", kind},
                      {"skeletonData", "Anim/puppet"},
                      {"animationName", "idle"},
                      {"loop", true},
                      {"timeScale", 0.5},
                      {"initialSkin", "red"}}}},
                   {"children",
                    {{{"name", "Arm"}, {"children", {{{"name", "Hand"}}}}},
                     {{"name", "Face"}, {"components", {{{"type", "SwapRecorder"}}}}},
                     {{"name", "Hat"}, {"components", {{{"type", "SwapRecorder"}}}}}}}};
  eng::Node* root = eng::Instantiate(world, doc, "test");
  ASSERT_NE(root, nullptr);
  auto* skeleton = root->GetComponent<eng::Skeleton>();
  ASSERT_NE(dynamic_cast<TypeParam*>(skeleton), nullptr);
  // Looking up by the base class name must find the derived component as well, just as the lookup
  // by type does.
  EXPECT_EQ(root->GetComponent("Skeleton"), skeleton);
  EXPECT_EQ(skeleton->animationName(), "idle");
  EXPECT_TRUE(skeleton->current()->loop);
  // Checked before the first step: loading alone must already have applied the initial skin.
  EXPECT_EQ(root->Find("Hat")->GetComponent<SwapRecorder>()->shown(), "hat_red");
  // 70 frames at half speed are about 0.58 s of the animation, past the keys at 0.5 where Arm
  // reaches 90 degrees and the face blinks.
  for (int i = 0; i < 70; ++i)
    world.Step(kFrame);  // past half the animation at half speed
  EXPECT_NEAR(root->Find("Arm")->localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(root->Find("Face")->GetComponent<SwapRecorder>()->shown(), "face_blink");
}

// Damaged documents keep what is readable and warn about the rest; nothing crashes.
TEST(SkeletonData, DamagedPartsAreSkippedWithWarnings) {
  // The counts show how far damage spreads. An animation with a bad duration, event or bone still
  // counts, as only that part is dropped, while one that is not an object is lost. Broken
  // "animations" do not stop "skins" from being read.
  struct Case {
    const char* what;
    const char* json;
    int animations;  // still readable
    int skins;
  } cases[] = {
      {"not an object", R"([1, 2])", 0, 0},
      {"animations not an object", R"({"animations": 3, "skins": {"a": {}}})", 0, 1},
      {"an animation not an object", R"({"animations": {"a": 1, "b": {}}})", 1, 0},
      {"bad duration", R"({"animations": {"a": {"duration": "long"}}})", 1, 0},
      {"negative duration", R"({"animations": {"a": {"duration": -1}}})", 1, 0},
      {"event without a name", R"({"animations": {"a": {"events": [{"time": 1}]}}})", 1, 0},
      {"bone not an object", R"({"animations": {"a": {"bones": {"X": 1}}}})", 1, 0},
      {"keys not a list", R"({"animations": {"a": {"bones": {"X": {"position": 1}}}}})", 1, 0},
      {"key without a value",
       R"({"animations": {"a": {"bones": {"X": {"rotation": [{"time": 0}]}}}}})", 1, 0},
      {"short position", R"({"animations": {"a": {"bones": {"X": {"position":
         [{"time": 0, "value": [1]}]}}}}})",
       1, 0},
      {"sprite not a string", R"({"animations": {"a": {"bones": {"X": {"sprite":
         [{"time": 0, "value": 5}]}}}}})",
       1, 0},
      {"skins not an object", R"({"skins": []})", 0, 0},
      {"skin sprite not a string", R"({"skins": {"s": {"X": 1}}})", 0, 1},
  };
  for (const auto& c : cases) {
    CapturedLog log;
    auto data = eng::SkeletonData::Parse(eng::Json::parse(c.json), c.what);
    ASSERT_NE(data, nullptr) << c.what;
    EXPECT_EQ(data->animations().size(), size_t(c.animations)) << c.what;
    EXPECT_EQ(data->skins().size(), size_t(c.skins)) << c.what;
    EXPECT_GE(log.warnings.size(), 1u) << c.what;
  }
  CapturedLog log;
  // The duration is unreadable, so it is taken from the content: the event at 2 comes later than
  // the key at 0.5 and decides the length.
  auto data = eng::SkeletonData::Parse(
      eng::Json::parse(R"({"animations": {"a": {"duration": "x", "events": [{"time": 2,
          "name": "e"}], "bones": {"X": {"position": [{"time": 0.5, "value": [1, 1]}]}}}}})"),
      "fallback");
  EXPECT_FLOAT_EQ(data->FindAnimation("a")->duration, 2);  // the last key or event
}

TEST_F(SkeletonFixture, MissingOrBrokenFilesGiveAnEmptySkeleton) {
  bbtest::TempDir dir;
  // Cut off in the middle, so it fails to parse. "Anim/missing" is never written, which covers the
  // failed lookup.
  dir.Write("Anim/broken.json", R"({"animations": {"idle": )");
  world_.resources().AddRoot(dir.path());
  for (const char* name : {"Anim/broken", "Anim/missing"}) {
    // Each round starts from good data and a moved Arm, so the check after the load proves that
    // the old pose was undone. The log is captured only after this, to count the load's warning
    // alone.
    skeleton_->SetSkeletonData(eng::SkeletonData::Parse(eng::Json::parse(kData), "puppet"));
    skeleton_->SetAnimation(0, "idle", true);
    Frames(20);
    CapturedLog log;
    skeleton_->SetSkeletonData(std::string(name));
    EXPECT_EQ(arm_->localPosition(), eng::Vec3(5, 6, 7)) << "new data takes the setup pose";
    EXPECT_EQ(log.warnings.size(), 1u) << name;
    EXPECT_FALSE(skeleton_->HasAnimation("idle")) << name;
    bool completed = false;
    // Even with empty data this returns an entry, and that entry completes, so game code that
    // waits for the end of an animation does not hang.
    skeleton_->SetAnimation(0, "idle", false)->onComplete = [&](eng::TrackEntry&) {
      completed = true;
    };
    skeleton_->SetSkin("red");
    Frames(2);
    EXPECT_TRUE(completed) << name;
  }

  CapturedLog log;  // data that names a child the node does not have
  auto* lonely = world_.CreateNode("Lonely")->AddComponent<eng::SkeletonGraphic>();
  lonely->SetSkeletonData(eng::SkeletonData::Parse(eng::Json::parse(kData), "puppet"));
  lonely->SetAnimation(0, "idle", true);
  Frames(3);
  // Each missing child is reported once, although Face is named by both "idle" and the default
  // skin and three frames were played. Arm/Hand counts too, though "wave" never plays.
  EXPECT_EQ(log.warnings.size(), 4u);  // Arm, Face, Hat and Arm/Hand
}

}  // namespace
