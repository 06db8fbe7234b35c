#include "engine/base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// A folder opens as a stream on Linux and throws on the first read, so only regular files are
// read; a read error part-way also reads as "no file".
std::optional<std::string> ReadText(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool WriteAtomic(const std::string& path, std::string_view data) {
  std::string dir = fs::path(path).parent_path().string();
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("cannot write '", tmp, "': ", std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    LogError("writing '", path, "' failed: ", std::strerror(err));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogError("cannot replace '", path, "': ", std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  SyncDir(dir);
  return true;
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

bool IsDir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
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
