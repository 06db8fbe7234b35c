// A findable anchor in the scene; it has no behaviour of its own.
#pragma once

#include "game/common/QimSingleMono.h"

namespace bb {

class LoadRoot : public QimSingleMono<LoadRoot> {};

}  // namespace bb
