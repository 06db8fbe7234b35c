/*
 * Turns a stored look into a freshly encoded PNG in a hand-over folder and builds the names around
 * it. CharacterOf's result suits PictureName, whose result suits WriteCopy's name. Nothing is kept
 * between calls except the folder's contents.
 */
#include "game/common/LookExport.h"

#include <cctype>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "game/common/DateText.h"
#include "game/common/GalleryStore.h"

namespace bb {

std::string LookExport::PictureName(const std::string& character, int64_t wallSeconds) {
  // The character comes from a file name in the data folder: only plain characters pass.
  std::string plain;
  // Works byte by byte, so a two-byte UTF-8 letter can become two underscores; the cast keeps
  // negative char values out of isalnum, where they are undefined.
  for (char c : character.substr(0, 40))
    plain += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
  return "Blushbox-" + plain + "-" + DateText::Format(wallSeconds).substr(0, 10);
}

std::string LookExport::CharacterOf(const std::string& lookPath) {
  size_t slash = lookPath.find_last_of('/');
  std::string file = slash == std::string::npos ? lookPath : lookPath.substr(slash + 1);
  std::string stem = file.substr(0, file.find_last_of('.'));
  // "gallery/00000003-juese_05.png" gives "juese_05"; later hyphens stay in the character, and a
  // stem without one is returned whole.
  size_t dash = stem.find('-');
  return dash == std::string::npos ? stem : stem.substr(dash + 1);
}

std::string LookExport::WriteCopy(const std::string& lookPath, const std::string& folder,
                                  const std::string& name) {
  // Decoded before the folder is touched, so an unreadable look leaves the earlier copies in
  // place.
  eng::Image look = GalleryStore::LoadPicture(lookPath);
  if (look.empty()) {
    eng::LogWarning("the look '", lookPath, "' cannot be read; nothing is handed over");
    return {};
  }
  if (folder.empty() || !eng::files::EnsureDir(folder)) {
    eng::LogError("no folder for the copies of looks at '", folder, "'");
    return {};
  }
  // One copy at a time: the folder only holds what was last handed over.
  for (const std::string& old : eng::files::List(folder))
    if (old.size() > 4 && old.substr(old.size() - 4) == ".png")
      eng::files::Remove(eng::files::Join(folder, old));
  std::string path = eng::files::Join(folder, name + ".png");
  if (!eng::files::WriteAtomic(path, look.EncodePng())) return {};
  return path;
}

}  // namespace bb
