/*
 * Turns a shared rig plus one JSON document per character into a flat list of layers, and derives
 * pictures and game documents from that list. Load must run first: it builds each character's
 * variables and plan, then expands the rig into layers whose parents are stored as indices.
 * AddJobs turns the layers into SVG jobs, and once baking has filled in each job's rect,
 * WriteDocuments reads those rects back by job name to place nodes. Compose joins visible layers
 * in drawing order for icons, portraits, previews and the contact sheet, so these need Load but no
 * baked rects. Problems are mostly collected as messages while work goes on with the next item.
 */
#include "CharacterBaker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace bake {
namespace {

// Flattens a JSON scalar to template text. Integers are tested before other numbers so that they
// keep all their digits; fractions go through a stream with its default six significant digits, so
// 1234567.5 becomes "1.23457e+06". Null, arrays and objects give an empty string.
std::string Str(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number_integer()) return std::to_string(j.get<long long>());
  if (j.is_number()) {
    std::ostringstream o;
    o << j.get<double>();
    return o.str();
  }
  if (j.is_boolean()) return j.get<bool>() ? "1" : "0";
  return {};
}

// Keeps empty fields and returns at least one element, even for an empty string, so callers may
// take [0] unchecked. "a,,b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  out.push_back(cur);
  return out;
}

bool ReadJson(const std::filesystem::path& p, Json& out, std::vector<std::string>& errors) {
  std::ifstream in(p);
  if (!in) {
    errors.push_back("cannot read " + p.string());
    return false;
  }
  // The flags turn exceptions off and allow comments in the file. A syntax error therefore comes
  // back as a discarded value, which has to be tested before out is used.
  out = Json::parse(in, nullptr, false, true);
  if (out.is_discarded()) {
    errors.push_back(p.string() + " is not valid JSON");
    return false;
  }
  return true;
}

// Adds the entries of a variant description to the variables: a plain value is "v", the fields
// of an object are "v.<field>".
void AddVariantVars(Vars& vars, const Json& v, int index) {
  vars["i"] = std::to_string(index);
  if (v.is_object()) {
    for (auto& [k, val] : v.items())
      vars["v." + k] = Str(val);
  } else {
    vars["v"] = Str(v);
  }
}

// Makes a name usable as an id inside SVG: "Amy_face/eye_0" becomes "Amy_face_eye_0". The cast
// matters because isalnum is undefined for negative char values, which bytes of non-ASCII text can
// have.
std::string IdOf(const std::string& path) {
  std::string id;
  for (char ch : path)
    id += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return id;
}

// Keeps three decimals, a tenth of a pixel at 100 pixels per unit, so that positions are written
// short and stable.
double Round3(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

// Position of a sorting layer from back to front. An unknown name ranks 1, the same as "Default".
int SortingRank(const std::string& layer) {
  static const char* kOrder[] = {"Background", "Default", "Hint", "Top"};
  for (int i = 0; i < 4; ++i)
    if (layer == kOrder[i]) return i;
  return 1;
}

// The node tree of a template, built from the layers' paths.
struct PNode {
  std::string name;
  bool active = true;
  double x = 0, y = 0;
  Json components = Json::array();
  // Held by pointer so that a PNode* returned by Child stays valid while this vector grows;
  // BuildPrefab keeps such pointers for the whole build.
  std::vector<std::unique_ptr<PNode>> kids;

  // Finds or creates, so layers whose paths share a folder end up under the same node. New
  // children go last, which keeps siblings in rig order.
  PNode* Child(const std::string& n) {
    for (auto& k : kids)
      if (k->name == n) return k.get();
    kids.push_back(std::make_unique<PNode>());
    kids.back()->name = n;
    return kids.back().get();
  }
  // Leaves out whatever equals the default: an active flag that is true, a position of zero, and
  // empty component or child lists.
  Json ToJson() const {
    Json j;
    j["name"] = name;
    if (!active) j["active"] = false;
    if (x != 0 || y != 0) j["transform"] = {{"position", {Round3(x), Round3(y), 0}}};
    if (!components.empty()) j["components"] = components;
    if (!kids.empty()) {
      j["children"] = Json::array();
      for (auto& k : kids)
        j["children"].push_back(k->ToJson());
    }
    return j;
  }
};

}  // namespace

