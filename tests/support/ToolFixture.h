// The makeup scene the tool tests and the tool benchmark play tools in: a data folder of its own
// with fresh records, a renderer (540 x 960), input and the event system that turns it into the
// tools' pointer frames, a main camera of orthographic size 10, the level flow with its
// level base, tool parent and bottom bar, and the eyes that follow a tool. ToolSceneOptions
// choose what the users differ in. It needs no test framework, so the benchmarks build it too.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Json.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameRoot.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/flow/LevelFlow.h"
#include "game/makeup/screens/TitleUI.h"
#include "game/makeup/screens/ToolSelectPanel.h"
#include "game/makeup/tools/EyeFollow.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/services/SceneLoader.h"
#include "support/TempDir.h"

namespace bbtest {

// The eye layers of the fixture character, each a Right and Left pair, in the order of the
// eye-state table.
inline const char* const kEyePairs[] = {"biyan",           "yanpi",          "shuangyanpi",
                                        "banzhengyanxian", "zhengdayanxian", "biyanying",
                                        "banzhengyanying", "zhengdayanying", "shangbanzhengjm",
                                        "shangzhengdajm",  "xiajm"};

struct ToolSceneOptions {
  // Empty: the fixture character "c0", whose face parts are plain sprite nodes named after the
  // description's paths (eyeballs at (+-1, 1), the eye layers of kEyePairs). Otherwise a
  // character of the baked content, such as "juese_01".
  std::string character;
  bool graphics = false;  // an offscreen GL context, so the renderer and the paint canvases draw
  bool physics = false;   // colliders and their contacts
  bool screens = false;   // the tool select panel (one icon per variant) and the step caption
  // The screen drawn every frame, as a window shows it. Otherwise frames draw only what feeds
  // the game (paint canvases, cameras with their own targets) and a screenshot draws the screen,
  // as headless runs of the game do: the software rasteriser would spend nearly all of a tool
  // test's time on screens nobody looks at.
  bool screenEveryFrame = false;
};

class ToolScene {
 public:
  explicit ToolScene(const ToolSceneOptions& options = {}) {
    if (options.graphics && !eng::Graphics::EnsureHeadless()) {
      missing = "no offscreen GL context";
      return;
    }
    world.MakeCurrent();
    std::string character = options.character.empty() ? "c0" : options.character;
    if (options.character.empty()) {
      world.resources().AddRoot(assets.path());
      WriteCharacter();
    } else if (!world.resources().Exists("CharacterPrefab/" + character)) {
      missing = "the baked content is missing";
      return;
    }
    world.prefs().Open(data.path());
    bb::GameRoot::ResetRecords();
    bb::GameRoot::settings().dataDir = data.path();
    bb::GameRoot::charConfig().levels = {character};

    renderer = std::make_unique<eng::Renderer>(world, 540, 960);
    renderer->SetScreenOnDemand(!options.screenEveryFrame);
    screenEveryFrame_ = options.screenEveryFrame;
    // Pictures share atlas pages as in the game.
    world.resources().SetAtlasGroups(bb::SceneLoader::AtlasGroupOf);
    input = std::make_unique<eng::Input>(world);
    events = std::make_unique<eng::EventSystem>(world, *input);
    if (options.physics) physics = std::make_unique<eng::Physics>(world);
    eng::Node* camNode = world.CreateNode("Main Camera");
    camNode->SetLocalPosition({0, 0, -10});
    camera = camNode->AddComponent<eng::Camera>();
    camera->orthographicSize = 10;
    camera->isMain = true;

    base = world.CreateNode("LevelBase");
    tools = world.CreateNode("ToolParent");
    bottomBar = world.CreateNode("BottomBar");
    bottomBar->AddComponent<eng::RectTransform>()->SetAnchoredPosition({0, -480});
    flow = world.CreateNode("LevelFlow")->AddComponent<bb::LevelFlow>();
    flow->curLevelBase = eng::Ref<eng::Node>(base);
    flow->toolParent = eng::Ref<eng::Node>(tools);
    flow->bottomBar = eng::Ref<eng::Node>(bottomBar);
    if (options.screens) BuildScreens();
    eyes = world.CreateNode("EyeFollow")->AddComponent<bb::EyeFollow>();
    flow->InitController();
    flow->LoadCharacterFromIndex(0);
    // Whatever the plan starts first goes at the end of the next frame: each user starts its own
    // tool. The world is not stepped here; the fixed-step clock starts with the user's frames.
    for (eng::Node* t : tools->children())
      world.Destroy(t);
  }
  ~ToolScene() { bb::GameRoot::ResetRecords(); }
  ToolScene(const ToolScene&) = delete;
  ToolScene& operator=(const ToolScene&) = delete;

