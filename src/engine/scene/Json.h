// JSON and the codecs that read and write component fields in prefab and scene files.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Ease.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace eng {

using Json = nlohmann::json;

class Node;
class Component;
class World;

// Collects errors and deferred references while a prefab or scene document is built.
class LoadContext {
 public:
  LoadContext(World& world, std::string file) : world_(world), file_(std::move(file)) {}

  World& world() const { return world_; }
  const std::string& file() const { return file_; }
  // The JSON path being read ("/children/0/components/1/speed").
  std::string path;
  void Error(std::string_view message);
  bool failed() const { return !errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

  // References inside the document ("@A/B", "@A/B:Type", "@#0/#2:#1") resolve once the whole
  // tree exists. assign receives nullptr when the reference was null.
  void DeferNode(std::string ref, std::function<void(Node*)> assign);
  void DeferComponent(std::string ref, std::function<bool(Component*)> assign);
  // Objects outside the document that a live copy keeps pointing at ({"$ext": index}).
  std::vector<Object*> externals;
  Object* External(const Json& j);

  // Resolves every deferred reference against root; errors for references that point nowhere.
  void Resolve(Node* root);

 private:
  struct Deferred {
    std::string ref, path;
    std::function<void(Node*)> node;
    std::function<bool(Component*)> component;
  };
  World& world_;
  std::string file_;
  std::vector<std::string> errors_;
  std::vector<Deferred> deferred_;
};

// Turns references into document paths when a live tree is written out for copying.
class SaveContext {
 public:
  explicit SaveContext(const Node* root) : root_(root) {}
  Json NodeRef(const Node* n);
  Json ComponentRef(const Component* c);
  std::vector<Object*> externals;

 private:
  Json External(Object* o);
  const Node* root_;
};

template <class T, class Enable = void>
struct Codec;

// Optional names for an enum's values; an enum without them reads and writes as its integer.
template <class E>
struct EnumNames {
  static constexpr const char* const* names = nullptr;
  static constexpr int count = 0;
};

#define ENG_ENUM_NAMES(E, ...)                                     \
  template <>                                                      \
  struct eng::EnumNames<E> {                                       \
    static constexpr const char* const kList[] = {__VA_ARGS__};    \
    static constexpr const char* const* names = kList;             \
    static constexpr int count = sizeof(kList) / sizeof(kList[0]); \
  }

// A number that does not fit the field's type is a bad value, not a wrapped or undefined one.
template <class T>
bool NumberFits(const Json& j) {
  using L = std::numeric_limits<T>;
  if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number_integer()) return true;  // every integer is within a float's range
    double d = j.get<double>();
    return std::isfinite(d) && d >= static_cast<double>(L::lowest()) &&
           d <= static_cast<double>(L::max());
  } else {
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(L::max());
    if (j.is_number_integer()) {
      auto i = j.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>)
        return i >= 0 && static_cast<uint64_t>(i) <= L::max();
      else
        return i >= static_cast<int64_t>(L::lowest()) && i <= static_cast<int64_t>(L::max());
    }
    // Strictly inside the range: max() itself may round up as a double.
    double d = j.get<double>();
    return std::isfinite(d) && d > static_cast<double>(L::lowest()) - 1 &&
           d < static_cast<double>(L::max()) + 1;
  }
}

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, LoadContext&) {
    if (!j.is_number() || !NumberFits<T>(j)) return false;
    v = j.get<T>();
    return true;
  }
  static Json Write(const T& v, SaveContext&) { return v; }
};

template <>
struct Codec<bool> {
  static bool Read(const Json& j, bool& v, LoadContext&) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer())
      v = j.get<int>() != 0;
    else
      return false;
    return true;
  }
  static Json Write(const bool& v, SaveContext&) { return v; }
};

template <>
struct Codec<std::string> {
  static bool Read(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, SaveContext&) { return v; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& v, LoadContext&) {
    if (j.is_number_integer()) {
      if (!NumberFits<int>(j)) return false;
      int i = j.get<int>();
      // With names, only the named values exist.
      if (EnumNames<E>::count > 0 && (i < 0 || i >= EnumNames<E>::count)) return false;
      v = static_cast<E>(i);
      return true;
    }
    if (j.is_string()) {
      auto s = j.get<std::string>();
      for (int i = 0; i < EnumNames<E>::count; ++i)
        if (s == EnumNames<E>::names[i]) {
          v = static_cast<E>(i);
          return true;
        }
    }
    return false;
  }
  static Json Write(const E& v, SaveContext&) {
    int i = static_cast<int>(v);
    if (i >= 0 && i < EnumNames<E>::count) return EnumNames<E>::names[i];
    return i;
  }
};