// Fails when the rig is unreadable or no character could be loaded. One bad character file adds a
// message and is skipped, so a true result can still come with errors.
bool CharacterBaker::Load(std::vector<std::string>& errors) {
  if (!ReadJson(artDir_ / "rig.json", rig_, errors)) return false;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With an error code passed in, a missing folder gives an empty loop instead of an exception,
  // and ends in the "no characters" message below.
  for (auto& f : std::filesystem::directory_iterator(artDir_ / "characters", ec))
    if (f.path().extension() == ".json") files.push_back(f.path());
  // Directory order is unspecified; sorting fixes the order of the names, the jobs and the contact
  // sheet cells.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    Character c;
    if (!ReadJson(f, c.doc, errors)) continue;
    c.name = f.stem().string();
    // Later assignments win: globals first, then the character's own vars, then "name", which
    // neither of the others can override.
    c.vars = globals_;
    // Kept in a named variable because items() refers to the object it was called on and would
    // outlive a temporary in the loop header.
    const Json vars = c.doc.value("vars", Json::object());
    for (auto& [k, v] : vars.items())
      c.vars[k] = Str(v);
    c.vars["name"] = c.name;
    // The text before the first comma of a level entry is its tool, so "wash,2" puts "wash" into
    // the plan.
    for (auto& entry : c.doc.value("levels", Json::array()))
      c.plan.insert(Split(Str(entry), ',')[0]);
    // Has to follow the vars and the plan, because expansion fills templates from the former and
    // decides visibility from the latter.
    Expand(c, errors);
    names_.push_back(c.name);
    chars_.push_back(std::move(c));
  }
  if (chars_.empty()) errors.push_back("no characters under " + (artDir_ / "characters").string());
  return !chars_.empty();
}

// Evaluates a visibility rule: a boolean stands for itself, and "plan:a|b" holds when the plan
// contains at least one of the tools. A leading "!" inverts that, so with a plan of wash and comb,
// "plan:comb|brush" is true and "!plan:comb" is false. Anything else, including a string without
// the "plan:" prefix, gives the fallback.
bool CharacterBaker::Rule(const Character& c, const Json& rule, bool fallback) const {
  if (rule.is_boolean()) return rule.get<bool>();
  if (!rule.is_string()) return fallback;
  std::string r = rule.get<std::string>();
  bool negate = !r.empty() && r[0] == '!';
  if (negate) r.erase(0, 1);
  if (r.rfind("plan:", 0) != 0) return fallback;
  bool any = false;
  for (auto& tool : Split(r.substr(5), '|'))
    any = any || c.plan.count(tool) > 0;
  return negate ? !any : any;
}

void CharacterBaker::Expand(Character& c, std::vector<std::string>& errors) const {
  for (auto& e : rig_.value("layers", Json::array()))
    ExpandEntry(c, e, "", -1, c.vars, -1, errors);
}

