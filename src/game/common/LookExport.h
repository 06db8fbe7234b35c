// A stored look handed to the platform: the copy the game writes for it (the gallery's own file
// is never handed out, so nothing the platform does can change the gallery) and the name it
// goes by where the player keeps pictures.
#pragma once

#include <cstdint>
#include <string>

namespace bb {

class LookExport {
 public:
  // "Blushbox-<character>-<yyyy-MM-dd>", the date of a wall-clock time (DateText).
  static std::string PictureName(const std::string& character, int64_t wallSeconds);
  // The character of a gallery file: its name's part after the first '-', extension removed.
  static std::string CharacterOf(const std::string& lookPath);
  // Writes the look, decoded within the gallery's picture limits and encoded again, as
  // <folder>/<name>.png, removing the folder's earlier copies; its path, or "" (logged) when the
  // look cannot be read or the copy written.
  static std::string WriteCopy(const std::string& lookPath, const std::string& folder,
                               const std::string& name);
};

}  // namespace bb
