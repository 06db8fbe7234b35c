// Base of everything that lives in the scene, and the weak handle that reads as empty once the
// object is gone. Destruction is deferred to the end of the frame, so a handle stays valid for the
// rest of the frame in which Destroy was called.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace eng {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // A token that expires when the object is deleted; tweens and handles watch it.
  std::weak_ptr<const void> LifeToken() const { return life_; }
  // True once Destroy has been asked for, even if the object still exists this frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  void Expire() { life_.reset(); }
  bool destroying_ = false;

 private:
  std::shared_ptr<char> life_;
  template <class T>
  friend class Ref;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->life_;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

// A callback for something that may outlive object (a tween, a button, another object's event):
// it runs only while the object lives. fn gets the object first when it takes it (a member
// function, a lambda on T*), else just the caller's arguments (a lambda that captured this).
template <class T, class F>
auto WhileAlive(T* object, F fn) {
  return [ref = Ref<T>(object), fn = std::move(fn)](auto&&... args) {
    T* o = ref.get();
    if (!o) return;
    if constexpr (std::is_invocable_v<F&, T*, decltype(args)...>)
      std::invoke(fn, o, std::forward<decltype(args)>(args)...);
    else
      fn(std::forward<decltype(args)>(args)...);
  };
}

// A handle to a derived type, empty when the object is gone or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace eng
