#include "engine/base/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {

using nlohmann::json;

void Prefs::Open(const std::string& dataDir) {
  values_.clear();
  dirty_ = false;
  files::EnsureDir(dataDir);
  path_ = files::Join(dataDir, "prefs.json");
  auto text = files::ReadText(path_);
  if (!text) return;
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    std::string bad = path_ + ".bad";
    files::Rename(path_, bad);
    LogWarning("preference file '", path_, "' is damaged; moved to '", bad,
               "' and starting with an empty store");
    return;
  }
  for (auto& [key, v] : doc.items()) {
    if (v.is_number_integer()) {
      values_[key] = v.get<int>();
    } else if (v.is_number_float()) {
      values_[key] = v.get<float>();
    } else if (v.is_string()) {
      values_[key] = v.get<std::string>();
    } else {
      LogWarning("preference '", key, "' has an unsupported value; ignored");
    }
  }
}

int Prefs::GetInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}

void Prefs::SetFloat(std::string_view key, float value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool Prefs::Save() {
  if (path_.empty() || !dirty_) return true;
  json doc = json::object();
  for (auto& [key, v] : values_)
    std::visit([&](auto& x) { doc[key] = x; }, v);
  if (!files::WriteAtomic(path_, doc.dump(1))) return false;
  dirty_ = false;
  return true;
}

}  // namespace eng
