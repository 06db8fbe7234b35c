// Shared GPU pages for small pictures. Drawing a picture with the stock sprite or UI material
// binds its page instead of a texture of its own, so a run of pictures on one page (a
// character's layers, the buttons and icons of a screen) goes out as one draw call on any driver.
// A picture is placed on its first draw, in the newest page of its group, or a new page when it
// does not fit there, so pictures drawn one after the other share a page; it keeps its own pixels
// on the CPU and is uploaded again when they change. A page is freed with its last picture, so a
// group released together (a character) takes its pages with it.
//
// Each picture sits in a border of its own edge pixels, so smooth sampling anywhere in its [0, 1]
// texture square reads what the picture's own clamped texture would. Pictures that are not in a
// group, not RGBA, point-sampled or larger than kMaxPicture keep their own texture.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Math.h"

namespace eng {

class Texture;

class TextureAtlas {
 public:
  // Small enough that a page half filled wastes little, large enough for a character's face.
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPicture = kPageSize - 2;  // with its frame, one page

  struct Slot {
    const Texture* page = nullptr;
    Rect uv;  // the picture's texture square in the page's texture coordinates
  };

  // The picture's slot, placing and uploading it first; nullopt when it is drawn on its own
  // (or there is no GL context).
  static std::optional<Slot> Find(const Texture& picture);
  // Called as a picture goes: its page goes with the last of its pictures.
  static void Forget(const Texture& picture);
  // Pages the group holds now.
  static int pageCount(const std::string& group);
};

}  // namespace eng
