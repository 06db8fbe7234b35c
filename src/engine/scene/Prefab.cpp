/*
 * Builds trees of nodes and components from JSON documents and writes live trees back as JSON. A
 * tree is first built staged, then its references are resolved, and a tree without errors is moved
 * into the world, while a failed one is discarded as a whole. Problems are collected in a
 * LoadContext, which also carries the path of the value being read, so one load can report several
 * errors. Clone writes the original as a document and sends that through the same builder.
 */
#include "engine/scene/Prefab.h"

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Lets documents carry remarks. Searching from position 0 tests only the start of the key, so
// "//x" is a remark and "a//b" is not.
bool IsComment(const std::string& key) {
  return key.rfind("//", 0) == 0 || key == "comment";
}

// A bad value adds an error and the walk goes on, so a returned node does not mean success:
// callers must check failed() on the context before using the tree.
class TreeBuilder {
 public:
  TreeBuilder(World& world, LoadContext& ctx) : world_(world), ctx_(ctx) {}

  // parent null: a new staged root.
  Node* Build(const Json& j, Node* parent, const std::string& path) {
    ctx_.path = path;
    if (!j.is_object()) {
      ctx_.Error("a node must be a JSON object");
      return nullptr;
    }
    // A prefab node is handed over whole, so 'components' or 'children' beside 'prefab' end as
    // errors there and are not read.
    if (j.contains("prefab")) return BuildNested(j, parent, path);
    std::string name = "Node";
    if (j.contains("name")) {
      if (!j["name"].is_string())
        ctx_.Error("'name' must be a string");
      else
        name = j["name"].get<std::string>();
    }
    Node* n = parent ? world_.CreateNode(name, parent) : world_.CreateStagedNode(name);
    for (auto& [key, value] : j.items()) {
      ctx_.path = path + "/" + key;
      if (key == "name" || IsComment(key)) continue;
      if (key == "active")
        ReadActive(n, value);
      else if (key == "layer")
        ReadLayer(n, value);
      else if (key == "dontDestroyOnLoad")
        n->dontDestroyOnLoad = value.is_boolean() && value.get<bool>();
      else if (key == "transform")
        ReadTransform(n, value);
      else if (key == "rect")
        ReadComponent(n, value, "RectTransform");
      else if (key == "components" || key == "children")
        continue;
      else
        ctx_.Error("unknown node key '" + key + "'");
    }
    // Components and children wait until the plain keys are done, whatever their order in the
    // document. A RectTransform from 'rect' is therefore on the node before anything in
    // 'components' is added.
    if (j.contains("components")) ReadComponents(n, j["components"], path + "/components");
    if (j.contains("children")) {
      const Json& ch = j["children"];
      if (!ch.is_array()) {
        ctx_.path = path + "/children";
        ctx_.Error("'children' must be an array");
      } else {
        for (size_t i = 0; i < ch.size(); ++i)
          Build(ch[i], n, path + "/children/" + std::to_string(i));
      }
    }
    return n;
  }

 private:
  // Builds the named prefab under parent with a context of its own, then applies the few keys that
  // the outer document may override. Null means that this node was not built.
  Node* BuildNested(const Json& j, Node* parent, const std::string& path) {
    ctx_.path = path + "/prefab";
    if (!j["prefab"].is_string()) {
      ctx_.Error("'prefab' must be a resource name");
      return nullptr;
    }
    std::string name = j["prefab"].get<std::string>();
    auto prefab = world_.resources().LoadPrefab(name);
    if (!prefab) {
      ctx_.Error("prefab '" + name + "' not found");
      return nullptr;
    }
    // The count is copied into the nested builder, so it measures nesting depth. A prefab that
    // includes itself stops with an error at the seventeenth level and does not recurse without
    // end.
    if (++depth_ > 16) {
      ctx_.Error("prefabs nest too deeply (a prefab that includes itself?)");
      return nullptr;
    }
    LoadContext inner(world_, prefab->name);
    TreeBuilder nested(world_, inner);
    nested.depth_ = depth_;
    Node* n = nested.Build(prefab->doc, parent, "");
    // Resolved here with the nested root, because '@' paths in the prefab are relative to its own
    // root and not to the tree around it.
    if (n) inner.Resolve(n);
    for (auto& e : inner.errors())
      ctx_.Error("in nested prefab: " + e);
    --depth_;
    if (!n) return nullptr;
    for (auto& [key, value] : j.items()) {
      ctx_.path = path + "/" + key;
      if (key == "prefab" || IsComment(key)) continue;
      if (key == "name" && value.is_string())
        n->SetName(value.get<std::string>());
      else if (key == "active")
        ReadActive(n, value);
      else if (key == "layer")
        ReadLayer(n, value);
      else if (key == "transform")
        ReadTransform(n, value);
      else
        ctx_.Error("key '" + key + "' cannot be set on a nested prefab");
    }
    return n;
  }

