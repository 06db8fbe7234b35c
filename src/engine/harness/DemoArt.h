// Pictures drawn in code for the demo scene and for tests that need real-looking sprites without
// files: a soft gradient backdrop, an outlined disc, a radial glow, a five-pointed star and a
// rounded panel, all white or grey so sprite colours tint them. Provided under "Demo/..." names.
#pragma once

#include "engine/render/Image.h"

namespace eng {

class Resources;

class DemoArt {
 public:
  static Image Backdrop(int w, int h);
  static Image Disc(int size, float outline);
  static Image Glow(int size);
  static Image Star(int size);
  static Image Panel(int w, int h, int radius);
  // Puts "Demo/Backdrop", "Demo/Disc", "Demo/Glow", "Demo/Star", "Demo/Panel" sprites into the
  // resource cache.
  static void Provide(Resources& resources);
};

}  // namespace eng
