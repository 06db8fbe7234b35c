// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// Its name tells which test made it, so a folder left behind by a crash is easy to trace, and
// carries the process id and a counter: test processes run side by side (ctest -j, the dev and
// sanitizer suites at once) and a test may make several folders.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace bbtest {

// What this program's folders are named after. The test program names them after the running
// test (TempDir.cpp); the benchmarks, which have no test framework, define their own.
std::string TempDirLabel();

class TempDir {
 public:
  TempDir() {
    std::string name = "blushbox-" + TempDirLabel() + "-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter_++);
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_' && ch != '.')
        ch = '_';  // parameterised names carry '/'
    path_ = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view rel) const { return path_ + "/" + std::string(rel); }

  // Writes a file below the folder byte for byte, making its parent folders.
  void Write(std::string_view rel, std::string_view text) const {
    std::filesystem::path file = *this / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
  }

 private:
  static inline std::atomic<int> counter_{0};
  std::string path_;
};

}  // namespace bbtest