// Handles what applies to top-level rig entries: variants and mirroring. AddLayer recurses into
// children by itself, so "variants" and "mirror" on a child entry have no effect.
void CharacterBaker::ExpandEntry(Character& c, const Json& e, const std::string& parentPath,
                                 int parentLayer, const Vars& vars, int variant,
                                 std::vector<std::string>& errors) const {
  std::string path = e.contains("path") ? Str(e["path"]) : parentPath + "/" + Str(e["name"]);
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string mirror = e.value("mirror", "");
  // One layer per item of the character's list, each followed by its mirror. With two items,
  // "face/eye" mirrored as "eyeL" gives face/eye_0, face/eyeL_0, face/eye_1 and face/eyeL_1, and
  // no unsuffixed layer. An empty list gives a message and no layers.
  if (e.contains("variants") && variant < 0) {
    std::string kind = Str(e["variants"]);
    const Json& list = c.doc.value("variants", Json::object()).value(kind, Json::array());
    if (list.empty()) errors.push_back(c.name + ": no variants of '" + kind + "'");
    for (size_t i = 0; i < list.size(); ++i) {
      Vars v = vars;
      AddVariantVars(v, list[i], static_cast<int>(i));
      std::string suffix = "_" + std::to_string(i);
      AddLayer(c, e, dir + name + suffix, name + suffix, parentLayer, v, false, int(i), errors);
      if (!mirror.empty())
        AddLayer(c, e, dir + mirror + suffix, mirror + suffix, parentLayer, v, true, int(i),
                 errors);
    }
    return;
  }
  AddLayer(c, e, path, name, parentLayer, vars, false, variant, errors);
  if (!mirror.empty())
    AddLayer(c, e, dir + mirror, mirror, parentLayer, vars, true, variant, errors);
}

// Appends one layer and then, recursively, its children. Variables set here are passed down to the
// children but not to siblings, because each call works on its own copy.
void CharacterBaker::AddLayer(Character& c, const Json& e, const std::string& path,
                              const std::string& name, int parentLayer, const Vars& inVars,
                              bool mirrored, int variant, std::vector<std::string>& errors) const {
  Vars vars = inVars;
  vars["id"] = IdOf(c.name + "_" + path);
  std::vector<std::string> errs;
  const Json ownVars = e.value("vars", Json::object());
  // Keys come in alphabetical order, and each value is expanded with those before it already in
  // place, so "b" can use the new "a" but "a" sees just an inherited "b". A value may also refer
  // to the inherited value of its own key.
  for (auto& [k, v] : ownVars.items())
    vars[k] = tmpl_.Expand(Str(v), vars, errs);
  Layer L;
  L.path = path;
  L.name = name;
  L.parent = parentLayer;
  // Just the direct parent's name goes in, not the folders of the path: lid under eye_0 becomes
  // "eye_0_lid". BuildPrefab finds crops by this name, so two drawn layers of a character must not
  // arrive at the same one.
  std::string spriteName = parentLayer >= 0 ? c.layers[parentLayer].name + "_" + name : name;
  L.sprite = "Art/" + c.name + "/" + spriteName;
  Json parts = e.value("part", Json());
  if (parts.is_string()) parts = Json::array({parts});
  // The part name is expanded before the file is looked up, so variables can choose the part.
  // Fragments are joined in list order, later ones drawn on top.
  for (auto& p : parts)
    L.content += tmpl_.ExpandPart(tmpl_.Expand(Str(p), vars, errs), vars, errs);
  // Maps x to 1125 - x, so a point at 300 lands at 825. Empty content stays unwrapped because
  // emptiness is how the rest of the code recognises a layer that is a plain node.
  if (mirrored && !L.content.empty())
    L.content = "<g transform=\"matrix(-1 0 0 1 " + std::to_string(int(kCanvasW)) + " 0)\">" +
                L.content + "</g>";
  L.order = e.value("order", 0);
  L.sortingLayer = e.value("sortingLayer", "Default");
  L.paint = e.value("paint", false);
  L.fresh = Rule(c, e.value("fresh", Json(true)), true);
  // The finished look shows the first variant alone: index 1 and up are forced off, while 0 and
  // plain entries (-1) follow "made", or the "fresh" rule where no "made" is given.
  L.made = variant > 0 ? false : Rule(c, e.value("made", e.value("fresh", Json(true))), L.fresh);
  if (e.contains("components")) {
    // Expanding the dumped text reaches placeholders at any depth. They sit inside JSON strings,
    // so a substituted number remains a string; a result that is not an array leaves the list
    // empty.
    Json comps = Json::parse(tmpl_.Expand(e["components"].dump(), vars, errs), nullptr, false);
    if (comps.is_array()) L.components = comps;
  }
  Json desc = e.value(mirrored ? "mirrorDesc" : "desc", Json());
  if (desc.is_string()) desc = Json::array({desc});
  if (desc.is_array()) L.descKeys = desc;
  for (auto& m : errs)
    errors.push_back(c.name + " " + path + ": " + m);
  // Pushed before its children, so a parent's index is lower than theirs, which BuildPrefab relies
  // on. Children store an index and not a pointer because this vector may reallocate as they are
  // added.
  c.layers.push_back(std::move(L));
  int self = static_cast<int>(c.layers.size()) - 1;
  for (auto& child : e.value("children", Json::array())) {
    Json ch = child;
    if (mirrored) ch["mirrorDesc"] = child.value("mirrorDesc", Json());
    // Children follow their parent's side: a mirrored parent has mirrored children.
    std::string childPath = path + "/" + Str(child["name"]);
    Vars cv = vars;
    // The variant index goes down too, so children of variant 1 are also absent from the finished
    // look.
    AddLayer(c, ch, childPath, Str(child["name"]), self, cv, mirrored, variant, errors);
  }
}

