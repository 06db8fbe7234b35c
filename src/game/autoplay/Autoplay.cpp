#include "game/autoplay/Autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace bb {

namespace {

// What the autoplay looks at: the screens and buttons of the main scene by path.
constexpr const char* kConsentAgree = "UICanvas/Consent/Panel/AgreeBtn";
constexpr const char* kUpdateCancel = "UICanvas/UpdateUI/Panel/CancelBtn";
constexpr const char* kSettingsClose = "UICanvas/Settings/Panel/CloseBtn";
constexpr const char* kHomeStart = "UICanvas/HomePage/StartBtn";
constexpr const char* kFinish = "UICanvas/FinishUI";
constexpr const char* kFinishNext = "UICanvas/FinishUI/Panel/NextBtn";
constexpr const char* kUnlock = "UICanvas/UnlockUI";
constexpr const char* kUnlockNext = "UICanvas/UnlockUI/Panel/NextBtn";
constexpr const char* kUnlockBar = "UICanvas/UnlockUI/Bar";
constexpr const char* kNextTool = "UICanvas/NextToolBtn";
constexpr const char* kNextLevel = "UICanvas/NextLevelBtn";
constexpr const char* kToolIcons = "UICanvas/ToolSelectPanel/Content";
constexpr const char* kDressingIcons = "UICanvas/DressingSelectPanel/Content";
constexpr const char* kTitleBar = "UICanvas/TitleBar";
constexpr const char* kLevelText = "UICanvas/LevelText";
constexpr const char* kInterstitialClose = "AdOverlay/Interstitial/CloseBtn";
constexpr const char* kRewardWatch = "AdOverlay/RewardVideo/WatchBtn";
constexpr const char* kLevelBase = "LevelBase";
constexpr const char* kToolParent = "ToolParent";

// Tiny parts are swept over at least this much (screen points), so that a stroke moves the tool
// far enough to count (pulls, rubs) and covers a brush's width around the part.
constexpr float kMinSweep = 70.0f;

// The face parts a player works on with each tool, by node name under the character; the first
// shown ones are swept. A tool that shows its own dotted outline is swept inside that instead.
const std::map<std::string, std::vector<std::string>>& ToolParts() {
  static const std::map<std::string, std::vector<std::string>> parts = {
      {"NieZi", {"bimaoRight", "bimaoLeft", "bimaozz"}},
      {"PaoMo", {"shenghucha"}},
      {"GuaDao", {"shenghucha", "paomo"}},
      {"DianDongGuaDao", {"shenghucha"}},
      {"FenCiZhen", {"doudou_0", "doudou_1", "doudou_2", "doudou_3"}},
      {"RuShuangMianMoTool", {"mianmo", "lian"}},
      {"ZheXia", {"zhexia", "yanquan"}},
      {"ZheXiaBlender", {"zhexia", "yanquan"}},
      {"XiuZhengLianXing", {"weipanglian", "lian"}},
      {"XiuMei", {"xiumeiRight", "xiumeiLeft"}},
      {"HuaMei", {"meimaoRight", "meimaoLeft"}},
      {"ShuangYanPi", {"shuangyanpiRight", "shuangyanpiLeft"}},
      {"JiaJieMao", {"yanjianRight", "yanjianLeft"}},
      {"MeiTong", {"yanQiuRight", "yanQiuLeft"}},
      {"YanYing", {"yanjianRight", "yanjianLeft"}},
      {"YanXian", {"yanjianRight", "yanjianLeft"}},
      {"FenBing", {"lian"}},
      {"BiZiGaoGuang", {"bizigaoguang", "bimaozz"}},
      {"SaiHong", {"saihong", "lian"}},
      {"KouHong", {"kouhong", "zuiba"}},
  };
  return parts;
}

// Tools that grip a spot on contact and must then be pulled, away from it and held there: each
// spot is one stroke of its own.
bool PullsSpots(const std::string& tool) {
  return tool == "NieZi" || tool == "ShuangYanPi";
}
// How far a pull goes (screen points, about two units of the zoomed view) and how long it holds.
constexpr float kPullDistance = 100.0f;
constexpr int kPullHoldFrames = 100;

eng::Node* FindBelow(eng::Node* root, const std::string& name) {
  if (!root) return nullptr;
  for (eng::Node* c : root->children()) {
    if (c->name() == name && c->activeInHierarchy()) return c;
    if (eng::Node* deeper = FindBelow(c, name)) return deeper;
  }
  return nullptr;
}

// Tools that put a layer on when their tip touches it: the layer waits, shown but not drawn yet,
// under a group named after the tool, and its picture's place is where the tip must go.
bool AttachesLayers(const std::string& tool) {
  return tool == "JiaJieMao";
}

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "CharacterIcon/juese_01/xianglian2" -> "xianglian".
std::string PartOfIcon(const std::string& texture) {
  std::string name = texture.substr(texture.find_last_of('/') + 1);
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
    name.pop_back();
  return name;
}

eng::Rect Grow(eng::Rect r, float minSize) {
  eng::Vec2 c = r.Center();
  float w = std::max(r.w, minSize), h = std::max(r.h, minSize);
  return {c.x - w / 2, c.y - h / 2, w, h};
}

bool Near(const eng::Rect& a, const eng::Rect& b) {
  return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f && std::abs(a.w - b.w) < 0.5f &&
         std::abs(a.h - b.h) < 0.5f;
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

void Say(const std::string& line) {
  eng::LogLine(eng::LogLevel::Info, "autoplay: " + line);
}

}  // namespace

Autoplay::Autoplay(eng::World& world, eng::Input& input, int levels, uint32_t seed)
    : world_(world), input_(input), pointer_(input), random_(seed), levelsWanted_(levels) {}

bool Autoplay::Advance() {
  if (finished_) return false;
  ++frame_;
  // Nodes out of sight for a while are forgotten, so long runs keep a small table.
  if (frame_ % 600 == 0)
    std::erase_if(still_,
                  [this](const auto& entry) { return entry.second.lastFrame < frame_ - 2; });
  Observe();
  if (finished_) return false;
  if (pointer_.idle()) Decide();
  if (!pointer_.Advance()) pointer_.Wait(1), pointer_.Advance();
  return true;
}

void Autoplay::OnRunEnded() {
  if (finished_) return;
  Fail("the run ended before the autoplay had played its levels (" + std::to_string(levelsPlayed_) +
       " played), while waiting for " + waitingFor_);
}

void Autoplay::StepDone(const std::string& what) {
  double now = world_.time();
  Say(what + " (" + Seconds(now - lastStepTime_) + ")");
  lastStepTime_ = now;
}

void Autoplay::Fail(const std::string& why) {
  eng::LogError("autoplay: ", why);
  exitCode_ = kStuckExitCode;
  finished_ = true;
  pointer_.Clear();
}

void Autoplay::Finish() {
  Say("played " + std::to_string(levelsPlayed_) + " level(s) in " + Seconds(world_.time()));
  finished_ = true;
  pointer_.Clear();
}

// ---- reading the scene --------------------------------------------------------------------------

eng::Node* Autoplay::Shown(const std::string& path) const {
  eng::Node* n = world_.Find(path);
  return n && n->activeInHierarchy() ? n : nullptr;
}

std::optional<eng::Rect> Autoplay::RectOf(const eng::Node* node) const {
  return node ? eng::NodeScreenRect(world_, *node) : std::nullopt;
}

std::optional<eng::Rect> Autoplay::PictureOf(const eng::Node* node) const {
  if (!node) return std::nullopt;
  if (auto r = RectOf(node)) return r;
  // A tool drawn by its children (a body, a ring): the box around what they draw.
  std::optional<eng::Rect> box;
  for (eng::Node* c : node->children()) {
    if (!c->activeInHierarchy()) continue;
    auto r = PictureOf(c);
    if (!r) continue;
    if (!box) {
      box = r;
      continue;
    }
    float x0 = std::min(box->x, r->x), y0 = std::min(box->y, r->y);
    float x1 = std::max(box->xMax(), r->xMax()), y1 = std::max(box->yMax(), r->yMax());
    box = eng::Rect{x0, y0, x1 - x0, y1 - y0};
  }
  return box;
}

bool Autoplay::Settled(const eng::Node* node, int frames) {
  auto r = PictureOf(node);
  if (!r) return false;
  Still& s = still_[node];
  if (s.lastFrame != frame_ - 1 || !Near(s.rect, *r)) s.frames = 0;
  if (s.lastFrame != frame_) ++s.frames;
  s.rect = *r;
  s.lastFrame = frame_;
  return s.frames > frames;
}

bool Autoplay::OverUI(eng::Vec2 screen) const {
  const eng::EventSystem* events = world_.system<eng::EventSystem>();
  return events && !events->RaycastAllUI(screen).empty();
}

bool Autoplay::Tappable(eng::Node* button, int settleFrames) {
  if (!button || !Settled(button, settleFrames)) return false;
  const eng::EventSystem* events = world_.system<eng::EventSystem>();
  if (!events) return false;
  auto hits = events->RaycastAllUI(RectOf(button)->Center());
  return !hits.empty() && hits.front()->node()->IsChildOf(button);
}

Autoplay::Tap Autoplay::TapWhenReady(const std::string& path, const std::string& step,
                                     int settleFrames) {
  eng::Node* button = Shown(path);
  if (!button) return Tap::Absent;
  waitingFor_ = step;
  if (!Tappable(button, settleFrames)) {
    pointer_.Wait(1);
    return Tap::Waiting;
  }
  pointer_.Tap(RectOf(button)->Center());
  pointer_.Wait(6);
  StepDone(step);
  return Tap::Tapped;
}

std::string Autoplay::CharacterName() const {
  eng::Node* base = Shown(kLevelBase);
  if (!base) return "";
  for (eng::Node* c : base->children())
    if (c->activeInHierarchy() && c->name() != "DotLineRect") return c->name();
  return "";
}

// The level's steps as the title bar shows them: one progress item per tool, in order, with a
// check mark once done.
std::vector<Autoplay::TitleStep> Autoplay::ReadTitle() const {
  std::vector<TitleStep> out;
  eng::Node* bar = Shown(kTitleBar);
  if (!bar) return out;
  for (eng::Node* item : bar->children()) {
    if (!item->activeInHierarchy() || !item->FindChild("SmallIcon")) continue;
    eng::Node* mark = item->FindChild("FinishIcon");
    out.push_back({item->name(), mark && mark->activeInHierarchy()});
  }
  return out;
}

std::string Autoplay::CurrentTool() const {
  for (const TitleStep& s : steps_)
    if (!s.finished) return s.tool;
  return "";
}

// ---- observing ----------------------------------------------------------------------------------

void Autoplay::Observe() {
  if (world_.time() - lastStepTime_ > kStepTimeout) {
    Fail("no step ended within " + Seconds(kStepTimeout) + " of game time while waiting for " +
         waitingFor_);
    return;
  }
  std::string character = CharacterName();
  if (!character.empty() && character != character_) {
    if (firstCharacter_.empty()) firstCharacter_ = character;
    character_ = character;
    steps_.clear();
    // The whole roster is played once the character the run began with comes round again.
    if (levelsWanted_ == 0 && passedUnlock_ && character == firstCharacter_) {
      Finish();
      return;
    }
  }
  ObserveSteps();
  if (levelsWanted_ > 0 && levelsPlayed_ >= levelsWanted_ && pointer_.idle()) {
    quietFrames_ = Shown(kFinish) || Shown(kUnlock) ? 0 : quietFrames_ + 1;
    if (quietFrames_ > 60) Finish();
  }
}

void Autoplay::ObserveSteps() {
  eng::Node* text = Shown(kLevelText);
  auto* label = text ? text->GetComponent<eng::Text>() : nullptr;
  std::string level = label ? label->text : "";
  std::vector<TitleStep> now = ReadTitle();
  bool sameLevel = level == levelText_ && now.size() == steps_.size();
  for (size_t i = 0; sameLevel && i < now.size(); ++i)
    sameLevel = now[i].tool == steps_[i].tool;
  if (!sameLevel) {
    levelText_ = level;
    steps_.assign(now.size(), TitleStep{});
    for (size_t i = 0; i < now.size(); ++i)
      steps_[i].tool = now[i].tool;
    toolSeen_.clear();
  }
  if (eng::Node* parent = Shown(kToolParent))
    for (eng::Node* c : parent->children())
      if (c->activeInHierarchy()) toolSeen_[c->name()] = true;
  for (size_t i = 0; i < now.size(); ++i) {
    if (!now[i].finished || steps_[i].finished) continue;
    steps_[i].finished = true;
    std::string what = character_ + " " + (level.empty() ? "level ?" : level) + " step " +
                       std::to_string(i + 1) + "/" + std::to_string(now.size()) + " " + now[i].tool;
    StepDone(what +
             (toolSeen_.count(now[i].tool) ? " done" : " skipped by the game (no tool came in)"));
    attempt_ = 0;
  }
}

// ---- deciding -----------------------------------------------------------------------------------

void Autoplay::Decide() {
  // Whatever covers the game comes first: ads, then dialogs, then the screens that lead on.
  if (TapIfShown(kRewardWatch, "reward video watched")) return;
  if (TapIfShown(kInterstitialClose, "interstitial closed")) return;
  if (TapIfShown(kConsentAgree, "consent agreed")) return;
  if (TapIfShown(kUpdateCancel, "update prompt closed")) return;
  if (TapIfShown(kSettingsClose, "settings closed")) return;
  if (Shown(kUnlock)) {
    // The bar under the picture slides in after the panel.
    if (eng::Node* bar = Shown(kUnlockBar); bar && !Settled(bar, 20)) {
      waitingFor_ = character_ + " unlock screen";
      pointer_.Wait(1);
      return;
    }
    if (TapWhenReady(kUnlockNext, character_ + " unlock screen passed", 20) == Tap::Tapped)
      passedUnlock_ = true;
    return;
  }
  // Once its levels are played the run only waits for the screens to go.
  if (levelsWanted_ > 0 && levelsPlayed_ >= levelsWanted_) {
    waitingFor_ = "the finish screen to close";
    pointer_.Wait(1);
    return;
  }
  if (Shown(kFinish)) {
    // The likes and the progress count up for a second after the screen has slid in.
    std::string step = character_ + " " + levelText_ + " finish screen passed";
    if (TapWhenReady(kFinishNext, step, 75) == Tap::Tapped) ++levelsPlayed_;
    return;
  }
  if (TapIfShown(kHomeStart, "home screen: Start")) return;
  // A panel of variants is answered first: the dressing step shows its next button at once.
  if (PickVariant(kToolIcons, "variant")) return;
  if (PickVariant(kDressingIcons, "dressing variant")) return;
  if (TapIfShown(kNextLevel, character_ + " " + levelText_ + " Next level")) return;
  if (TapIfShown(kNextTool, character_ + " " + levelText_ + " Next")) return;
  if (PeelStrip()) return;
  if (PlayTool()) return;
  pointer_.Wait(1);
}

bool Autoplay::PickVariant(const std::string& contentPath, const std::string& step) {
  eng::Node* content = Shown(contentPath);
  if (!content) return false;
  std::vector<eng::Node*> icons;
  for (eng::Node* icon : content->children())
    if (eng::Node* image = icon->FindChild("RawImage"); image && image->activeInHierarchy())
      icons.push_back(image);
  if (icons.empty()) return false;
  // One choice per set of icons: the panel stays open while the tool works, to change the shade.
  // The dressing level has no title bar: its icons' pictures name the part they dress.
  std::string part = CurrentTool();
  if (part.empty())
    if (auto* raw = icons.front()->GetComponent<eng::RawImage>(); raw && raw->texture)
      part = PartOfIcon(raw->texture->name());
  std::string key = character_ + "/" + levelText_ + "/" + part + "/" + contentPath;
  for (eng::Node* icon : icons)
    if (auto* raw = icon->GetComponent<eng::RawImage>(); raw && raw->texture)
      key += "/" + raw->texture->name();
  if (picked_.count(key)) return false;
  waitingFor_ = "the " + step + " icons of " + part;
  // Every icon must have come to rest before the seed picks one of them.
  bool ready = true;
  for (eng::Node* icon : icons)
    ready = Tappable(icon, 15) && ready;
  if (!ready) {
    pointer_.Wait(1);
    return true;
  }
  size_t pick = std::uniform_int_distribution<size_t>(0, icons.size() - 1)(random_);
  eng::Node* lock = icons[pick]->parent()->FindChild("LockIcon");
  picked_.insert(key);
  pointer_.Tap(RectOf(icons[pick])->Center());
  pointer_.Wait(10);
  StepDone(character_ + " " + levelText_ + " " + part + " " + step + " " +
           std::to_string(pick + 1) + "/" + std::to_string(icons.size()) +
           (lock && lock->activeInHierarchy() ? " (locked)" : ""));
  return true;
}

// ---- tools --------------------------------------------------------------------------------------

// The cream mask's peel-off strip: its handle "KongZhi" is dragged up to the strip's "target" at
// the top of the face, where the hint hand shows it going.
bool Autoplay::PeelStrip() {
  eng::Node* parent = Shown(kToolParent);
  eng::Node* handle = FindBelow(parent, "KongZhi");
  if (!handle) return false;
  waitingFor_ = "the peel-off strip of " + CurrentTool();
  eng::Node* target = FindBelow(parent, "target");
  if (!Settled(handle, 20) || !target) {
    pointer_.Wait(1);
    return true;
  }
  eng::Vec2 from = RectOf(handle)->Center();
  auto to = eng::NodeScreenPoint(world_, *target);
  if (!to) return false;
  // Later tries go a little further past the target.
  eng::Vec2 end{to->x, to->y + 12.0f * static_cast<float>(attempt_ % 4)};
  ++attempt_;
  pointer_.Press(from);
  pointer_.Glide(end, 50);
  pointer_.Wait(12);
  pointer_.Release();
  pointer_.Wait(50);
  return true;
}

std::vector<eng::Rect> Autoplay::TargetRects(const std::string& tool) const {
  std::vector<eng::Rect> out;
  eng::Node* base = Shown(kLevelBase);
  if (!base) return out;
  eng::Node* character = base->FindChild(character_);
  // A layer waiting to be put on lies inside the outline around the eye, but only it counts.
  if (AttachesLayers(tool))
    if (auto r = WaitingLayer(FindBelow(character, Lower(tool)))) return {*r};
  // The dotted outline the game draws around the part to work on.
  if (eng::Node* outline = FindBelow(base, "DotLineRect"))
    if (auto r = RectOf(outline)) return {*r};
  auto parts = ToolParts().find(tool);
  if (parts != ToolParts().end()) {
    for (const std::string& name : parts->second) {
      eng::Node* part = FindBelow(character, name);
      if (!part) continue;
      if (auto r = RectOf(part))
        out.push_back(*r);
      else if (auto p = eng::NodeScreenPoint(world_, *part); p && PullsSpots(tool))
        out.push_back({p->x, p->y, 0, 0});  // a spot shown but not drawn yet (a crease to press)
    }
    // The listed parts that are shown, first choice first: a pair (right, left) is both swept.
  }
  if (out.empty())
    if (auto r = RectOf(FindBelow(character, "lian"))) out.push_back(*r);
  return out;
}

std::optional<eng::Rect> Autoplay::WaitingLayer(const eng::Node* group) const {
  eng::Camera* cam = eng::Camera::Main(world_);
  if (!group || !cam) return std::nullopt;
  for (eng::Node* layer : group->children()) {
    auto* sprite = layer->GetComponent<eng::SpriteRenderer>();
    if (!layer->activeInHierarchy() || !sprite || sprite->visible()) continue;
    auto b = sprite->WorldBounds();
    if (!b) continue;
    eng::Vec2 lo = cam->WorldToScreen({b->x, b->y, 0});
    eng::Vec2 hi = cam->WorldToScreen({b->xMax(), b->yMax(), 0});
    return eng::Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                     std::abs(hi.y - lo.y)};
  }
  return std::nullopt;
}