  // Frames as the headless game runs them: each one's drawing is handed to the driver at its
  // end, so a read-back pays for the current frame only. A screen drawn every frame is also
  // waited for, as a window's present waits: the software rasteriser otherwise draws a frame
  // while later ones run, and a timed frame would leave its drawing to whichever frame waits.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(1.0 / 60);
      eng::Graphics::FinishHeadlessFrame();
      if (screenEveryFrame_) eng::Graphics::WaitForDrawing();
    }
  }
  eng::Node* Part(const std::string& path) { return flow->Character()->Find(path); }
  eng::Vec2 Screen(eng::Vec3 at) const { return camera->WorldToScreen(at); }

  // The running tool of that name under the tool parent, or null.
  eng::Node* Tool(const std::string& name) const {
    for (eng::Node* t : tools->children())
      if (t->name() == name && !t->IsDestroying()) return t;
    return nullptr;
  }
  // Starts the named tool the way the flow does, as the step of the plan it belongs to.
  eng::Node* Start(const std::string& name) {
    auto& desc = flow->face().description();
    for (int level = 0; level < desc.GetLevelCount(); ++level) {
      auto list = desc.GetLevelTools(level);
      for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i] == name) flow->SetStep(level, i);
    }
    flow->StartGame();
    return Tool(name);
  }

  std::string missing;  // what the scene could not be built without; empty once built
  TempDir data, assets;
  eng::World world;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Input> input;
  std::unique_ptr<eng::EventSystem> events;
  std::unique_ptr<eng::Physics> physics;
  eng::Camera* camera = nullptr;
  eng::Node* base = nullptr;
  eng::Node* tools = nullptr;
  eng::Node* bottomBar = nullptr;
  bb::LevelFlow* flow = nullptr;
  bb::EyeFollow* eyes = nullptr;
  bb::ToolSelectPanel* panel = nullptr;  // with the screens only
  eng::Text* caption = nullptr;          // the title's step caption, with the screens only

 private:
  bool screenEveryFrame_ = false;

  void BuildScreens() {
    eng::Node* panelNode = world.CreateNode("ToolSelectPanel");
    panel = panelNode->AddComponent<bb::ToolSelectPanel>();
    // One icon per variant is copied from the template into the content row.
    eng::Node* icon = world.CreateNode("Icon", panelNode);
    world.CreateNode("RawImage", icon);
    icon->SetActive(false);
    panel->iconTemplate = eng::Ref<eng::Node>(icon);
    panel->content = eng::Ref<eng::Node>(world.CreateNode("Content", panelNode));
    flow->toolSelectPanel = eng::Ref<bb::ToolSelectPanel>(panel);
    auto* title = world.CreateNode("TitleUI")->AddComponent<bb::TitleUI>();
    caption = world.CreateNode("Caption")->AddComponent<eng::Text>();
    title->curTitleTxt = eng::Ref<eng::Text>(caption);
    flow->titleUI = eng::Ref<bb::TitleUI>(title);
  }

  static eng::Json Layer(const std::string& name, eng::Vec3 pos = {}) {
    return eng::Json{{"name", name},
                     {"transform", {{"position", {pos.x, pos.y, pos.z}}}},
                     {"components", eng::Json::array({eng::Json{{"type", "SpriteRenderer"}}})}};
  }
  void WriteCharacter() {
    eng::Json children = eng::Json::array();
    eng::Json desc{{"yanQiuRight", "yanQiuRight"}, {"yanQiuLeft", "yanQiuLeft"}};
    children.push_back(Layer("yanQiuRight", {1, 1, 0}));
    children.push_back(Layer("yanQiuLeft", {-1, 1, 0}));
    // Lids and crease are plain fields; liner, shadow and lashes variant arrays of records.
    const char* group[] = {"",        "",        "",          "yanxian",   "yanxian",  "yanying",
                           "yanying", "yanying", "jiajiemao", "jiajiemao", "jiajiemao"};
    const char* descName[] = {
        "biyan",     "yanpi",           "shuangyanpi",    "banzhengyanxian", "zhengdayanxian",
        "biyanying", "banzhengyanying", "zhengdayanying", "shangbanzheng",   "shangzheng",
        "xia"};
    for (int i = 0; i < 11; ++i)
      for (const char* side : {"Right", "Left"}) {
        std::string node = std::string(kEyePairs[i]) + side;
        children.push_back(Layer(node));
        std::string key = std::string(descName[i]) + side;
        if (*group[i])
          desc[group[i]][key] = eng::Json::array({node});
        else
          desc[key] = node;
      }
    assets.Write("CharacterPrefab/c0.json",
                 eng::Json{{"name", "c0"}, {"children", children}}.dump());
    assets.Write("CharacterDesc/c0.json", desc.dump());
  }
};

}  // namespace bbtest
