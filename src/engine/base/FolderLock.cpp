#include "engine/base/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock; the file stays for the next holder
}

FolderLock::State FolderLock::Acquire(const std::string& dir) {
  files::EnsureDir(dir);
  path_ = files::Join(dir, kFileName);
  // Never through a link: the file is written to.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogWarning("cannot open the data folder's lock file '", path_, "': ", std::strerror(errno));
    return State::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    holder_ = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    if (err == EWOULDBLOCK) return State::Busy;
    LogWarning("cannot lock '", path_, "': ", std::strerror(err));
    return State::Unavailable;
  }
  // Ours now, whatever a process that died with it had written.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size()))
    LogWarning("cannot write the process id into '", path_, "'");
  fd_ = fd;
  return State::Held;
}

}  // namespace eng
