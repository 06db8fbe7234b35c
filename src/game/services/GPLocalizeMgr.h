// Interface texts by key from tab-separated tables ("MultiLanguage" and any listed in the scene):
// line 0 names the languages, every later line holds a key and one text per language. The column
// is chosen once, at wake, from the system language.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace bb {

class GPLocalizeMgr : public eng::Component {
 public:
  std::string languageString = "English";  // kept for the scene; the system language decides
  std::vector<std::string> langFileNames;
  std::string missingTextString;

  static GPLocalizeMgr* Instance() { return instance_.get(); }
  // The platform's name of the system language ("English", "Chinese", ...); the app sets it from
  // the device locale or the --lang option before the scene loads.
  static void SetSystemLanguage(std::string name);
  static const std::string& SystemLanguage();
  // "English", "Chinese", ... for a locale code such as "zh_CN" or "en-US".
  static std::string LanguageNameFromLocale(std::string_view locale);
  // The platform's name for a language given by name in any case ("chinese") or by code ("zh",
  // "zh-CN"); another name passes through unchanged, so it reads the first column.
  static std::string LanguageName(std::string_view nameOrCode);

  std::string GetLocalizedValue(const std::string& key) const;
  // A caption the code fills in: the key's text, or fallback when there is no manager or no text,
  // with "{0}" replaced by value ("Level {0}" and "3" give "Level 3").
  static std::string Format(const std::string& key, std::string_view fallback,
                            std::string_view value);
  bool GetIsReady() const { return isReady_; }
  void InitMultilanguage();
  void LoadLocalizedText(const std::string& language);
  void AddLocalFile(const std::string& resourceName, const std::string& language);
  // Adds one table's entries for a language to out (later keys overwrite earlier ones).
  static void ParseTable(std::string_view text, const std::string& language,
                         std::map<std::string, std::string>& out);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<GPLocalizeMgr> instance_;
  std::map<std::string, std::string> localizedText_;
  bool isReady_ = false;
};

}  // namespace bb