// Joins layer contents into one SVG fragment, back to front. With a set, a layer shows if its
// topmost ancestor's path is listed, and the fresh and made flags are ignored. Without one, the
// layer and all its ancestors must have the chosen flag.
std::string CharacterBaker::Compose(const Character& c, bool made,
                                    const std::set<std::string>* only) const {
  std::vector<const Layer*> shown;
  for (auto& L : c.layers) {
    bool visible;
    if (only) {
      const Layer* top = &L;
      while (top->parent >= 0)
        top = &c.layers[top->parent];
      visible = only->count(top->path) > 0;
    } else {
      visible = true;
      for (const Layer* p = &L; p; p = p->parent >= 0 ? &c.layers[p->parent] : nullptr)
        visible = visible && (made ? p->made : p->fresh);
    }
    if (visible && !L.content.empty()) shown.push_back(&L);
  }
  // Sorting layer first, then order: "Default" with order 5 is drawn before "Hint" with order 0.
  // The sort must be stable so that ties keep rig order.
  std::stable_sort(shown.begin(), shown.end(), [](const Layer* a, const Layer* b) {
    int ra = SortingRank(a->sortingLayer), rb = SortingRank(b->sortingLayer);
    return ra != rb ? ra < rb : a->order < b->order;
  });
  std::string out;
  for (auto* L : shown)
    out += L->content;
  return out;
}

// Nests two SVGs: the inner one fits the view x, y, w, h into the output, centred and with its
// proportions kept, while the background belongs to the outer one and is measured in output
// pixels.
std::string CharacterBaker::Document(const std::string& content, double x, double y, double w,
                                     double h, double outW, double outH,
                                     const std::string& background) const {
  std::ostringstream o;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << outW << "\" height=\"" << outH
    << "\" viewBox=\"0 0 " << outW << ' ' << outH << "\">" << background
    << "<svg x=\"0\" y=\"0\" width=\"" << outW << "\" height=\"" << outH << "\" viewBox=\"" << x
    << ' ' << y << ' ' << w << ' ' << h << "\" preserveAspectRatio=\"xMidYMid meet\">" << content
    << "</svg></svg>";
  return o.str();
}

void CharacterBaker::AddJobs(std::vector<BakeJob>& jobs, std::vector<std::string>& errors) {
  for (auto& c : chars_) {
    for (auto& L : c.layers) {
      if (L.content.empty()) continue;
      BakeJob j;
      j.name = L.sprite;
      // View and output have the same size, 1125 x 2500, so the crop rect found in baking is
      // directly in canvas pixels. The extra height is added at the bottom and does not shift any
      // coordinates.
      j.svg = Document(L.content, 0, 0, kCanvasW, kCanvasH + kCanvasBelow, kCanvasW,
                       kCanvasH + kCanvasBelow);
      j.crop = true;
      jobs.push_back(std::move(j));
    }
    AddIconJobs(c, jobs, errors);
  }
}

