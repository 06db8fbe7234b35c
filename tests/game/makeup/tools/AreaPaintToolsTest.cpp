// The area painting tools played on the first character of the content with their own templates:
// each scenario starts the tool through the flow, scribbles over its face part with a
// scripted pointer (fixed 1/60 s frames) and checks the layers, the stored choices, the eyes and
// the step caption when the tool reports that it is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/makeup/screens/SettingUI.h"
#include "game/makeup/tools/AreaPaintTools.h"
#include "game/paint/PaintCanvas.h"
#include "support/ToolTest.h"

namespace {

using eng::Node;
using eng::Vec2;
using eng::Vec3;

class AreaPaintToolsTest : public bbtest::ToolTest {
 protected:
  void BeforeFirstFrame() override {
    world = &scene->world;
    input = scene->input.get();
    tools = scene->tools;
    flow = scene->flow;
    panel = scene->panel;
    caption = scene->caption;
  }
  void TearDown() override { scene.reset(); }

  Node* Start(const std::string& name) { return scene->Start(name); }
  Node* Part(const std::string& path) { return scene->Part(path); }

  // One stroke: press on the tool, then sweep its tip (the template's "Tip" node) in rows over
  // the rectangle around centre, release. The captions the counter showed while the pointer was
  // held are kept in heldCaptions.
  void Stroke(Node* tool, Vec3 centre, Vec2 size, int rows) {
    Vec3 at = tool->position();
    Node* tip = tool->Find("Tip");
    Vec3 grabToTip = tip ? tip->position() - at : Vec3{};
    input->SimulatePress(Screen(at));
    Frames(1);
    for (int r = 0; r < rows; ++r) {
      float y = centre.y - size.y / 2 + size.y * (r + 0.5f) / rows;
      for (int s = 0; s <= 12; ++s) {
        float u = (r % 2 == 0) ? s / 12.0f : 1 - s / 12.0f;
        Vec3 p{centre.x - size.x / 2 + size.x * u, y, 0};
        input->SimulateMove(Screen(p - grabToTip));
        Frames(1);
        heldCaptions.insert(caption->text);
      }
    }
    input->SimulateRelease();
    Frames(1);
  }

  // Strokes until the tool has reported completion (the flow moved on) or the limit.
  int ScribbleUntilDone(const std::string& name, Vec3 centre, Vec2 size, int limit = 6) {
    int index = flow->toolIndex(), level = flow->levelIndex();
    for (int i = 1; i <= limit; ++i) {
      Node* tool = scene->Tool(name);
      if (!tool) return -1;
      Stroke(tool, centre, size, 4);
      Frames(90);  // the move-out and its callback
      if (flow->toolIndex() != index || flow->levelIndex() != level) return i;
    }
    return 0;
  }

  // The centre of a face part in world units (the character at scale 1 after the reset).
  Vec3 At(const std::string& path) { return Part(path)->position(); }

