#include "engine/base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace eng::files {

namespace fs = std::filesystem;

namespace {
WriteFaultHook gFaultHook;
constexpr size_t kChunk = 64 * 1024;

bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (gFaultHook && !gFaultHook(done)) {
      errno = EIO;
      return false;
    }
    size_t n = std::min(kChunk, size - done);
    ssize_t w = ::write(fd, data + done, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  if (gFaultHook && !gFaultHook(done)) {
    errno = EIO;
    return false;
  }
  return true;
}

// Moves a folder that sits under a temporary file's name to the first free name beside it: it
// would block every save through that name for good, and what it holds is not ours to delete.
bool MoveFolderAside(const std::string& tmp) {
  std::string aside = tmp + ".moved";
  for (int n = 1; EntryExists(aside); ++n)
    aside = tmp + ".moved." + std::to_string(n);
  if (::rename(tmp.c_str(), aside.c_str()) != 0) return false;
  LogWarning("a folder stood at '", tmp, "'; moved to '", aside, "'");
  return true;
}

// Creates the temporary file of a save as a new file. O_EXCL never opens an existing entry, so a
// link planted under the temporary name is neither followed nor its target truncated; such an
// entry (or the leftover of a crash) is removed -- unlink takes away the link, not its target --
// and the file is created afresh.
int CreateFresh(const std::string& tmp) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(tmp.c_str(), flags, 0644);
  if (fd < 0 && errno == EEXIST) {
    struct stat st {};
    bool folder = ::lstat(tmp.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    bool cleared = folder ? MoveFolderAside(tmp) : ::unlink(tmp.c_str()) == 0;
    if (cleared) fd = ::open(tmp.c_str(), flags, 0644);
  }
  return fd;
}

void SyncDir(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) {
  gFaultHook = std::move(hook);
}

// Opens a file for reading only when it is a regular file: a FIFO or a device planted under a
// picture's name would block the open or never end. O_NONBLOCK keeps the open itself from waiting
// on a FIFO; the descriptor is closed again unless fstat shows a regular file. -1 otherwise.
int OpenRegular(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace {
// The temporary file an atomic write of path goes through.
std::string TemporaryOf(const std::string& path) {
  return path + ".tmp";
}

// Reads up to limit bytes of a regular file; none when it is not one, cannot be read, or is
// longer than limit.
template <class Buffer>
std::optional<Buffer> ReadRegular(const std::string& path, size_t limit) {
  int fd = OpenRegular(path);
  if (fd < 0) return std::nullopt;
  // Read straight into a buffer of the file's size: growing it chunk by chunk copied a music
  // file several times over into fresh pages. A file that changes meanwhile still reads to its
  // end, within the limit.
  const size_t cap = limit < SIZE_MAX ? limit + 1 : limit;  // one byte more tells "too long"
  struct stat st {};
  size_t expected = std::min<size_t>(64 * 1024, cap);
  if (::fstat(fd, &st) == 0 && st.st_size > 0)
    expected = std::min(static_cast<size_t>(st.st_size) + 1, cap);
  Buffer out;
  out.resize(expected);
  size_t size = 0;
  bool ok = true;
  while (true) {
    if (size == out.size()) {
      if (size > limit) {
        ok = false;
        break;
      }
      out.resize(std::min(size * 2, cap));
    }
    ssize_t n = ::read(fd, out.data() + size, out.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok || size > limit) return std::nullopt;
  out.resize(size);
  return out;
}
}  // namespace

std::optional<std::string> ReadText(const std::string& path, size_t limit) {
  return ReadRegular<std::string>(path, limit);
}

std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path, size_t limit) {
  return ReadRegular<std::vector<unsigned char>>(path, limit);
}

std::optional<std::vector<unsigned char>> ReadHead(const std::string& path, size_t count) {
  int fd = OpenRegular(path);
  if (fd < 0) return std::nullopt;
  std::vector<unsigned char> out(count);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, out.data() + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);
  return out;
}

namespace {
// Writes data into a fresh temporary file beside path and flushes it; the temporary's name, or
// "" (logged) when it could not be written.
std::string WriteTemporary(const std::string& path, std::string_view data) {
  std::string tmp = TemporaryOf(path);
  int fd = CreateFresh(tmp);
  if (fd < 0) {
    LogError("cannot write '", tmp, "': ", std::strerror(errno));
    return {};
  }
  bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    LogError("writing '", path, "' failed: ", std::strerror(err));
    ::unlink(tmp.c_str());
    return {};
  }
  return tmp;
}
}  // namespace

bool WriteAtomic(const std::string& path, std::string_view data) {
  std::string tmp = WriteTemporary(path, data);
  if (tmp.empty()) return false;
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogError("cannot replace '", path, "': ", std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  SyncDir(fs::path(path).parent_path().string());
  return true;
}

NewFile WriteAtomicNew(const std::string& path, std::string_view data) {
  // Taken before anything is written: the usual case of a name in use costs no write.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return NewFile::Taken;
  std::string tmp = WriteTemporary(path, data);
  if (tmp.empty()) return NewFile::Failed;
  // link() makes the new name only where nothing is, a dangling link included, and never
  // follows one: the whole file appears under it at once, or nothing does.
  NewFile result = NewFile::Written;
  if (::link(tmp.c_str(), path.c_str()) != 0) {
    result = errno == EEXIST ? NewFile::Taken : NewFile::Failed;
    if (result == NewFile::Failed) LogError("cannot create '", path, "': ", std::strerror(errno));
  }
  ::unlink(tmp.c_str());
  if (result == NewFile::Written) SyncDir(fs::path(path).parent_path().string());
  return result;
}

bool WriteAtomic(const std::string& path, const std::vector<unsigned char>& data) {
  return WriteAtomic(path,
                     std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool EnsureDir(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool RemoveLeftoverTemporary(const std::string& path) {
  std::string tmp = TemporaryOf(path);
  // Only a file or a link: a folder under that name is moved aside by the next save instead.
  struct stat st {};
  if (::lstat(tmp.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(tmp.c_str()) == 0;
}

int RemoveLeftoverTemporaries(const std::string& dir, std::string_view suffix) {
  const size_t tmpLength = TemporaryOf("").size();
  const std::string tail = std::string(suffix) + TemporaryOf("");
  int removed = 0;
  for (const std::string& name : List(dir)) {
    if (name.size() <= tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail))
      continue;
    if (RemoveLeftoverTemporary(Join(dir, name.substr(0, name.size() - tmpLength)))) ++removed;
  }
  return removed;
}

bool Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::vector<std::string> List(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace eng::files
