// The save format: every key the game keeps in the preference store (prefs.json in the data
// folder), built in one place and read top to bottom. Each entry names what it stores and the
// type of its value. The texts are what stored saves hold: renaming one silently drops that part
// of every player's progress, so they stay byte for byte as they are.
//
// Flags are integers: 1 is on or true; what counts as set is up to the reader (a settings switch
// is on only at exactly 1, a finished flag at anything above 0).
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/base/Prefs.h"

namespace bb::SaveKeys {

// ---- makeup progress ----------------------------------------------------------------------------

// string "{character},{level}": roster index of the current character and 0-based index of its
// current level, decimal without spaces ("3,1"). Absent: the first character's first level.
inline constexpr const char* kMakeupProgress = "makeup_progress";

// Reads "makeup_progress" into its two numbers; false when it is absent or not of that form.
inline bool ReadMakeupProgress(const eng::Prefs& prefs, int& character, int& level) {
  std::string text = prefs.GetString(kMakeupProgress, "");
  auto comma = text.find(',');
  if (comma == std::string::npos) return false;
  auto number = [](std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
  };
  return number(std::string_view(text).substr(0, comma), character) &&
         number(std::string_view(text).substr(comma + 1), level);
}

// ---- characters ---------------------------------------------------------------------------------

// int 1: the character has been played to the end of its last level (set by the unlock screen).
inline std::string Finished(std::string_view character) {
  return std::string(character) + "_finished";
}

// int, default 1: the number, counting from 1, of the next character to be unlocked. It goes on
// growing after the roster has wrapped around.
inline constexpr const char* kPlayerRoleNum = "player_role_num";

// ---- variants -----------------------------------------------------------------------------------

// A face part whose look the player picks from variants: the text that follows the character
// name in its key.
struct VariantPart {
  const char* suffix;
};

namespace Part {
inline constexpr VariantPart falseLashes{"_jiajiemao_"};       // false lashes, all three pairs
inline constexpr VariantPart eyeShadow{"_yanying_"};           // eye shadow, all three pairs
inline constexpr VariantPart eyeliner{"_yanxian_"};            // eyeliner, both pairs
inline constexpr VariantPart noseHighlight{"_bizigaoguang_"};  // nose highlight
inline constexpr VariantPart blush{"_saihong_"};               // blush
inline constexpr VariantPart lipstick{"_kouhong_"};            // lipstick, paint and finished layer
inline constexpr VariantPart browRight{"_huameiRight_"};       // eyebrow pencil, right
inline constexpr VariantPart browLeft{"_huameiLeft_"};         // eyebrow pencil, left
inline constexpr VariantPart lensRight{"_meitongRight_"};      // contact lens, right
inline constexpr VariantPart lensLeft{"_meitongLeft_"};        // contact lens, left
inline constexpr VariantPart hair{"_toufa_"};                  // hair
inline constexpr VariantPart headwear{"_toushi_"};             // headwear
inline constexpr VariantPart earrings{"_erhuan_"};             // earrings
inline constexpr VariantPart glasses{"_yanjing_"};             // glasses
inline constexpr VariantPart necklace{"_xianglian_"};          // necklace
inline constexpr VariantPart clothes{"_yifu_"};                // clothes
inline constexpr VariantPart facePattern{"_mianwen_"};         // face pattern
}  // namespace Part

// int, default 0: 0-based index of the variant chosen for one face part of one character
// ("juese_01_kouhong_"). Written by the tool that offers the choice, read by the layer bindings.
inline std::string Variant(std::string_view character, VariantPart part) {
  return std::string(character) + part.suffix;
}

// int: the dressing item chosen by a dressing tool whose template names its kind by word; the
// kinds' words make the same keys as their VariantParts ("juese_01" + "_toufa_"), which the layer
// bindings read. A word of no kind makes a key nothing reads.
inline std::string DressingVariant(std::string_view character, std::string_view word) {
  return std::string(character) + "_" + std::string(word) + "_";
}

// ---- eye-makeup finished flags ------------------------------------------------------------------

// An eye tool whose finished state outlives the tool until the next character is loaded: the
// text that follows the character name in its key.
struct EyeTool {
  const char* finishedSuffix;
};

namespace Eye {
inline constexpr EyeTool eyeliner{"_yanxianfinish_"};          // eyeliner
inline constexpr EyeTool eyeShadow{"_yanyingfinish_"};         // eye shadow
inline constexpr EyeTool falseLashes{"_jiajiemaofinish_"};     // false lashes
inline constexpr EyeTool doubleEyelid{"_shuangyanpifinish_"};  // double eyelid
}  // namespace Eye

// int 1 or 0, default 0: that eye makeup is on the character's face ("juese_01_yanxianfinish_").
inline std::string EyeFinished(std::string_view character, EyeTool tool) {
  return std::string(character) + tool.finishedSuffix;
}

// ---- gallery ------------------------------------------------------------------------------------

// int, default 0: the running gallery number, one more each time the player moves on to the next
// character.
inline constexpr const char* kLastGalleryNum = "last_gallery_num";

// Not a key itself: the name of one playthrough of one character, the gallery number padded with
// zeros to 8 digits, a hyphen and the character ("00000003-juese_05"). The look is stored as
// gallery/<name>.png, its likes under Likes(name).
inline std::string GalleryName(int number, std::string_view character) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", number);
  return std::string(digits) + "-" + std::string(character);
}