template <>
struct Codec<Ease> {
  static bool Read(const Json& j, Ease& v, LoadContext&);
  static Json Write(const Ease& v, SaveContext&) { return EaseName(v); }
};

template <>
struct Codec<Vec2> {
  static bool Read(const Json& j, Vec2& v, LoadContext&);
  static Json Write(const Vec2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
  static bool Read(const Json& j, Vec3& v, LoadContext&);
  static Json Write(const Vec3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vec4> {
  static bool Read(const Json& j, Vec4& v, LoadContext&);
  static Json Write(const Vec4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
  static bool Read(const Json& j, Color& v, LoadContext&);
  static Json Write(const Color& v, SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
bool ParseHexColor(std::string_view text, Color& out);

template <class T>
struct Codec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) return false;
    v.clear();
    v.resize(j.size());
    std::string base = ctx.path;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.path = base + "/" + std::to_string(i);
      if (!ReadElement(j[i], v, i, ctx)) {
        ctx.path = base;
        return false;
      }
    }
    ctx.path = base;
    return true;
  }
  static Json Write(const std::vector<T>& v, SaveContext& s) {
    Json out = Json::array();
    for (auto& e : v)
      out.push_back(Codec<T>::Write(e, s));
    return out;
  }

 private:
  // References resolve later, into the element's slot, so they go through the index.
  static bool ReadElement(const Json& j, std::vector<T>& v, size_t i, LoadContext& ctx);
};

template <class T>
struct Codec<std::optional<T>> {
  static bool Read(const Json& j, std::optional<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    // Read in place: references inside resolve later into the slots they were read into, so a
    // temporary would leave them writing into a dead object.
    std::optional<T> previous = std::move(v);
    v.emplace();
    if (!Codec<T>::Read(j, *v, ctx)) {
      v = std::move(previous);
      return false;
    }
    return true;
  }
  static Json Write(const std::optional<T>& v, SaveContext& s) {
    return v ? Codec<T>::Write(*v, s) : Json(nullptr);
  }
};

template <class T>
struct RefCodec;

template <class T>
struct Codec<Ref<T>> {
  // Reads into a slot found again at resolve time through get.
  static bool ReadInto(const Json& j, std::function<Ref<T>*()> slot, LoadContext& ctx);
  static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    Ref<T>* p = &v;
    return ReadInto(
        j, [p] { return p; }, ctx);
  }
  static Json Write(const Ref<T>& v, SaveContext& s);
};

template <class T>
bool Codec<std::vector<T>>::ReadElement(const Json& j, std::vector<T>& v, size_t i,
                                        LoadContext& ctx) {
  if constexpr (requires { &Codec<T>::ReadInto; }) {
    auto* vec = &v;
    return Codec<T>::ReadInto(
        j, [vec, i]() -> T* { return i < vec->size() ? &(*vec)[i] : nullptr; }, ctx);
  } else {
    return Codec<T>::Read(j, v[i], ctx);
  }
}

}  // namespace eng

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace eng {

template <class T>
bool Codec<Ref<T>>::ReadInto(const Json& j, std::function<Ref<T>*()> slot, LoadContext& ctx) {
  if (j.is_null()) {
    if (auto* r = slot()) r->reset();
    return true;
  }
  if (j.is_object() && j.contains("$ext")) {
    Object* o = ctx.External(j);
    if (auto* r = slot()) *r = Ref<T>(dynamic_cast<T*>(o));
    return true;
  }
  if (!j.is_string()) return false;
  std::string ref = j.get<std::string>();
  if (ref.empty() || ref[0] != '@') return false;
  if constexpr (std::is_base_of_v<Node, T>) {
    ctx.DeferNode(ref, [slot](Node* n) {
      if (auto* r = slot()) *r = Ref<T>(n);
    });
  } else {
    ctx.DeferComponent(ref, [slot](Component* c) {
      T* t = dynamic_cast<T*>(c);
      if (c && !t) return false;
      if (auto* r = slot()) *r = Ref<T>(t);
      return true;
    });
  }
  return true;
}

template <class T>
Json Codec<Ref<T>>::Write(const Ref<T>& v, SaveContext& s) {
  if constexpr (std::is_base_of_v<Node, T>)
    return s.NodeRef(v.get());
  else
    return s.ComponentRef(v.get());
}

}  // namespace eng