  eng::World* world = nullptr;
  eng::Input* input = nullptr;
  Node* tools = nullptr;
  bb::LevelFlow* flow = nullptr;
  bb::ToolSelectPanel* panel = nullptr;
  eng::Text* caption = nullptr;
  std::set<std::string> heldCaptions;
};

// ---- each tool played to its end -------------------------------------------------------------

// What a tool does to the eyes while it plays.
enum class Eyes {
  NotChecked,
  ClosedThenOpen,  // closed once the tool has started, open again once it is done
  Unchanged,       // as they were before the tool started
  FollowTheTool,   // turned toward the ready tool, back at rest once it is done
};

// One tool started through the flow, given a variant on the panel, then stroked over its
// face part until it reports that it is done.
struct Play {
  const char* tool;  // the template and plan step
  const char* type;  // its tool component
  int icons = -1;    // variants offered on the panel; -1: not checked
  const char* shadeKey = nullptr;
  int firstShade = -1;            // a variant chosen and replaced before painting; -1: none
  int shade = -1;                 // the variant painted, stored under shadeKey; -1: no choice
  const char* variant = nullptr;  // the variant layers' path, followed by the variant number
  int readyAfter = 150;           // frames from the start until the tool takes strokes
  const char* target = nullptr;   // the face part the strokes cover; null: the painted variant
  Vec2 size;                      // the rectangle swept around it
  int maxStrokes = 4;
  std::vector<const char*> shown = {}, hidden = {};  // layers once the tool is done
  Eyes eyes = Eyes::NotChecked;
};

struct AreaCase {
  const char* name;
  std::vector<std::string> plan;  // replaces the character's level plan; empty: its own
  std::vector<Play> plays;        // in order, on one scene
};

// Test listings and failures show the case by its name.
void PrintTo(const AreaCase& c, std::ostream* out) {
  *out << c.name;
}

const Play kFoam{.tool = "PaoMo",
                 .type = "FoamTool",
                 .target = "face/huzi/paomo",
                 .size = {4.6f, 2.4f},
                 .shown = {"face/huzi/paomo"},
                 .hidden = {"face/huzi/shenghucha"}};
const Play kRazor{.tool = "GuaDao",
                  .type = "RazorTool",
                  .target = "face/huzi/paomo",  // where the foam went
                  .size = {4.6f, 2.4f},
                  .hidden = {"face/huzi/paomo", "face/huzi/shenghucha"}};

const AreaCase kAreaCases[] = {
    {"Lipstick",
     {},
     {{.tool = "KouHong",
       .type = "LipstickTool",
       .icons = 5,
       .shadeKey = "juese_01_kouhong_",
       .firstShade = 0,
       .shade = 2,
       .variant = "face/mouth/kouhong/kouhong_",
       .readyAfter = 70,
       .size = {1.5f, 0.55f},
       .maxStrokes = 3,
       .shown = {"face/mouth/kouhongzhang/kouhongzhang_2"},
       .hidden = {"face/mouth/kouhong/kouhong_2", "face/mouth/zuiba"}}}},
    {"PowderPuff",
     {},
     {{.tool = "FenBing",
       .type = "PowderPuffTool",
       .readyAfter = 150,  // in, the puff's gesture, and the move to the face
       .target = "face/fenbing",
       .size = {6.2f, 6.8f},
       .shown = {"face/fenbing"},
       .eyes = Eyes::ClosedThenOpen}}},
    {"BlushBrush",
     {},
     {{.tool = "SaiHong",
       .type = "BlushTool",
       .icons = 4,
       .shadeKey = "juese_01_saihong_",
       .shade = 3,
       .variant = "face/saihong/saihong_",
       .size = {5.8f, 1.4f},
       .shown = {"face/saihong/saihong_3"},
       .hidden = {"face/saihong/saihong_0"},
       .eyes = Eyes::Unchanged}}},
    {"FoamThenRazor", {}, {kFoam, kRazor}},
    // After the foam the electric razor shaves the foam off, and the stubble with it.
    {"FoamThenElectricRazor",
     {"PaoMo,1", "DianDongGuaDao,1"},
     {kFoam,
      {.tool = "DianDongGuaDao",
       .type = "ElectricRazorTool",
       .readyAfter = 70,
       .target = "face/huzi/paomo",
       .size = {4.6f, 2.4f},
       .hidden = {"face/huzi/paomo", "face/huzi/shenghucha"}}}},
    {"ElectricRazor",
     {"DianDongGuaDao,1"},
     {{.tool = "DianDongGuaDao",
       .type = "ElectricRazorTool",
       .readyAfter = 70,
       .target = "face/huzi/shenghucha",
       .size = {4.6f, 2.0f},
       .hidden = {"face/huzi/shenghucha"},
       .eyes = Eyes::FollowTheTool}}},
};

class AreaPaintPlay : public AreaPaintToolsTest, public ::testing::WithParamInterface<AreaCase> {
 protected:
  bool EyesClosed() { return flow->Layers().closedLidRight->node()->activeSelf(); }
  bool LidsShown() { return flow->Layers().halfOpenLidRight->node()->activeSelf(); }
  Node* Eyeball() { return flow->Layers().eyeballRight->node(); }
  static std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  }