void CharacterBaker::AddIconJobs(const Character& c, std::vector<BakeJob>& jobs,
                                 std::vector<std::string>& errors) const {
  std::vector<std::string> errs;
  std::string frame = tmpl_.ExpandPart("icon_frame", c.vars, errs);
  for (auto& icon : rig_.value("icons", Json::array())) {
    std::string kind = Str(icon["variants"]);
    const Json& list = c.doc.value("variants", Json::object()).value(kind, Json::array());
    auto box = icon.value("box", std::vector<double>{0, 0, kCanvasW, kCanvasH});
    for (size_t i = 0; i < list.size(); ++i) {
      std::set<std::string> only;
      for (auto& p : icon.value("show", Json::array())) {
        std::string s = Str(p);
        // Replaces the first "{i}" to match the suffix given by ExpandEntry: "face/eye_{i}"
        // selects "face/eye_1" for the second icon.
        if (auto at = s.find("{i}"); at != std::string::npos) s.replace(at, 3, std::to_string(i));
        only.insert(s);
      }
      BakeJob j;
      j.name = "CharacterIcon/" + c.name + "/" + Str(icon["name"]) + std::to_string(i);
      std::string body = Compose(c, false, &only);
      std::ostringstream o;
      // The picture is a 164 pixel square inset by 18 on each side of the 200 pixel icon, drawn
      // over the frame.
      o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 "
           "200 200\">"
        << frame << "<svg x=\"18\" y=\"18\" width=\"164\" height=\"164\" viewBox=\"" << box[0]
        << ' ' << box[1] << ' ' << box[2] << ' ' << box[3]
        << "\" preserveAspectRatio=\"xMidYMid meet\">" << body << "</svg></svg>";
      j.svg = o.str();
      jobs.push_back(std::move(j));
    }
  }
  // Portraits of the finished look: the character select screen, the finish screen's progress
  // picture (large) and its small badge ("_s").
  auto portrait = rig_.value("portrait", std::vector<double>{162, 380, 800, 800});
  std::string back = tmpl_.ExpandPart("portrait_back", c.vars, errs);
  std::string portraitFrame = tmpl_.ExpandPart("portrait_frame", c.vars, errs);
  std::string made = Compose(c, true, nullptr);
  // Both sizes share the 400 x 400 view box and differ just in output width and height, so the
  // badge is the same drawing scaled by 0.4.
  for (auto [suffix, size] : {std::pair<std::string, double>{"", 400}, {"_s", 160}}) {
    BakeJob j;
    j.name = "FinishIcon/" + c.name + suffix;
    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
      << "\" viewBox=\"0 0 400 400\">"
      << back
      // The look stays inside the frame's rounded corners; the frame's line is drawn over it.
      << "<defs><clipPath id=\"pc_" << c.name
      << "\"><rect x=\"4\" y=\"4\" width=\"392\" height=\"392\" rx=\"70\"/></clipPath></defs>"
      << "<g clip-path=\"url(#pc_" << c.name << ")\">"
      << "<svg x=\"0\" y=\"0\" width=\"400\" height=\"400\" viewBox=\"" << portrait[0] << ' '
      << portrait[1] << ' ' << portrait[2] << ' ' << portrait[3] << "\">" << made << "</svg></g>"
      << portraitFrame << "</svg>";
    j.svg = o.str();
    jobs.push_back(std::move(j));
  }
  if (c.doc.contains("gallery")) {
    // A copy, so that the "g.<field>" entries are known to the gallery parts alone.
    Vars gv = c.vars;
    for (auto& [k, v] : c.doc["gallery"].items())
      gv["g." + k] = Str(v);
    for (std::string layer : {"back", "front"}) {
      BakeJob j;
      j.name = "Gallery/" + c.name + "/" + layer;
      j.svg = tmpl_.ExpandPart("gallery_" + layer, gv, errs);
      jobs.push_back(std::move(j));
    }
  }
  for (auto& m : errs)
    errors.push_back(c.name + " icons: " + m);
}