// int, default 0: likes earned by one playthrough, added level by level, for example
// "Likes_00000003-juese_05".
inline std::string Likes(std::string_view galleryName) {
  return "Likes_" + std::string(galleryName);
}

// int 1: the hint hand has shown the drag of this kind of tool (its level-plan id, "NieZi") once
// and the player has taken the tool; it is not shown for that kind again ("ToolHint_NieZi").
inline std::string ToolHintSeen(std::string_view toolId) {
  return "ToolHint_" + std::string(toolId);
}

// ---- settings -----------------------------------------------------------------------------------

// int, absent = on: sound effects, background music and vibration switches of the settings panel.
inline constexpr const char* kSoundOn = "SoundOn";
inline constexpr const char* kMusicOn = "MusicOn";
inline constexpr const char* kVibrateOn = "VibrateOn";
// float 0..1, absent = 1: the loudness of the sound effects and of the music, set by the settings
// panel's sliders. The switches above still turn each off whatever its loudness.
inline constexpr const char* kSoundVolume = "SoundVolume";
inline constexpr const char* kMusicVolume = "MusicVolume";

// ---- consent ------------------------------------------------------------------------------------

// int 1: the player has agreed to the privacy terms; the consent panel no longer shows.
inline constexpr const char* kUserChooseAgree = "UserChooseAgree";

// ---- first start --------------------------------------------------------------------------------

// string "true": present once the first-start user property has been reported.
inline constexpr const char* kFirstEnter = "FirstEnter";
// string "yyyy-MM-dd HH:mm:ss": local date and time of the first start.
inline constexpr const char* kFirstLaunchDate = "FirstLaunchDate";
// int 1: present once the next-day return has been reported.
inline constexpr const char* kSetFirstLaunchDate = "SetFirstLaunchDate";

// ---- story mode ---------------------------------------------------------------------------------

// int 1: the story tab is unlocked (written by the scene's wiring).
inline constexpr const char* kUnlockStory = "UnlockStory";
// int 1: the story tab has been opened once (its red dot is gone).
inline constexpr const char* kEnterStory = "EnterStory";
// int, default 1: the number of unlocked story levels. Levels unlock one after another, so every
// level below this number has been won (the story menu's stars).
inline constexpr const char* kUnlockStoryLevel = "UnlockStoryLevel";
// int, default 0: the highest level number of a story level entered. An unlocked level above it
// has never been played (the story menu's heart).
inline constexpr const char* kMaxStoryLevel = "maxStoryLevel";
// int, default 1: the highest unlocked level of the numbered level grid.
inline constexpr const char* kUnlockLevel = "UnlockLevel";
// int, default 0: the highest grid level reached.
inline constexpr const char* kCompleteNum = "CompleteNum";
// int, default 0: non-zero once the hint of grid level k + 1 was used ("hint_used0" is level 1).
inline std::string HintUsed(int k) {
  return "hint_used" + std::to_string(k);
}
// int, default 0: a one-shot request, set by the scene, to play the cat badge's animation.
inline constexpr const char* kAnimCatDex = "AnimCatDex";
// int, default 0: non-zero once the story tutorial has been seen to its end; tutorial steps
// then stay hidden.
inline constexpr const char* kTutorStep8 = "TutorStep8";
// int 1: the tutorial step shown by the node of that name has been shown ("TutorHand1").
inline std::string TutorialStep(std::string_view nodeName) {
  return std::string(nodeName);
}

// Whether the saved progress shows a finished makeup level: past the first level of the first
// character, or a character played to its end (the roster may have come round to the first one
// again). What unlocks the story tab, however the game was left after that level.
inline bool MakeupLevelFinished(const eng::Prefs& prefs) {
  int character = 0, level = 0;
  if (ReadMakeupProgress(prefs, character, level) && (character > 0 || level > 0)) return true;
  return prefs.GetInt(kPlayerRoleNum, 1) > 1 || prefs.GetInt(kLastGalleryNum, 0) > 0;
}

// ---- numbers read back --------------------------------------------------------------------------

// A damaged or edited store may hold any int: the running numbers are read within the range that
// means something, so that no count locks the first level or makes a name or index overflow.

// "UnlockStoryLevel", at least 1: the first story level is always open.
inline int ReadUnlockStoryLevel(const eng::Prefs& prefs) {
  return std::max(1, prefs.GetInt(kUnlockStoryLevel, 1));
}
// "maxStoryLevel", at least 0.
inline int ReadMaxStoryLevel(const eng::Prefs& prefs) {
  return std::max(0, prefs.GetInt(kMaxStoryLevel, 0));
}
// "UnlockLevel", from 1 to the grid's level count.
inline int ReadUnlockLevel(const eng::Prefs& prefs, int levelCount) {
  return std::clamp(prefs.GetInt(kUnlockLevel, 1), 1, std::max(1, levelCount));
}
// "last_gallery_num", at least 0 (a look's name never starts with a minus).
inline int ReadLastGalleryNum(const eng::Prefs& prefs) {
  return std::max(0, prefs.GetInt(kLastGalleryNum, 0));
}

}  // namespace bb::SaveKeys