  void PlayToTheEnd(const Play& p) {
    SCOPED_TRACE(p.tool);
    bool closedBefore = EyesClosed();
    Node* tool = Start(p.tool);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(caption->text, "0/10");
    if (p.eyes == Eyes::ClosedThenOpen) {
      EXPECT_TRUE(Shown("face/eyes/right/biyan") || EyesClosed());
      EXPECT_FALSE(LidsShown());
    }
    if (p.icons >= 0) {
      EXPECT_TRUE(panel->node()->activeSelf());
      EXPECT_EQ(panel->content->childCount(), p.icons);  // one icon per variant
    }
    std::string variant = p.variant ? p.variant : "";
    if (p.firstShade >= 0) {
      panel->ShowTool(std::to_string(p.firstShade));
      Frames(5);
    }
    if (p.shade >= 0) {
      panel->ShowTool(std::to_string(p.shade));
      EXPECT_EQ(world->prefs().GetInt(p.shadeKey), p.shade);
      EXPECT_FALSE(Shown(variant + std::to_string(std::max(p.firstShade, 0))));
      EXPECT_TRUE(Shown(variant + std::to_string(p.shade)));
      // A later choice starts from an empty mask.
      EXPECT_FLOAT_EQ(tool->GetComponent<bb::PaintCanvas>()->GetPaintPercent(), 0);
    }
    Frames(p.readyAfter);
    auto* area = dynamic_cast<bb::AreaPaintTool*>(tool->GetComponent(p.type));
    ASSERT_NE(area, nullptr) << "no " << p.type;
    ASSERT_TRUE(area->ready());
    Shot(Lower(p.tool) + "_ready.png");
    Vec3 rest = bb::EyeFollow::Instance()->rightEyeOriPos;
    if (p.eyes == Eyes::FollowTheTool) {
      Vec3 eye = Eyeball()->localPosition();
      EXPECT_GT(std::abs(eye.x - rest.x) + std::abs(eye.y - rest.y), 0.01f)
          << "looking toward the tool";
    }

    std::string target = p.target ? p.target : variant + std::to_string(p.shade);
    heldCaptions.clear();
    int strokes = ScribbleUntilDone(p.tool, At(target), p.size);
    // The counter follows the coverage while the finger is still down.
    heldCaptions.erase("0/10");
    EXPECT_FALSE(heldCaptions.empty()) << "the counter did not move while rubbing";
    EXPECT_GT(strokes, 0);
    EXPECT_LE(strokes, p.maxStrokes);
    Shot(Lower(p.tool) + "_done.png");
    for (const char* layer : p.shown)
      EXPECT_TRUE(Shown(layer)) << layer;
    for (const char* layer : p.hidden)
      EXPECT_FALSE(Shown(layer)) << layer;
    if (p.eyes == Eyes::ClosedThenOpen) {
      EXPECT_FALSE(LidsShown()) << "the finished look rests with open eyes";
      EXPECT_FALSE(EyesClosed());
    }
    if (p.eyes == Eyes::Unchanged) {
      EXPECT_EQ(EyesClosed(), closedBefore);
    }
    if (p.eyes == Eyes::FollowTheTool) {
      EXPECT_NEAR(Eyeball()->localPosition().x, rest.x, 1e-4);
      EXPECT_NEAR(Eyeball()->localPosition().y, rest.y, 1e-4);
    }
    EXPECT_EQ(caption->text, "10/10");
    EXPECT_TRUE(tools->children().empty());
  }
};

