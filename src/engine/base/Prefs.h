// The preference store: int, float and string values by key, kept as one JSON object in
// "prefs.json" of the data folder. Every save also refreshes the last good copy beside it
// ("prefs.json.good"). A damaged file is moved aside to a backup of its own ("prefs.json.bad",
// then "prefs.json.bad.1", ".2"... -- none is ever overwritten) and the store is restored from
// the last good copy, or starts empty without one. Saving never leaves a half-written file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Prefs {
 public:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  // Loads dataDir/prefs.json (a missing file is an empty store); later saves go there.
  void Open(const std::string& dataDir);
  const std::string& path() const { return path_; }
  // The last good copy of the store and the name the next damaged file is moved to.
  std::string goodPath() const { return path_ + ".good"; }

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
  const Values& values() const { return values_; }

  // The values of a store file; false when the text is not a JSON object. Values of a kind the
  // store does not hold are skipped with a warning; integers beyond int are clamped.
  static bool Parse(std::string_view text, Values& out);
  // The text a save writes.
  static std::string Serialize(const Values& values);

 private:
  // Moves a damaged file to the first free backup name; the name, or "" when it stayed.
  static std::string MoveAside(const std::string& file);
  void Put(std::string_view key, Value value);

  Values values_;
  std::string path_;
  bool dirty_ = false;
};

}  // namespace eng