// Needs jobs whose rects are already filled in. Builds the node tree from the layer list, turning
// crops into positions relative to each parent.
Json CharacterBaker::BuildPrefab(const Character& c, const std::vector<BakeJob>& jobs) const {
  std::map<std::string, Rect> rects;
  for (auto& j : jobs)
    rects[j.name] = j.rect;
  // Centre of a layer's crop in world units from the middle of the screen, with y turned to point
  // up. A crop at 600, 400 of size 100 x 200 has its centre at 650, 500 and gives x = (650 -
  // 562.5) / 100 = 0.875 and y = (1000 - 500) / 100 = 5. A sprite without a job gives 0, 0.
  auto centre = [&](const Layer& L, double& x, double& y) {
    auto it = rects.find(L.sprite);
    if (it == rects.end()) {
      x = y = 0;
      return;
    }
    const Rect& r = it->second;
    x = (r.x + r.w / 2.0 - kCanvasW / 2) / 100.0;
    y = (kCanvasH / 2 - (r.y + r.h / 2.0)) / 100.0;
  };
  PNode root;
  root.name = c.name;
  std::vector<PNode*> nodes(c.layers.size(), nullptr);
  for (size_t i = 0; i < c.layers.size(); ++i) {
    const Layer& L = c.layers[i];
    PNode* n = &root;
    // A child layer hangs under its parent's node, which exists already. Other layers walk their
    // path from the root, creating folders on the way as nodes without a position.
    if (L.parent >= 0) {
      n = nodes[L.parent]->Child(L.name);
    } else {
      for (auto& seg : Split(L.path, '/'))
        n = n->Child(seg);
    }
    nodes[i] = n;
    // A child is written active whatever its own fresh flag says; just top-level layers can start
    // inactive.
    n->active = L.parent >= 0 ? true : L.fresh;
    double x = 0, y = 0;
    if (!L.content.empty()) centre(L, x, y);
    // A drawn parent sits at its crop's centre, so that offset is taken off: parent at (0.875, 5)
    // and child at (1, 4.5) gives (0.125, -0.5). An undrawn layer under a drawn one gets the
    // negated offset, which puts it back at the origin, so its own children can keep absolute
    // positions.
    if (L.parent >= 0 && !c.layers[L.parent].content.empty()) {
      double px, py;
      centre(c.layers[L.parent], px, py);
      x -= px;
      y -= py;
    }
    n->x = x;
    n->y = y;
    if (!L.content.empty())
      n->components.push_back({{"type", "SpriteRenderer"},
                               {"sprite", L.sprite},
                               {"sortingLayer", L.sortingLayer},
                               {"orderInLayer", L.order}});
    for (auto& comp : L.components)
      n->components.push_back(comp);
  }
  return root.ToJson();
}