TEST_P(AreaPaintPlay, PaintsItsPartUntilTheToolIsDone) {
  const AreaCase& c = GetParam();
  if (!c.plan.empty()) {
    flow->face().description().levels = c.plan;
    flow->face().description().Init();
  }
  for (const Play& p : c.plays) {
    PlayToTheEnd(p);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(AreaPaintTools, AreaPaintPlay, ::testing::ValuesIn(kAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- cases of their own ----------------------------------------------------------------------

TEST_F(AreaPaintToolsTest, CreamMaskIsSpreadThenPeeledOffByItsHandle) {
  Node* tool = Start("RuShuangMianMoTool");
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(Shown("face/mianmo"));
  Frames(150);
  ASSERT_TRUE(tool->GetComponent<bb::CreamMaskTool>()->ready());
  int index = flow->toolIndex();
  Vec3 face = At("face/mianmo");
  // The mask alone does not end the step: the strip does.
  for (int i = 0; i < 4; ++i) {
    Stroke(tool, face, {6.0f, 6.5f}, 5);
    Frames(90);
    if (!tool->GetComponent<bb::CreamMaskTool>()->ready()) break;
  }
  EXPECT_EQ(flow->toolIndex(), index);
  EXPECT_EQ(caption->text, "10/10");  // the mask is on; the peel that follows has its hand
  EXPECT_FALSE(Shown("face/mianmo"));
  EXPECT_FALSE(Shown("face/huzi/qianhucha"));
  bb::PeelOffStripTool* strip = nullptr;
  for (Node* t : tools->children())
    if (!strip) strip = t->GetComponentInChildren<bb::PeelOffStripTool>();
  ASSERT_NE(strip, nullptr);
  Frames(2);
  Shot("mianmo_strip.png");
  Node* handle = strip->node()->Find("KongZhi");
  ASSERT_NE(handle, nullptr);
  Vec3 origin = strip->node()->localPosition();
  // The hand that shows the gesture starts on the handle, on screen.
  ASSERT_TRUE(strip->hint);
  EXPECT_TRUE(strip->hint->activeInHierarchy());
  EXPECT_NEAR(strip->hint->position().x, handle->position().x, 1e-3);
  EXPECT_NEAR(strip->hint->position().y, handle->position().y, 1e-3);

  // A press on the strip's body away from the handle does not grab it.
  input->SimulatePress(Screen(strip->node()->position() + Vec3{0, 1, 0}));
  Frames(1);
  EXPECT_FALSE(strip->dragging());
  input->SimulateRelease();
  Frames(1);

  // Released short of the middle of the face, or pulled sideways off it, it slides back and
  // the hand shows the gesture again; while held the hand steps aside.
  Vec3 h = handle->position();
  for (Vec3 miss : {Vec3{0, 1.5f, 0}, Vec3{6, 0.5f, 0}, Vec3{0, -2, 0}}) {
    SCOPED_TRACE(::testing::Message()
                 << "released at handle + (" << miss.x << ", " << miss.y << ")");
    input->SimulatePress(Screen(h));
    Frames(1);
    EXPECT_TRUE(strip->dragging());
    input->SimulateMove(Screen(h + miss));
    Frames(2);
    EXPECT_FALSE(strip->hint->activeInHierarchy());
    input->SimulateRelease();
    Frames(30);
    EXPECT_NEAR(strip->node()->localPosition().x, origin.x, 1e-3);
    EXPECT_NEAR(strip->node()->localPosition().y, origin.y, 1e-3);
    EXPECT_EQ(flow->toolIndex(), index);
    EXPECT_TRUE(strip->hint->activeInHierarchy());
  }

  // Pulled up past the middle of the face - here to the top of the screen - it flies off and
  // ends the step.
  input->SimulatePress(Screen(h));
  Frames(1);
  for (int i = 1; i <= 20; ++i) {
    input->SimulateMove(Screen(h + Vec3{0, 0.6f * i, 0}));
    Frames(1);
  }
  input->SimulateRelease();
  Frames(45);
  EXPECT_EQ(flow->toolIndex(), index + 1);
  EXPECT_EQ(caption->text, "10/10");
}

// The lipstick paints within the bare lips: every opaque pixel of its layer lies on the bare
// lips, for every shade, so no colour shows above the lip line while painting.
TEST_F(AreaPaintToolsTest, TheLipstickPaintsWithinTheBareLips) {
  struct Picture {
    const eng::Image* image = nullptr;
    eng::Rect rect, local;  // texture pixels; bounds in world units around the node
    Vec3 at;
  };
  auto picture = [&](const std::string& path) {
    Picture p;
    Node* n = Part(path);
    auto* sr = n ? n->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!sr || !sr->sprite || !sr->sprite->texture) return p;
    p.image = &sr->sprite->texture->image();
    p.rect = sr->sprite->rect;
    p.local = sr->sprite->localBounds();
    p.at = n->position();
    return p;
  };
  auto alphaAt = [](const Picture& p, float x, float y) {
    int px = static_cast<int>((x - p.at.x - p.local.x) * 100);
    int py = static_cast<int>((p.local.yMax() - (y - p.at.y)) * 100);
    if (px < 0 || py < 0 || px >= p.rect.w || py >= p.rect.h) return 0;
    return static_cast<int>(
        p.image->At(static_cast<int>(p.rect.x) + px, static_cast<int>(p.rect.y) + py).a);
  };
  Picture lips = picture("face/mouth/zuiba");
  ASSERT_NE(lips.image, nullptr);
  for (int i = 0; i < 5; ++i) {
    Picture paint = picture("face/mouth/kouhong/kouhong_" + std::to_string(i));
    ASSERT_NE(paint.image, nullptr) << i;
    int opaque = 0, outside = 0;
    for (int py = 0; py < paint.rect.h; ++py)
      for (int px = 0; px < paint.rect.w; ++px) {
        if (paint.image
                ->At(static_cast<int>(paint.rect.x) + px, static_cast<int>(paint.rect.y) + py)
                .a < 128)
          continue;
        ++opaque;
        float x = paint.at.x + paint.local.x + (px + 0.5f) / 100;
        float y = paint.at.y + paint.local.yMax() - (py + 0.5f) / 100;
        outside += alphaAt(lips, x, y) < 128;
      }
    ASSERT_GT(opaque, 0) << i;
    EXPECT_LT(outside, opaque / 100) << "shade " << i << ": " << outside << " of " << opaque;
  }
}

TEST_F(AreaPaintToolsTest, ReleasesBelowTheThresholdKeepTheToolInPlay) {
  Node* tool = Start("KouHong");
  panel->ShowTool("0");
  Frames(70);
  auto* lipstick = tool->GetComponent<bb::LipstickTool>();
  ASSERT_TRUE(lipstick->ready());
  // A dab on one corner of the lips: far from enough.
  Vec3 lips = At("face/mouth/kouhong/kouhong_0");
  Stroke(tool, lips + Vec3{-0.5f, 0, 0}, {0.2f, 0.1f}, 1);
  Frames(10);
  EXPECT_TRUE(lipstick->ready());
  float p = tool->GetComponent<bb::PaintCanvas>()->GetPaintPercent();
  EXPECT_GT(p, 0);
  EXPECT_LT(p, 0.73f);
  // The counter shows the share of the way to the threshold, in tenths.
  EXPECT_EQ(caption->text, std::to_string(static_cast<int>(p / 0.73f * 10)) + "/10");
  EXPECT_TRUE(Shown("face/mouth/zuiba"));

  // The left half painted over: the outline goes around what is still missing, the right half.
  Stroke(tool, lips + Vec3{-0.55f, 0, 0}, {0.3f, 0.6f}, 5);
  Frames(2);
  ASSERT_TRUE(lipstick->ready());
  Node* missing = tools->Find("MissingPaint");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(bb::ToolBase::CurrentDotLineRect() != nullptr, true);
  auto* box = missing->GetComponent<eng::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  float left = missing->position().x - box->size().x / 2;
  EXPECT_GT(left, lips.x - 0.45f) << "the painted part is not in the outline " << left - lips.x;
  EXPECT_GT(missing->position().x, lips.x);
}

TEST_F(AreaPaintToolsTest, ToolsIgnoreThePointerWhileTheSettingsScreenIsOpen) {
  Node* tool = Start("KouHong");
  panel->ShowTool("1");
  Frames(70);
  ASSERT_TRUE(tool->GetComponent<bb::LipstickTool>()->ready());
  Vec3 rest = tool->position();
  scene->events->SetGate(true);  // the settings screen is open
  Stroke(tool, At("face/mouth/kouhong/kouhong_1"), {1.5f, 0.55f}, 4);
  scene->events->SetGate(false);
  EXPECT_NEAR(tool->position().x, rest.x, 1e-4);
  EXPECT_NEAR(tool->position().y, rest.y, 1e-4);
  EXPECT_FLOAT_EQ(tool->GetComponent<bb::PaintCanvas>()->GetPaintPercent(), 0);
}

// The story tab on: the story's screens cover the face, and a stroke there is the story's.
TEST_F(AreaPaintToolsTest, ToolsIgnoreThePointerWhileAnotherModeIsOnScreen) {
  Node* tool = Start("KouHong");
  panel->ShowTool("1");
  Frames(70);
  ASSERT_TRUE(tool->GetComponent<bb::LipstickTool>()->ready());
  Vec3 rest = tool->position();
  auto* tab = world->CreateNode("TabMakeup")->AddComponent<eng::Toggle>();
  scene->flow->makeupTab = eng::Ref<eng::Toggle>(tab);
  tab->isOn = false;
  Stroke(tool, At("face/mouth/kouhong/kouhong_1"), {1.5f, 0.55f}, 4);
  EXPECT_NEAR(tool->position().x, rest.x, 1e-4);
  EXPECT_NEAR(tool->position().y, rest.y, 1e-4);
  EXPECT_FLOAT_EQ(tool->GetComponent<bb::PaintCanvas>()->GetPaintPercent(), 0);
  tab->isOn = true;  // back in the makeup mode, the same stroke paints
  Stroke(tool, At("face/mouth/kouhong/kouhong_1"), {1.5f, 0.55f}, 4);
  EXPECT_GT(tool->GetComponent<bb::PaintCanvas>()->GetPaintPercent(), 0);
}

TEST_F(AreaPaintToolsTest, AToolWithoutCanvasMovesButNeverWins) {
  Node* tool = Start("KouHong");
  world->Destroy(tool->GetComponent<bb::PaintCanvas>());
  Frames(1);
  panel->ShowTool("0");
  Frames(70);
  ASSERT_TRUE(tool->GetComponent<bb::LipstickTool>()->ready());
  Vec3 rest = tool->position();
  Stroke(tool, At("face/mouth/kouhong/kouhong_0"), {1.5f, 0.55f}, 4);
  Frames(90);
  EXPECT_GT(std::abs(tool->position().x - rest.x), 1);
  EXPECT_TRUE(tool->GetComponent<bb::LipstickTool>()->ready());
  EXPECT_EQ(caption->text, "0/10");
}

}  // namespace
