// The component registry: type name → factory, field table and named methods. Loading,
// instantiating, copying and finding a component kind by name all use this one table.
// Register a type in its own source file:
//
//   ENG_REGISTER(Spinner) {
//     t.Field("speed", &Spinner::speed).Method("Spin", &Spinner::Spin);
//   }
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Json.h"

namespace eng {

// Access to one field without knowing its class. The functions Builder makes cast the component
// statically to the registered class, so pass only a component of that class or one derived from
// it.
struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&, SaveContext&)> write;
};

// The same static cast applies here: call needs a component of the class that registered the
// method.
struct MethodInfo {
  std::string name;
  std::function<void(Component&, const std::any&)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  // void while no base has been declared through Builder::Base.
  std::type_index baseType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component*)> isA;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  // Own entries first, then the registered base type's.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  const ComponentType* base() const;
  // Every field of this type and its bases, base fields first.
  std::vector<const FieldInfo*> AllFields() const;
};

// Converts a message argument to what a method takes: int, float, bool, string or none.
template <class A>
A MessageArg(const std::any& a);

// Maps names and C++ types to ComponentType entries. Registration fills an entry through Builder;
// the lookups hand out const pointers that the registry keeps owning.
class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  // Fills one table entry through chained calls. It holds a reference to an entry owned by the
  // registry, and T fixes the class that the stored functions cast to.
  template <class T>
  class Builder {
   public:
    explicit Builder(ComponentType& t) : t_(t) {}

    // M is deduced from the member pointer and selects the Codec, so a field type needs a Codec
    // specialisation to be registered. Reading goes straight into the member, without a setter.
    template <class M>
    Builder& Field(std::string name, M T::*member) {
      t_.fields.push_back(FieldInfo{std::move(name),
                                    [member](Component& c, const Json& j, LoadContext& ctx) {
                                      return Codec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                                    },
                                    [member](const Component& c, SaveContext& s) {
                                      return Codec<M>::Write(static_cast<const T&>(c).*member, s);
                                    }});
      return *this;
    }
    // A field read and written through functions (a property with side effects).
    template <class M>
    Builder& Property(std::string name, std::function<M(const T&)> get,
                      std::function<void(T&, const M&)> set) {
      t_.fields.push_back(FieldInfo{std::move(name),
                                    [set](Component& c, const Json& j, LoadContext& ctx) {
                                      // Read into a temporary first, so a value that fails to
                                      // parse never reaches the setter and its side effects.
                                      M v{};
                                      if (!Codec<M>::Read(j, v, ctx)) return false;
                                      set(static_cast<T&>(c), v);
                                      return true;
                                    },
                                    [get](const Component& c, SaveContext& s) {
                                      return Codec<M>::Write(get(static_cast<const T&>(c)), s);
                                    }});
      return *this;
    }
    // The message argument is ignored, so a method without parameters can be called with one
    // attached.
    Builder& Method(std::string name, void (T::*fn)()) {
      t_.methods.push_back(
          {std::move(name), [fn](Component& c, const std::any&) { (static_cast<T&>(c).*fn)(); }});
      return *this;
    }
    template <class A>
    Builder& Method(std::string name, void (T::*fn)(A)) {
      using Arg = std::decay_t<A>;
      // Decay turns a parameter such as const std::string& into std::string, which picks the
      // MessageArg specialisation. The converted temporary lives until the call returns, so a
      // reference parameter is valid during the method but must not be kept.
      t_.methods.push_back({std::move(name), [fn](Component& c, const std::any& a) {
                              (static_cast<T&>(c).*fn)(MessageArg<Arg>(a));
                            }});
      return *this;
    }
    // Stores just the type, not a pointer to its entry. B may therefore be registered after T,
    // which matters because static initialisation order across source files is not fixed.
    template <class B>
    Builder& Base() {
      t_.baseType = typeid(B);
      return *this;
    }

   private:
    ComponentType& t_;
  };

  template <class T>
  Builder<T> Register(std::string name) {
    ComponentType& t = Add(std::move(name), typeid(T));
    // An abstract class cannot be constructed, so the branch is dropped at compile time and create
    // stays empty; check it before calling.
    if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::make_unique<T>(); };
    // The dynamic cast also accepts classes derived from T, and a null component gives false.
    t.isA = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    return Builder<T>(t);
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  ComponentType& Add(std::string name, std::type_index type);
  // The transparent comparator lets Find look up a string_view without building a std::string.
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byType_;
};

// The function is declared first so the initialiser can call it, and the macro ends on its
// signature so the braces that follow become its body. Registration runs as the static bool is
// initialised. Type is pasted into identifiers, so it must be a single unqualified name; Name may
// differ from it.
#define ENG_REGISTER_NAMED(Type, Name)                                        \
  static void EngRegister_##Type(::eng::ComponentRegistry::Builder<Type>& t); \
  [[maybe_unused]] static const bool kEngRegistered_##Type = [] {             \
    auto b = ::eng::ComponentRegistry::Global().Register<Type>(Name);         \
    EngRegister_##Type(b);                                                    \
    return true;                                                              \
  }();                                                                        \
  static void EngRegister_##Type([[maybe_unused]] ::eng::ComponentRegistry::Builder<Type>& t)

// Uses the class name as written: ENG_REGISTER(Spinner) is found under "Spinner".
#define ENG_REGISTER(Type) ENG_REGISTER_NAMED(Type, #Type)

}  // namespace eng