// Lists node paths under the keys named by each layer's descriptions. "a.b" stores one path in a
// nested object, where a later layer replaces an earlier one; "a.b[]" appends, which lets all
// variants of an entry collect under one key.
Json CharacterBaker::BuildDescription(const Character& c) const {
  Json d = Json::object();
  d["levels"] = c.doc.value("levels", Json::array());
  if (c.doc.contains("unlock")) d["unlock"] = c.doc["unlock"];
  for (auto& L : c.layers) {
    for (auto& keyJ : L.descKeys) {
      std::string key = Str(keyJ);
      bool array = key.size() > 2 && key.compare(key.size() - 2, 2, "[]") == 0;
      if (array) key.resize(key.size() - 2);
      Json* slot = &d;
      // Indexing creates missing levels, so the nested objects need no setup.
      for (auto& seg : Split(key, '.'))
        slot = &(*slot)[seg];
      if (array) {
        // A newly created slot is null and has to become an array before the first path is
        // appended.
        if (!slot->is_array()) *slot = Json::array();
        slot->push_back(L.path);
      } else {
        *slot = L.path;
      }
    }
  }
  d["mianmo"]["mianmoType"] = c.doc.value("mianmoType", 0);
  // The dressing arrays are also carried in a sub-record the game does not read.
  for (auto k : {"toufa", "toushi", "erhuan", "yanjing", "xianglian", "yifu", "mianwen"})
    if (d.contains(k)) d["zhuangshi"][k] = d[k];
  return d;
}

// Describes the mask layer as a separate strip. A character without a layer of that exact name
// gets a document with just "name"; if several match, the last one is used.
Json CharacterBaker::BuildMaskStrip(const Character& c, const std::vector<BakeJob>& jobs) const {
  const Layer* mask = nullptr;
  for (auto& L : c.layers)
    if (L.name == "mianmo") mask = &L;
  Json strip;
  strip["name"] = "MianMo";
  if (!mask) return strip;
  Rect r;
  for (auto& j : jobs)
    if (j.name == mask->sprite) r = j.rect;
  // The same conversion as in BuildPrefab, but relative to the screen's middle, since the strip is
  // the root of its own document.
  double cx = (r.x + r.w / 2.0 - kCanvasW / 2) / 100.0,
         cy = (kCanvasH / 2 - (r.y + r.h / 2.0)) / 100.0;
  // Half the mask's height in units. At 600 pixels it is 3, which puts the handle at -2.65 and the
  // strip's box between -3.05 and -2.25.
  double halfH = r.h / 200.0;
  strip["transform"] = {{"position", {Round3(cx), Round3(cy), 0}}};
  // The strip's own box is its lower edge around the handle: the peel is complete when that edge
  // is dragged onto the target.
  strip["components"] = Json::array({{{"type", "SpriteRenderer"},
                                      {"sprite", mask->sprite},
                                      {"sortingLayer", "Default"},
                                      {"orderInLayer", 16}},
                                     {{"type", "BoxCollider2D"},
                                      {"offset", {0, Round3(-halfH + 0.35)}},
                                      {"size", {1.6, 0.8}},
                                      {"isTrigger", true}},
                                     {{"type", "PeelOffStripTool"},
                                      {"targetCollider", "@target:BoxCollider2D"},
                                      {"sound", "Sound/Tool/peel"}}});
  // The strip is peeled from the chin upwards: the handle sits at its lower edge and the peel
  // is complete once the handle is pulled up past the middle of the face. The target reaches
  // from there to far above the screen and a unit beyond the mask on each side, so a release
  // anywhere on the way up counts; a pull sideways off the face or a short tug does not.
  const double targetH = halfH + 8.0, targetW = r.w / 100.0 + 2.0;
  // For a mask of 500 x 600 pixels the target is 7 wide and 11 high. Its centre at 5.5 makes it
  // reach from the mask's middle at 0 up to 11, which is 8 units above the mask's top edge.
  strip["children"] = Json::array(
      {{{"name", "KongZhi"},
        {"transform", {{"position", {0, Round3(-halfH + 0.35), 0}}}},
        {"components",
         Json::array({{{"type", "SpriteRenderer"},
                       {"sprite", "UI/peel_tab"},
                       {"sortingLayer", "Hint"},
                       {"orderInLayer", 5}},
                      {{"type", "CircleCollider2D"}, {"radius", 0.6}, {"isTrigger", true}}})}},
       {{"name", "target"},
        {"transform", {{"position", {0, Round3(targetH / 2), 0}}}},
        {"components", Json::array({{{"type", "BoxCollider2D"},
                                     {"size", {Round3(targetW), Round3(targetH)}},
                                     {"isTrigger", true}}})}}});
  return strip;
}

