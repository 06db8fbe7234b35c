#include "engine/app/InputSetup.h"

#include <SDL.h>

#include <cmath>
#include <memory>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/harness/InputScript.h"
#include "engine/harness/SceneDump.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Rounded in double so the dump shows 0.48, not the float's 0.4799999...
double Round2(float v) {
  return std::round(static_cast<double>(v) * 100) / 100;
}

Json ColorJson(const Color& c) {
  return Json::array({Round2(c.r), Round2(c.g), Round2(c.b), Round2(c.a)});
}

void DescribeUI(const Node& n, Json& j) {
  auto* rt = RectTransform::Of(&n);
  if (!rt) return;
  float screenH = 960;
  if (auto* r = n.world().system<Renderer>()) screenH = static_cast<float>(r->screenHeight());
  Rect w = rt->worldRect();
  // Window pixels, y down, like the rest of the dump and the scripts.
  j["rect"] = Json::array({Round2(w.x), Round2(screenH - w.yMax()), Round2(w.w), Round2(w.h)});
  for (auto& c : n.components()) {
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && !g->enabled()) j["hidden"] = true;
    if (auto* img = dynamic_cast<const UIImage*>(c.get())) {
      if (img->sprite) j["sprite"] = img->sprite->name;
      j["color"] = ColorJson(img->color);
      if (img->type == ImageType::Filled) j["fillAmount"] = Round2(img->fillAmount);
    } else if (auto* raw = dynamic_cast<const RawImage*>(c.get())) {
      if (raw->texture) j["texture"] = raw->texture->name();
      j["color"] = ColorJson(raw->color);
    } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
      j["text"] = t->text;
      j["color"] = ColorJson(t->color);
    } else if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
      j["alpha"] = Round2(g->alpha);
    } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
      j["value"] = Round2(s->value);
    }
  }
}

}  // namespace

void InputSetup::AddDumpKeys() {
  static bool added = false;
  if (added) return;
  added = true;
  SceneDump::AddDescriber(DescribeUI);
}

Input* InputSetup::Install(App& app) {
  World& world = app.world();
  if (Input* existing = world.system<Input>()) return existing;
  Input* input = app.AddSystem<Input>(world);
  app.AddSystem<EventSystem>(world, *input);
  input->UseDeviceSensors(!app.options().headless);
  App* a = &app;
  input->windowToScreen = [a](Vec2 p) { return a->WindowToScreen(p); };
  app.eventHandlers.push_back([input](const SDL_Event& e) { input->HandleEvent(e); });
  Canvas::Install(app.renderer());
  AddDumpKeys();
  App::inputScriptLoader() = [](App& app, const std::string& file) {
    InputScript script;
    std::string error;
    if (!InputScript::Load(file, script, error)) {
      LogError(error);
      return false;
    }
    Input* in = Install(app);
    InputScriptPlayer::Hooks hooks;
    App* ap = &app;
    hooks.screenshot = [ap](const std::string& f) { return ap->WriteScreenshot(f); };
    hooks.dump = [ap](const std::string& f) { return ap->WriteSceneDump(f); };
    auto player = std::make_shared<InputScriptPlayer>(app.world(), *in, std::move(script), hooks);
    bool headless = app.options().headless;
    // Headless runs end with the script; a window stays open for the person watching.
    app.frameHooks.push_back(
        [player, headless](int64_t) { return player->Advance() || !headless; });
    return true;
  };
  return input;
}

}  // namespace eng