  void ReadActive(Node* n, const Json& v) {
    if (!v.is_boolean())
      ctx_.Error("'active' must be true or false");
    else
      n->SetActive(v.get<bool>());
  }

  void ReadLayer(Node* n, const Json& v) {
    // The range is tested on 64 bits before the value is narrowed to int. Otherwise 4294967296
    // could shrink to 0 and pass.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
      ctx_.Error("'layer' must be 0..31");
    else
      n->layer = v.get<int>();
  }

  void ReadTransform(Node* n, const Json& t) {
    if (!t.is_object()) {
      ctx_.Error("'transform' must be an object");
      return;
    }
    std::string base = ctx_.path;
    for (auto& [key, v] : t.items()) {
      ctx_.path = base + "/" + key;
      Vec3 vec;
      if (key == "position") {
        if (Codec<Vec3>::Read(v, vec, ctx_))
          n->SetLocalPosition(vec);
        else
          ctx_.Error("position must be [x, y] or [x, y, z]");
      } else if (key == "rotation") {
        if (v.is_number())
          n->SetLocalEulerAngles({0, 0, v.get<float>()});
        else if (Codec<Vec3>::Read(v, vec, ctx_))
          n->SetLocalEulerAngles(vec);
        else
          ctx_.Error("rotation must be degrees about z or [x, y, z]");
      } else if (key == "scale") {
        // Three forms are told apart: 2 gives (2, 2, 2), [2, 3] gives (2, 3, 1) and [2, 3, 4] is
        // taken as it is. The pair must be tested before the general read so that z is set to 1.
        if (v.is_number())
          n->SetLocalScale(Vec3::One() * v.get<float>());
        else if (v.is_array() && v.size() == 2 && Codec<Vec3>::Read(v, vec, ctx_))
          n->SetLocalScale({vec.x, vec.y, 1});
        else if (Codec<Vec3>::Read(v, vec, ctx_))
          n->SetLocalScale(vec);
        else
          ctx_.Error("scale must be a number, [x, y] or [x, y, z]");
      } else if (!IsComment(key)) {
        ctx_.Error("unknown transform key '" + key + "'");
      }
    }
  }

  void ReadComponents(Node* n, const Json& list, const std::string& path) {
    ctx_.path = path;
    if (!list.is_array()) {
      ctx_.Error("'components' must be an array");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      ctx_.path = path + "/" + std::to_string(i);
      const Json& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx_.Error("a component must be an object with a 'type'");
        continue;
      }
      ReadComponent(n, c, c["type"].get<std::string>());
    }
  }

  // Creates a component of the named type and fills it field by field. The name is a parameter
  // because 'rect' gives its object without a 'type' key.
  void ReadComponent(Node* n, const Json& c, const std::string& typeName) {
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type || !type->create) {
      ctx_.Error("unknown component type '" + typeName + "'");
      return;
    }
    if (!c.is_object()) {
      ctx_.Error("a component must be a JSON object");
      return;
    }
    // Added before its fields are read, while the tree is still staged; a bad field then fails the
    // load and the whole tree is discarded, component included.
    Component* comp = n->AddComponent(type->create());
    std::string base = ctx_.path;
    for (auto& [key, value] : c.items()) {
      ctx_.path = base + "/" + key;
      if (key == "type" || IsComment(key)) continue;
      if (key == "enabled") {
        if (value.is_boolean())
          comp->SetEnabled(value.get<bool>());
        else
          ctx_.Error("'enabled' must be true or false");
        continue;
      }
      const FieldInfo* f = type->FindField(key);
      if (!f)
        ctx_.Error("unknown field '" + key + "' of '" + typeName + "'");
      else if (!f->read(*comp, value, ctx_))
        ctx_.Error("bad value for field '" + key + "' of '" + typeName + "'");
    }
    ctx_.path = base;
  }

  World& world_;
  LoadContext& ctx_;
  int depth_ = 0;
};

void Report(const LoadContext& ctx) {
  for (auto& e : ctx.errors())
    LogError("load error: ", e);
}

// Builds and resolves; the staged root, or nullptr after discarding a failed tree.
Node* BuildStaged(World& world, const Json& doc, LoadContext& ctx) {
  TreeBuilder b(world, ctx);
  Node* root = b.Build(doc, nullptr, "");
  // Resolving waits for the whole tree, since a reference may name a node that comes later in the
  // document.
  if (root) ctx.Resolve(root);
  // A root can exist although errors were recorded, so failed() decides and not the pointer.
  if (ctx.failed()) {
    if (root) world.DiscardStaged(root);
    return nullptr;
  }
  return root;
}

