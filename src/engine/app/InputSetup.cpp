#include "engine/app/InputSetup.h"

#include <SDL.h>

#include <algorithm>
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
#include "engine/ui/Selectable.h"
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

// The window rectangle ([x, y, w, h], y down) of every graphic that takes hits at n or below it,
// up to nested widgets (their own targets); false when there is none. Inactive nodes count too:
// a template's size is what its copies get.
bool HitBounds(const Node& n, float screenH, bool top, Rect& out, bool& any) {
  if (!top && n.GetComponent<Selectable>()) return any;
  if (auto* g = n.GetComponent<Graphic>(); g && g->raycastTarget)
    if (auto* rt = RectTransform::Of(&n)) {
      Rect w = rt->worldRect();
      Rect r{w.x, screenH - w.yMax(), w.w, w.h};
      if (!any) {
        out = r;
      } else {
        float x0 = std::min(out.x, r.x), y0 = std::min(out.y, r.y);
        float x1 = std::max(out.xMax(), r.xMax()), y1 = std::max(out.yMax(), r.yMax());
        out = {x0, y0, x1 - x0, y1 - y0};
      }
      any = true;
    }
  for (Node* child : n.children())
    HitBounds(*child, screenH, false, out, any);
  return any;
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
      j["fontSize"] = t->fontSize;
      // A text that wraps: where its lines break, as the player reads them.
      if (auto lines = t->Lines(); lines.size() > 1) j["lines"] = lines;
      j["color"] = ColorJson(t->color);
    } else if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
      j["alpha"] = Round2(g->alpha);
    } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
      j["value"] = Round2(s->value);
    }
  }
  // What a finger can hit to use a widget: its graphics that take hits, together.
  if (n.GetComponent<Selectable>()) {
    Rect hit;
    bool any = false;
    if (HitBounds(n, screenH, true, hit, any))
      j["hitArea"] = Json::array({Round2(hit.x), Round2(hit.y), Round2(hit.w), Round2(hit.h)});
  }
}

}  // namespace

// The flag is shared by the whole process, so several apps still register the describer once.
void InputSetup::AddDumpKeys() {
  static bool added = false;
  if (added) return;
  added = true;
  SceneDump::AddDescriber(DescribeUI);
}

Input* InputSetup::Install(App& app) {
  World& world = app.world();
  // Without this return a second call would add the systems and the event handler again, and Input
  // would receive each SDL event twice.
  if (Input* existing = world.system<Input>()) return existing;
  // Input comes first because the event system takes a reference to it, and systems are called in
  // the order they were added.
  Input* input = app.AddSystem<Input>(world);
  app.AddSystem<EventSystem>(world, *input);
  input->UseDeviceSensors(!app.options().headless);
  App* a = &app;
  input->windowToScreen = [a](Vec2 p) { return a->WindowToScreen(p); };
  app.eventHandlers.push_back([input](const SDL_Event& e) { input->HandleEvent(e); });
  Canvas::Install(app.renderer());
  AddDumpKeys();
  // The loader is shared by the process, so it captures nothing and works on the app it is given,
  // which hides the outer parameter of the same name.
  App::inputScriptLoader() = [](App& app, const std::string& file) {
    InputScript script;
    std::string error;
    if (!InputScript::Load(file, script, error)) {
      LogError(error);
      return false;
    }
    // For an app that is already set up this only fetches its Input.
    Input* in = Install(app);
    InputScriptPlayer::Hooks hooks;
    App* ap = &app;
    hooks.screenshot = [ap](const std::string& f) { return ap->WriteScreenshot(f); };
    hooks.dump = [ap](const std::string& f) { return ap->WriteSceneDump(f); };
    // std::function needs a copyable callable, so the player is held by a shared_ptr; the frame
    // hook's copy keeps it alive after the loader returns.
    auto player = std::make_shared<InputScriptPlayer>(app.world(), *in, std::move(script), hooks);
    // Copied into the hook below, where Advance is evaluated first so that the script moves on in
    // both modes.
    bool headless = app.options().headless;
    // Headless runs end with the script; a window stays open for the person watching.
    app.frameHooks.push_back(
        [player, headless](int64_t) { return player->Advance() || !headless; });
    return true;
  };
  return input;
}

}  // namespace eng