eng::Vec2 Autoplay::GripOf(eng::Node* tool, eng::Vec2 fallback) const {
  auto r = PictureOf(tool);
  if (!r) return fallback;
  // The middle of the tool's picture, or the nearest point of it that is not under the
  // interface (a press on a button or bar does not pick a tool up).
  for (float dy : {0.5f, 0.65f, 0.35f, 0.8f, 0.2f})
    for (float dx : {0.5f, 0.35f, 0.65f}) {
      eng::Vec2 p{r->x + r->w * dx, r->y + r->h * dy};
      if (!OverUI(p)) return p;
    }
  return fallback;
}

bool Autoplay::PlayTool() {
  std::string name = CurrentTool();
  eng::Node* parent = Shown(kToolParent);
  eng::Node* tool = name.empty() ? nullptr : FindBelow(parent, name);
  // A tool in parts hands over to another part of its template (the trimmer's left half): the
  // part that is shown with a working point of its own.
  // So does a tool that has put itself away while another part works (the tweezers hand over to
  // the lower-lash brush).
  if (tool && !PictureOf(tool)) tool = nullptr;
  if (!tool && !name.empty() && parent)
    for (eng::Node* c : parent->children())
      if (c->activeInHierarchy() && c->FindChild("Tip") && PictureOf(c)) {
        tool = c;
        break;
      }
  if (!tool) return false;
  waitingFor_ = character_ + " " + levelText_ + " step " + name;
  eng::Node* tip = tool->FindChild("Tip");
  auto tipAt = eng::NodeScreenPoint(world_, tip ? *tip : *tool);
  std::vector<eng::Rect> targets = TargetRects(name);
  // The tool and the face both come to rest (the tool moves in, the view zooms) before a stroke.
  bool facesStill = true;
  if (eng::Node* base = Shown(kLevelBase))
    if (eng::Node* face = FindBelow(base->FindChild(character_), "lian"))
      facesStill = Settled(face, 20);
  bool toolStill = Settled(tool, 20);
  if (!tipAt || targets.empty() || !toolStill || !facesStill) {
    pointer_.Wait(1);
    return true;
  }
  if (!tip && attemptTool_ != name) Say("warning: tool " + name + " has no Tip node");
  if (attemptTool_ != name) attemptTool_ = name, attempt_ = 0;
  if (PullsSpots(name)) {
    // One spot a stroke, the next one on the next stroke (a pulled spot leaves the list).
    eng::Rect spot = targets[static_cast<size_t>(attempt_) % targets.size()];
    Pull(GripOf(tool, *tipAt), *tipAt, spot, attempt_);
    ++attempt_;
    return true;
  }
  std::vector<eng::Vec2> path;
  for (const eng::Rect& r : targets) {
    std::vector<eng::Vec2> sweep = SweepPath(Grow(r, kMinSweep), attempt_);
    path.insert(path.end(), sweep.begin(), sweep.end());
  }
  ++attempt_;
  Stroke(GripOf(tool, *tipAt), *tipAt, path);
  return true;
}