// Writes one node and, by recursion, its children with the keys that Build reads. The transform is
// local to the parent, and layer 0, the enabled state of enabled components and empty lists are
// left out.
Json SerializeNode(const Node* n, SaveContext& s) {
  Json j;
  j["name"] = n->name();
  j["active"] = n->activeSelf();
  if (n->layer) j["layer"] = n->layer;
  Vec3 p = n->localPosition(), r = n->localEulerAngles(), sc = n->localScale();
  j["transform"] = {
      {"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}, {"scale", {sc.x, sc.y, sc.z}}};
  Json comps = Json::array();
  for (auto& c : n->components()) {
    const ComponentType* t = c->type();
    // Loading needs create to build the component again, so an entry without it would make the
    // whole copy fail; it is dropped with a warning.
    if (!t || !t->create) {
      LogWarning("copy of '", n->Path(), "' leaves out an unregistered component");
      continue;
    }
    Json cj{{"type", t->name}};
    if (!c->enabled()) cj["enabled"] = false;
    for (const FieldInfo* f : t->AllFields())
      cj[f->name] = f->write(*c, s);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  Json children = Json::array();
  for (int i = 0; i < n->childCount(); ++i)
    children.push_back(SerializeNode(n->child(i), s));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

}  // namespace

Node* Instantiate(World& world, const Json& doc, const std::string& file, Node* parent) {
  LoadContext ctx(world, file);
  Node* root = BuildStaged(world, doc, ctx);
  if (!root) {
    Report(ctx);
    return nullptr;
  }
  // Attaching is the last step, after errors are ruled out, so a failed load never reaches the
  // parent.
  root->SetParent(parent, false);
  return root;
}

Node* Instantiate(World& world, const Prefab& prefab, Node* parent) {
  return Instantiate(world, prefab.doc, prefab.name, parent);
}

Json Serialize(const Node* root, std::vector<Object*>* externals) {
  SaveContext s(root);
  Json j = SerializeNode(root, s);
  if (externals) *externals = s.externals;
  return j;
}

Node* Clone(Node* original, Node* parent) {
  if (!original) return nullptr;
  World& world = original->world();
  std::vector<Object*> externals;
  Json doc = Serialize(original, &externals);
  LoadContext ctx(world, "copy of " + original->Path());
  // The document and this list come from the same Serialize call and belong together: references
  // that leave the copied tree are found through it, so it must be set before building.
  ctx.externals = externals;
  Node* root = BuildStaged(world, doc, ctx);
  if (!root) {
    Report(ctx);
    return nullptr;
  }
  root->SetParent(parent, false);
  return root;
}

namespace {
// Builds every top-level node of a scene under a staged container and resolves its references;
// the container, or nullptr (nothing left behind) on a load error.
Node* BuildSceneStaged(World& world, const Json& doc, LoadContext& ctx) {
  if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array()) {
    ctx.Error("a scene must be an object with a 'nodes' array");
    return nullptr;
  }
  // The container gives the top-level nodes one common root, so '@' paths can reach from one to
  // another when they are resolved.
  Node* container = world.CreateStagedNode("<scene>");
  TreeBuilder b(world, ctx);
  const Json& nodes = doc["nodes"];
  for (size_t i = 0; i < nodes.size(); ++i)
    b.Build(nodes[i], container, "/nodes/" + std::to_string(i));
  ctx.Resolve(container);
  if (ctx.failed()) {
    world.DiscardStaged(container);
    return nullptr;
  }
  return container;
}
}  // namespace

bool LoadScene(World& world, const Json& doc, const std::string& file) {
  LoadContext ctx(world, file);
  Node* container = BuildSceneStaged(world, doc, ctx);
  if (!container) {
    Report(ctx);
    return false;
  }
  // Moving a child out shortens the container's list, so index 0 is taken each time; counting
  // upward would skip every second node.
  while (container->childCount() > 0)
    container->child(0)->SetParent(nullptr, false);
  world.DiscardStaged(container);
  return true;
}

std::vector<std::string> ValidateScene(World& world, const Json& doc, const std::string& file) {
  LoadContext ctx(world, file);
  if (Node* container = BuildSceneStaged(world, doc, ctx)) world.DiscardStaged(container);
  return ctx.errors();
}

std::vector<std::string> Validate(World& world, const Json& doc, const std::string& file) {
  LoadContext ctx(world, file);
  Node* root = BuildStaged(world, doc, ctx);
  if (root) world.DiscardStaged(root);
  return ctx.errors();
}

}  // namespace eng