// Run after baking, since two of the three documents take positions from the job rects. A failed
// write is reported and the remaining documents are still attempted.
void CharacterBaker::WriteDocuments(const std::vector<BakeJob>& jobs, const std::string& assetRoot,
                                    std::vector<std::string>& errors) const {
  for (auto& c : chars_) {
    auto write = [&](const std::string& name, const Json& doc) {
      if (!WriteIfChanged(assetRoot + "/" + name + ".json", doc.dump(1) + "\n"))
        errors.push_back("cannot write " + name);
    };
    write("CharacterPrefab/" + c.name, BuildPrefab(c, jobs));
    write("CharacterDesc/" + c.name, BuildDescription(c));
    write("MianMo/" + c.name, BuildMaskStrip(c, jobs));
  }
}

// Stops at the first failure. The view ends at the screen's lower edge, so the part of the layers
// below it is not shown.
bool CharacterBaker::WritePreviews(const std::string& dir, std::string& error) const {
  for (auto& c : chars_) {
    for (int made = 0; made < 2; ++made) {
      std::string doc =
          Document(Compose(c, made == 1, nullptr), 0, 0, kCanvasW, kCanvasH, kCanvasW / 2,
                   kCanvasH / 2, "<rect width=\"100%\" height=\"100%\" fill=\"#fff6ec\"/>");
      cairo_surface_t* s = SvgRender::Render(doc, 1.0, error);
      if (!s) return false;
      bool ok = SvgRender::WritePng(s, dir + "/" + c.name + (made ? "_made.png" : "_fresh.png"));
      // Released before the result is tested, so that the failure path does not leak the surface.
      cairo_surface_destroy(s);
      if (!ok) {
        error = "cannot write previews to " + dir;
        return false;
      }
    }
  }
  return true;
}

// Draws fresh on the left and made up on the right, three characters to a row. A cell is a third
// of the canvas, so proportions are kept.
bool CharacterBaker::WriteContactSheet(const std::string& path, std::string& error) const {
  const double cellW = 375, cellH = 666.67, pad = 16;
  const int perRow = 3;
  // Rounds up: four characters give (4 + 2) / 3 = 2 rows. The width is 3 * (750 + 16) + 16 = 2314
  // pixels.
  int rows = static_cast<int>((chars_.size() + perRow - 1) / perRow);
  int W = static_cast<int>(perRow * (2 * cellW + pad) + pad);
  int H = static_cast<int>(rows * (cellH + pad) + pad);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1.0, 0.965, 0.925);
  cairo_paint(cr);
  bool ok = true;
  for (size_t i = 0; i < chars_.size() && ok; ++i) {
    // The fifth character (i = 4) falls in column 1 of row 1, at x = 16 + 766 = 782 and y = 16 +
    // 682.67 = 698.67.
    double x = pad + (i % perRow) * (2 * cellW + pad), y = pad + (i / perRow) * (cellH + pad);
    for (int made = 0; made < 2 && ok; ++made) {
      std::string bg = made ? "#ffd6e4" : "#e6f6f0";
      std::string doc = Document(
          Compose(chars_[i], made == 1, nullptr), 0, 0, kCanvasW, kCanvasH, kCanvasW, kCanvasH,
          "<rect width=\"1125\" height=\"2000\" rx=\"60\" fill=\"" + bg + "\"/>");
      ok = SvgRender::RenderInto(cr, doc, x + made * cellW, y, cellW, cellH, error);
    }
  }
  // The context goes first and the surface is flushed, so that all drawing has reached the pixels
  // before they are written out.
  cairo_destroy(cr);
  cairo_surface_flush(s);
  ok = ok && SvgRender::WritePng(s, path);
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace bake
