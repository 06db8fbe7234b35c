// Base of everything that lives in the scene, and the weak handle that reads as empty once the
// object is gone. Destruction is deferred to the end of the frame, so a handle stays valid for the
// rest of the frame in which Destroy was called.
#pragma once

#include <memory>
#include <type_traits>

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

// A handle to a derived type, empty when the object is gone or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace eng
