// A findable anchor in the scene; it has no behaviour of its own.
#pragma once

#include "engine/scene/Singleton.h"

namespace bb {

class LoadRoot : public eng::Singleton<LoadRoot> {};

}  // namespace bb
