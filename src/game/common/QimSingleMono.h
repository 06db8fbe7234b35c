// Base of the game's findable scene behaviours. Every instance that wakes becomes Instance(), so
// when two exist the one that woke last is found. Derived types with their own Awake call
// QimSingleMono<T>::Awake() first. Instance() reads as empty once its object is destroyed, rather
// than pointing at a dead behaviour.
#pragma once

#include "engine/scene/Singleton.h"

namespace bb {

template <class T>
class QimSingleMono : public eng::Singleton<T> {};

}  // namespace bb