void Autoplay::Stroke(eng::Vec2 grip, eng::Vec2 tip, const std::vector<eng::Vec2>& path) {
  if (path.empty()) return;
  eng::Vec2 shift = grip - tip;  // the pointer keeps its offset from the tip while dragging
  pointer_.Press(grip);
  pointer_.Wait(2);
  eng::Vec2 last = tip;
  for (eng::Vec2 p : path) {
    float d = std::hypot(p.x - last.x, p.y - last.y);
    // About 420 screen points a second: quick, but every frame's stamp overlaps the last.
    pointer_.Glide(p + shift, std::max(1, static_cast<int>(std::ceil(d / 7.0f))));
    last = p;
  }
  pointer_.Wait(3);
  pointer_.Release();
  pointer_.Wait(30);
}

void Autoplay::Pull(eng::Vec2 grip, eng::Vec2 tip, eng::Rect spot, int attempt) {
  eng::Vec2 shift = grip - tip;
  pointer_.Press(grip);
  pointer_.Wait(2);
  // The tip onto the spot, where the tool grips it on contact; a spot with an area is searched
  // over (the grip may come anywhere in it).
  pointer_.Glide(spot.Center() + shift, 30);
  pointer_.Wait(10);
  if (spot.w > 0 && spot.h > 0)
    for (eng::Vec2 p : SweepPath(spot, attempt))
      pointer_.Glide(p + shift, 12);
  // Then pulled down, away from where it gripped, and held there.
  pointer_.Glide(pointer_.position() - eng::Vec2{0, kPullDistance}, 20);
  pointer_.Wait(kPullHoldFrames);
  pointer_.Release();
  pointer_.Wait(30);
}

// Rows back and forth over the rectangle; odd attempts run in columns (up and down), and each
// attempt lays its rows a little denser and shifted, so repeated strokes fill the gaps.
std::vector<eng::Vec2> Autoplay::SweepPath(eng::Rect r, int attempt) const {
  std::vector<eng::Vec2> out;
  bool columns = attempt % 2 == 1;
  int lines = 4 + 2 * (attempt / 2 % 3);
  float phase = (attempt / 2 % 2) ? 0.5f : 0.0f;
  for (int i = 0; i < lines; ++i) {
    float t = (static_cast<float>(i) + 0.25f + 0.5f * phase) / static_cast<float>(lines);
    t = std::clamp(t, 0.0f, 1.0f);
    bool forward = i % 2 == 0;
    if (columns) {
      float x = r.x + r.w * t;
      out.push_back({x, forward ? r.yMax() : r.y});
      out.push_back({x, forward ? r.y : r.yMax()});
    } else {
      float y = r.yMax() - r.h * t;
      out.push_back({forward ? r.x : r.xMax(), y});
      out.push_back({forward ? r.xMax() : r.x, y});
    }
  }
  return out;
}

}  // namespace bb
