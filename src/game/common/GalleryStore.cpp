/*
 * Keeps looks as picture files in one folder, picks the ones to list and words their likes. A
 * picture and its likes meet only through the file name: Store names the file after the gallery
 * name, and LikesOf strips a path back to that name to find the preference entry. Preferences are
 * only read here, so a stored look is listed once its likes have been recorded elsewhere. An empty
 * folder string means there is no gallery, and listing, storing and deleting stop early on it.
 */
#include "game/common/GalleryStore.h"

#include <algorithm>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "game/common/SaveKeys.h"

namespace bb {

namespace {
// The folder is cut off first, so a dot in a folder name cannot pass for the extension; only the
// last dot counts, and "a.b/look.1.png" gives "look.1".
std::string Stem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

bool GalleryStore::IsPng(const std::string& path) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Only a regular file is opened, without blocking: a FIFO named like a picture would hold the
  // home screen in open() forever.
  auto head = eng::files::ReadHead(path, 8);
  // The size test must come first: std::equal compares only as many bytes as head holds, so an
  // empty file would otherwise match.
  return head && head->size() == 8 && std::equal(head->begin(), head->end(), kSignature);
}

eng::Image GalleryStore::LoadPicture(const std::string& path) {
  return eng::Image::LoadFile(path, kPictureLimits);
}

int GalleryStore::LikesOf(const std::string& path) const {
  return prefs_.GetInt(SaveKeys::Likes(Stem(path)), 0);
}

std::vector<std::string> GalleryStore::ListLooks() const {
  std::vector<std::string> out;
  if (folder_.empty()) return out;
  for (auto& name : eng::files::List(folder_)) {
    // The length test keeps size() - 4 from wrapping round on short names.
    if (name.size() < 4 || name.substr(name.size() - 4) != ".png") continue;
    std::string path = eng::files::Join(folder_, name);
    // Likes are checked before the file is opened, so pictures without likes drop out silently and
    // the warning below concerns only liked ones.
    if (LikesOf(path) <= 0) continue;
    if (!IsPng(path)) {
      eng::LogWarning("gallery file '", path, "' is not a PNG picture; skipped");
      continue;
    }
    out.push_back(path);
  }
  return out;
}

bool GalleryStore::Store(const eng::Image& image, const std::string& galleryName) const {
  if (folder_.empty()) {
    eng::LogError("the gallery folder cannot be created; the look of ", galleryName,
                  " is not stored");
    return false;
  }
  std::string path = PathOf(galleryName);
  if (!eng::files::WriteAtomic(path, image.EncodePng())) {
    eng::LogError("the look of ", galleryName, " could not be written to ", path);
    return false;
  }
  return true;
}

int GalleryStore::RemoveAll() const {
  if (folder_.empty()) return 0;
  // Half-written pictures go first and are not part of the returned count.
  RemoveLeftovers(folder_);
  int removed = 0;
  for (auto& name : eng::files::List(folder_)) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".png") continue;
    std::string path = eng::files::Join(folder_, name);
    if (eng::files::Remove(path))
      ++removed;
    else
      eng::LogWarning("gallery file '", path, "' could not be deleted");
  }
  return removed;
}

int GalleryStore::RemoveLeftovers(const std::string& folder) {
  int removed = eng::files::RemoveLeftoverTemporaries(folder, ".png");
  if (removed > 0) eng::Log("gallery: removed ", removed, " picture(s) left half-written");
  return removed;
}

std::string GalleryStore::LikesText(long long likes) {
  if (likes <= 9999) return std::to_string(likes);
  // Tenths of thousands rounded to nearest on the integer itself (ties to even), so the gallery
  // and the finish screen show one look's likes alike.
  long long tenths = likes / 100, rest = likes % 100;
  // 10150 gives tenths 101 and rest 50, and the odd 101 rounds up to "10.2k"; 10050 gives an even
  // 100, which stays and reads "10k".
  if (rest > 50 || (rest == 50 && tenths % 2 == 1)) ++tenths;
  std::string number = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    number += '.';
    number += static_cast<char>('0' + tenths % 10);
  }
  number += 'k';
  return number;
}

}  // namespace bb
