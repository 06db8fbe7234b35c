// A scene node: name, activation, ordered children, a 3D transform and an ordered list of
// components. Nodes are created and destroyed through their World.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace eng {

class World;
class Component;

class Node : public Object {
 public:
  ~Node() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& world() const { return *world_; }

  // ---- activation -------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // ---- hierarchy --------------------------------------------------------------------------
  // The parent, or nullptr for a top-level node of the scene.
  Node* parent() const;
  // Keeps the world position, rotation and scale unless worldPositionStays is false.
  void SetParent(Node* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* child(int index) const;
  std::vector<Node*> children() const;
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A descendant by relative path ("Panel/RawImage"); the empty path is this node.
  Node* Find(std::string_view path) const;
  // A direct child by name.
  Node* FindChild(std::string_view name) const;
  // The path from the top-level node of the scene, "A/B/C".
  std::string Path() const;
  // The path of this node relative to ancestor ("" for the ancestor itself).
  std::string PathFrom(const Node* ancestor) const;
  bool IsChildOf(const Node* ancestor) const;  // true for the node itself too
  Node* Root();                                // the top-level ancestor

  // ---- transform --------------------------------------------------------------------------
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 deg);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::FromEuler(deg)); }
  Vec3 lossyScale() const;

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().AffineInverse(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocal().MultiplyPoint(p); }
  // Bumped on every change of this node's world transform; caches compare against it.
  uint64_t transformVersion() const;
  // The newest transformVersion of any node: unchanged means no transform changed anywhere.
  static uint64_t latestTransformVersion();

  // ---- components -------------------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  // By registered type name; nullptr for an unknown name.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t) return t;
    return nullptr;
  }
  // By registered type name (or a registered base type's name).
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent())
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int ComponentIndex(const Component* c) const;

  // ---- messages ---------------------------------------------------------------------------
  // Calls the named handler on every component of this node, in component order. Returns whether
  // any answered; a required message that nobody answers logs an error.
  bool SendMessage(std::string_view message, const std::any& arg = {}, bool required = false);
  // The same on this node and then each ancestor up to the top.
  bool SendMessageUpwards(std::string_view message, const std::any& arg = {},
                          bool required = false);
  // The same on this node and every active descendant.
  bool BroadcastMessage(std::string_view message, const std::any& arg = {}, bool required = false);

  // ---- misc -------------------------------------------------------------------------------
  int layer = 0;                   // physics / rendering layer, 0..31
  bool dontDestroyOnLoad = false;  // survives a scene reload (top-level nodes only)

 private:
  friend class World;
  Node(World* world, std::string name);

  bool Deliver(std::string_view message, const std::any& arg);
  void MarkTransformDirty();
  void RefreshActivation(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>())
      out.push_back(t);
    for (auto& ch : children_)
      ch->CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  std::string name_;
  Node* parent_ = nullptr;  // the world's hidden root for top-level nodes
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;

  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_matrix_;
  mutable bool worldDirty_ = true;
  mutable uint64_t version_ = 1;
};

}  // namespace eng
