// Closes the shared GL context when the test program ends, so the driver's worker threads have
// finished before the leak checker stops the process to scan it.
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"

namespace {

class CloseGraphics : public ::testing::Environment {
 public:
  void TearDown() override { eng::Graphics::Shutdown(); }
};

[[maybe_unused]] ::testing::Environment* const kCloseGraphics =
    ::testing::AddGlobalTestEnvironment(new CloseGraphics);

}  // namespace
