// Reads and writes the game's JSON documents as plain records. A record type describes its fields
// through JsonRecord<T>, which has Read (object → record; a missing key keeps the default) and
// Write (record → object). Lists of records and of strings read and write as JSON arrays.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Json.h"

namespace bb {

template <class T>
struct JsonRecord;

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::vector<E>> : std::true_type {};

class JsonUtil {
 public:
  // The wrapper through which a bare list travels as the value of "data".
  template <class T>
  struct Pack {
    T data{};
  };

  // None when the text is "null", is not JSON at all, or is not the shape of T (with a warning
  // in the last two cases).
  template <class T>
  static std::optional<T> fromJson(std::string_view json);
  // As fromJson, but none also when any key the record reads holds a value of another type (or
  // null), or a list it reads has an element of another type: a document of the wrong shape is
  // not used at all rather than read in part.
  template <class T>
  static std::optional<T> fromJsonExact(std::string_view json);
  template <class T>
  static std::string toJson(const T& obj);
  template <class T>
  static std::string toJson(const std::optional<T>& obj) {
    return obj ? toJson(*obj) : "null";
  }

  // ---- field helpers for JsonRecord types -------------------------------------------------
  // Reads obj[key] into out when present and of the right type; warns and keeps out otherwise.
  template <class T>
  static void Field(const eng::Json& obj, const char* key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_null()) {
      if (shapeFaults_) ++*shapeFaults_;
      return;
    }
    if (!ReadValue(*it, out)) {
      eng::LogWarning("JSON field '", key, "' has the wrong type; ignored");
      if (shapeFaults_) ++*shapeFaults_;
    }
  }
  static bool ReadValue(const eng::Json& j, int& out);
  static bool ReadValue(const eng::Json& j, std::string& out);
  template <class E>
  static bool ReadValue(const eng::Json& j, std::vector<E>& out);
  template <class T, class = decltype(JsonRecord<T>::Read)>
  static bool ReadValue(const eng::Json& j, T& out) {
    if (!j.is_object()) return false;
    JsonRecord<T>::Read(j, out);
    return true;
  }

  static eng::Json WriteValue(int v) { return v; }
  static eng::Json WriteValue(const std::string& v) { return v; }
  template <class E>
  static eng::Json WriteValue(const std::vector<E>& v) {
    eng::Json a = eng::Json::array();
    for (auto& e : v)
      a.push_back(WriteValue(e));
    return a;
  }
  template <class T, class = decltype(JsonRecord<T>::Write)>
  static eng::Json WriteValue(const T& v) {
    return JsonRecord<T>::Write(v);
  }

 private:
  static std::optional<eng::Json> Parse(std::string_view json);
  // While an exact read runs: the number of values of the wrong type met so far.
  static inline thread_local int* shapeFaults_ = nullptr;
};

template <class T>
struct JsonRecord<JsonUtil::Pack<T>> {
  static void Read(const eng::Json& j, JsonUtil::Pack<T>& p) { JsonUtil::Field(j, "data", p.data); }
  static eng::Json Write(const JsonUtil::Pack<T>& p) {
    return eng::Json{{"data", JsonUtil::WriteValue(p.data)}};
  }
};

template <class E>
bool JsonUtil::ReadValue(const eng::Json& j, std::vector<E>& out) {
  if (!j.is_array()) return false;
  std::vector<E> list;
  for (auto& e : j) {
    E value{};
    if (ReadValue(e, value)) {
      list.push_back(std::move(value));
    } else {
      eng::LogWarning("JSON list element of the wrong type (", e.type_name(), ") skipped");
      if (shapeFaults_) ++*shapeFaults_;
    }
  }
  out = std::move(list);
  return true;
}

template <class T>
std::optional<T> JsonUtil::fromJson(std::string_view json) {
  if (json == "null") return std::nullopt;
  auto doc = Parse(json);
  if (!doc) return std::nullopt;
  // A bare list reads as the "data" of a Pack. The parsed value is wrapped rather than the text,
  // so text after the list cannot add keys of its own to the wrapper.
  if constexpr (IsList<T>::value) {
    Pack<T> pack;
    if (!ReadValue(eng::Json{{"data", *doc}}, pack) || !doc->is_array()) {
      eng::LogWarning("JSON document is not a list");
      return std::nullopt;
    }
    return std::move(pack.data);
  } else {
    T record{};
    if (!ReadValue(*doc, record)) {
      eng::LogWarning("JSON document is not an object");
      return std::nullopt;
    }
    return record;
  }
}

template <class T>
std::optional<T> JsonUtil::fromJsonExact(std::string_view json) {
  int faults = 0;
  int* outer = std::exchange(shapeFaults_, &faults);
  std::optional<T> record = fromJson<T>(json);
  shapeFaults_ = outer;
  if (record && faults > 0) {
    eng::LogWarning("JSON document has ", faults, " value(s) of the wrong type; not used");
    return std::nullopt;
  }
  return record;
}

// Texts from outside may hold bytes that are not UTF-8; they are written as replacement
// characters instead of throwing.
inline constexpr auto kReplaceBadUtf8 = eng::Json::error_handler_t::replace;

template <class T>
std::string JsonUtil::toJson(const T& obj) {
  if constexpr (IsList<T>::value) {
    // Written as {"data":[...]}; the list is what lies between the 8-character opening and the
    // closing brace.
    std::string text = WriteValue(Pack<T>{obj}).dump(-1, ' ', false, kReplaceBadUtf8);
    return text.substr(8, text.size() - 9);
  } else {
    return WriteValue(obj).dump(-1, ' ', false, kReplaceBadUtf8);
  }
}

}  // namespace bb
