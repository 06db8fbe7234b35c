/*
 * Reads JSON into typed values and carries references between nodes and components through loading
 * and saving. Loading takes two steps: references are queued with the path where they occur, and
 * Resolve looks them up once the tree under root exists. SaveContext writes targets inside the
 * root as index paths that Resolve can follow, and puts the others in the externals list, where
 * LoadContext::External finds them by position. The codecs report a wrong shape by returning false
 * and leave the error message to their caller.
 */
#include "engine/scene/Json.h"

#include <cstdlib>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace eng {

// ---- codecs ---------------------------------------------------------------------------------

namespace {
// out must have room for maxCount floats. Elements the array does not supply keep the caller's
// defaults, and a non-number halfway leaves out partly written, which is why the codecs pass a
// local array.
bool Floats(const Json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

bool Codec<Ease>::Read(const Json& j, Ease& v, LoadContext&) {
  if (j.is_number_integer()) {
    int64_t i = j.get<int64_t>();
    // Checked before the cast so that no number outside the enumerators up to InOutBounce becomes
    // an Ease.
    if (i < 0 || i > static_cast<int64_t>(Ease::InOutBounce)) return false;
    v = static_cast<Ease>(i);
    return true;
  }
  return j.is_string() && ParseEase(j.get<std::string>(), v);
}

bool Codec<Vec2>::Read(const Json& j, Vec2& v, LoadContext&) {
  float f[3] = {0, 0, 0};
  // A third number is accepted and dropped: [1, 2, 3] reads as (1, 2).
  if (!Floats(j, f, 2, 3)) return false;
  v = {f[0], f[1]};
  return true;
}

bool Codec<Vec3>::Read(const Json& j, Vec3& v, LoadContext&) {
  float f[3] = {0, 0, 0};
  // With two numbers z stays 0: [1, 2] reads as (1, 2, 0).
  if (!Floats(j, f, 2, 3)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

bool Codec<Vec4>::Read(const Json& j, Vec4& v, LoadContext&) {
  float f[4] = {0, 0, 0, 0};
  if (!Floats(j, f, 4, 4)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

// Six digits leave alpha at 255, eight set it: "#FF8000" gives 255, 128, 0, 255. out is written
// only after all pairs parse.
bool ParseHexColor(std::string_view s, Color& out) {
  if (!s.empty() && s[0] == '#') s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 8) return false;
  unsigned vals[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    std::string part(s.substr(i * 2, 2));
    char* end = nullptr;
    vals[i] = static_cast<unsigned>(std::strtoul(part.c_str(), &end, 16));
    // strtoul stops at the first character that is not a hex digit, so "1G" leaves end on the G
    // and is refused.
    if (!end || *end) return false;
  }
  out = Color::FromBytes(vals[0], vals[1], vals[2], vals[3]);
  return true;
}

bool Codec<Color>::Read(const Json& j, Color& v, LoadContext&) {
  if (j.is_string()) return ParseHexColor(j.get<std::string>(), v);
  // Alpha defaults to 1 when the array has three numbers.
  float f[4] = {1, 1, 1, 1};
  if (!Floats(j, f, 3, 4)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

// ---- LoadContext ----------------------------------------------------------------------------

void LoadContext::Error(std::string_view message) {
  errors_.push_back(file_ + ": " + (path.empty() ? std::string("/") : path) + ": " +
                    std::string(message));
}

// The current path is stored for later error messages. An entry has either the node or the
// component callback set, and Resolve tells the two kinds apart by that. ref needs its leading
// '@', which Resolve strips.
void LoadContext::DeferNode(std::string ref, std::function<void(Node*)> assign) {
  deferred_.push_back({std::move(ref), path, std::move(assign), nullptr});
}

void LoadContext::DeferComponent(std::string ref, std::function<bool(Component*)> assign) {
  deferred_.push_back({std::move(ref), path, nullptr, std::move(assign)});
}

Object* LoadContext::External(const Json& j) {
  auto& v = j["$ext"];
  if (!v.is_number_integer()) return nullptr;
  int i = v.get<int>();
  // An index outside the list gives nullptr.
  return i >= 0 && i < static_cast<int>(externals.size()) ? externals[i] : nullptr;
}

namespace {

// A path of names and "#index" segments below root.
Node* FindByPath(Node* root, std::string_view path) {
  // Empty segments are skipped, so an empty path is root itself. "#1/Hand" takes child 1 of root,
  // then looks for "Hand" below it.
  Node* n = root;
  while (!path.empty() && n) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) {
      if (part[0] == '#')
        n = n->child(std::atoi(std::string(part.substr(1)).c_str()));
      else
        n = n->FindChild(part);
    }
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return n;
}

// "#2" picks the third component in the node's list; any other selector goes to GetComponent.
Component* FindComponent(Node* n, std::string_view selector) {
  if (selector.empty()) return nullptr;
  if (selector[0] == '#') {
    int i = std::atoi(std::string(selector.substr(1)).c_str());
    auto& list = n->components();
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
  }
  return n->GetComponent(selector);
}

}  // namespace

void LoadContext::Resolve(Node* root) {
  // The list is moved out first, so a callback that defers another reference cannot disturb this
  // loop; the new entry waits for the next Resolve.
  auto deferred = std::move(deferred_);
  deferred_.clear();
  for (auto& d : deferred) {
    std::string saved = path;
    // Error prints path, so it is set to where the reference was written and put back afterwards.
    path = d.path;
    std::string_view ref(d.ref);
    ref.remove_prefix(1);  // '@'
    size_t colon = ref.find(':');
    // "@#0/#2:#1" splits into the node path "#0/#2" and the selector "#1". Without a colon the
    // whole rest is the path.
    Node* n = FindByPath(root, ref.substr(0, colon));
    if (!n) {
      Error("reference '" + d.ref + "' points nowhere");
    } else if (d.node) {
      if (colon != std::string_view::npos)
        Error("reference '" + d.ref + "' names a component where a node is expected");
      else
        d.node(n);
    } else {
      Component* c =
          colon == std::string_view::npos ? nullptr : FindComponent(n, ref.substr(colon + 1));
      if (!c)
        Error("reference '" + d.ref + "' points to no component");
      else if (!d.component(c))
        Error("reference '" + d.ref + "' points to a component of the wrong type");
    }
    path = saved;
  }
}

// ---- SaveContext ----------------------------------------------------------------------------

namespace {
// Climbs from n to root, then writes the indices in reverse. Child 2 of root's child 0 gives
// "@#0/#2", and root itself gives "@", which FindByPath reads back as root. Indices keep siblings
// with equal names apart.
std::string IndexPath(const Node* n, const Node* root) {
  std::vector<int> idx;
  for (const Node* p = n; p && p != root; p = p->parent())
    idx.push_back(p->siblingIndex());
  std::string out = "@";
  for (auto it = idx.rbegin(); it != idx.rend(); ++it) {
    if (out.size() > 1) out += '/';
    // Two appends: GCC 12 at -O3 warns falsely (-Wrestrict) on "#" + std::to_string(...).
    out += '#';
    out += std::to_string(*it);
  }
  return out;
}
}  // namespace

Json SaveContext::External(Object* o) {
  // An object already listed reuses its position, so repeated references load as the same object.
  for (size_t i = 0; i < externals.size(); ++i)
    if (externals[i] == o) return Json{{"$ext", i}};
  externals.push_back(o);
  return Json{{"$ext", externals.size() - 1}};
}

Json SaveContext::NodeRef(const Node* n) {
  if (!n) return nullptr;
  if (n->IsChildOf(root_)) return IndexPath(n, root_);
  return External(const_cast<Node*>(n));
}

// c must be attached to a node unless it is null. Component 1 on root's first child is written
// "@#0:#1".
Json SaveContext::ComponentRef(const Component* c) {
  if (!c) return nullptr;
  const Node* n = c->node();
  if (n->IsChildOf(root_)) return IndexPath(n, root_) + ":#" + std::to_string(n->ComponentIndex(c));
  return External(const_cast<Component*>(c));
}

}  // namespace eng
