// Base of behaviours that have one well-known instance: every instance that wakes becomes the
// static instance (the last one wins); it reads as empty once that instance is gone.
#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() { return instance_.get(); }

 protected:
  void Awake() override { instance_ = Ref<T>(static_cast<T*>(this)); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace eng
