// One process at a time in a data folder: the holder keeps an advisory lock on the folder's lock
// file, which names its process id. Two instances saving into one folder would replace each
// other's files; the second one finds the lock held and is told who holds it. The lock goes with
// the process however it ends (a kill included), so the lock file of a dead process is taken over.
#pragma once

#include <string>

namespace eng {

class FolderLock {
 public:
  enum class State { Held, Busy, Unavailable };
  static constexpr const char* kFileName = "blushbox.lock";

  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  // Takes the lock of dir (created when missing). Busy: another live process holds it (its id in
  // holder()). Unavailable: the lock file cannot be made (a read-only folder, say).
  State Acquire(const std::string& dir);
  // The process id the lock file names when Busy; 0 when it names none.
  long holder() const { return holder_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  long holder_ = 0;
  std::string path_;
};

}  // namespace eng
