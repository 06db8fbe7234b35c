// The preference store: int, float and string values by key, kept as one JSON object in
// "prefs.json" of the data folder. A damaged file is moved aside to "prefs.json.bad" and the
// store starts empty; saving never leaves a half-written file behind.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Prefs {
 public:
  using Value = std::variant<int, float, std::string>;

  // Loads dataDir/prefs.json (a missing file is an empty store); later saves go there.
  void Open(const std::string& dataDir);
  const std::string& path() const { return path_; }

  // A value of another type than asked for reads as the default.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the store if it changed since the last save; false when the write failed (the old
  // file is then intact).
  bool Save();
  bool dirty() const { return dirty_; }
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, Value, std::less<>> values_;
  std::string path_;
  bool dirty_ = false;
};

}  // namespace eng
