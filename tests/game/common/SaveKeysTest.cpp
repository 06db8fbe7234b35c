// Pins the text of every preference key: stored saves hold these texts, so a rename here must be
// a deliberate change of the save format, never an accident.
#include "game/common/SaveKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace K = bb::SaveKeys;

// The expected texts are written out as literals, so a change to a constant or to a part's suffix
// shows up as a failing row. The rows also fix how keys are built: a variant key is the character,
// an underscore, the part's text and a trailing underscore, and a gallery number is padded with
// zeros to eight digits, so 3 gives "00000003-juese_05". The like key puts "Likes_" in front of a
// complete gallery name.
TEST(SaveKeys, EveryKeyFamilyKeepsItsStoredText) {
  // The key is held as a std::string because some helpers build their text at run time; the
  // comparison below is then by content and not by pointer.
  struct Case {
    std::string key;
    const char* stored;
  } cases[] = {
      {K::kMakeupProgress, "makeup_progress"},
      {K::Finished("juese_01"), "juese_01_finished"},
      {K::kPlayerRoleNum, "player_role_num"},

      {K::Variant("juese_01", K::Part::falseLashes), "juese_01_jiajiemao_"},
      {K::Variant("juese_01", K::Part::eyeShadow), "juese_01_yanying_"},
      {K::Variant("juese_01", K::Part::eyeliner), "juese_01_yanxian_"},
      {K::Variant("juese_01", K::Part::noseHighlight), "juese_01_bizigaoguang_"},
      {K::Variant("juese_01", K::Part::blush), "juese_01_saihong_"},
      {K::Variant("juese_01", K::Part::lipstick), "juese_01_kouhong_"},
      {K::Variant("juese_01", K::Part::browRight), "juese_01_huameiRight_"},
      {K::Variant("juese_01", K::Part::browLeft), "juese_01_huameiLeft_"},
      {K::Variant("juese_01", K::Part::lensRight), "juese_01_meitongRight_"},
      {K::Variant("juese_01", K::Part::lensLeft), "juese_01_meitongLeft_"},
      {K::Variant("juese_01", K::Part::hair), "juese_01_toufa_"},
      {K::Variant("juese_01", K::Part::headwear), "juese_01_toushi_"},
      {K::Variant("juese_01", K::Part::earrings), "juese_01_erhuan_"},
      {K::Variant("juese_01", K::Part::glasses), "juese_01_yanjing_"},
      {K::Variant("juese_01", K::Part::necklace), "juese_01_xianglian_"},
      {K::Variant("juese_01", K::Part::clothes), "juese_01_yifu_"},
      {K::Variant("juese_01", K::Part::facePattern), "juese_01_mianwen_"},

      {K::EyeFinished("juese_02", K::Eye::eyeliner), "juese_02_yanxianfinish_"},
      {K::EyeFinished("juese_02", K::Eye::eyeShadow), "juese_02_yanyingfinish_"},
      {K::EyeFinished("juese_02", K::Eye::falseLashes), "juese_02_jiajiemaofinish_"},
      {K::EyeFinished("juese_02", K::Eye::doubleEyelid), "juese_02_shuangyanpifinish_"},

      {K::kLastGalleryNum, "last_gallery_num"},
      {K::GalleryName(3, "juese_05"), "00000003-juese_05"},
      {K::GalleryName(123456789, "juese_05"), "123456789-juese_05"},  // longer numbers are kept
      {K::Likes(K::GalleryName(0, "juese_01")), "Likes_00000000-juese_01"},

      {K::kSoundOn, "SoundOn"},
      {K::kMusicOn, "MusicOn"},
      {K::kVibrateOn, "VibrateOn"},
      {K::kUserChooseAgree, "UserChooseAgree"},
      {K::kFirstEnter, "FirstEnter"},
      {K::kFirstLaunchDate, "FirstLaunchDate"},
      {K::kSetFirstLaunchDate, "SetFirstLaunchDate"},

      {K::kUnlockStory, "UnlockStory"},
      {K::kEnterStory, "EnterStory"},
      {K::kUnlockStoryLevel, "UnlockStoryLevel"},
      {K::kMaxStoryLevel, "maxStoryLevel"},
      {K::kUnlockLevel, "UnlockLevel"},
      {K::kCompleteNum, "CompleteNum"},
      {K::HintUsed(0), "hint_used0"},
      {K::HintUsed(12), "hint_used12"},
      {K::kAnimCatDex, "AnimCatDex"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.key, c.stored);
}

// What the saved progress says about a finished makeup level, whatever else the store holds.
TEST(SaveKeys, AFinishedMakeupLevelReadsFromTheSavedProgress) {
  // The progress text holds two numbers split by a comma, and one of them above zero is enough:
  // "0,1" and "2,0" both count as finished. Negative, missing, spaced or non-numeric parts count
  // as not finished. A role or gallery number above zero also finishes the level, even when the
  // text is "0,0".
  struct Case {
    const char* progress;  // nullptr: absent
    int roleNum, galleryNum;
    bool finished;
  } cases[] = {
      {nullptr, 0, 0, false}, {"0,0", 0, 0, false},  {"0,1", 0, 0, true},   {"2,0", 0, 0, true},
      {"0,0", 2, 0, true},    {"0,0", 0, 1, true},   {"0,x", 0, 0, false},  {"1", 0, 0, false},
      {",3", 0, 0, false},    {"0, 1", 0, 0, false}, {"-1,0", 0, 0, false}, {"0,-2", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress ? c.progress : "(absent)");
    // Built anew for each row, since a row that writes nothing relies on finding the keys absent.
    eng::Prefs prefs;
    if (c.progress) prefs.SetString(K::kMakeupProgress, c.progress);
    // A zero in the row leaves the key unwritten, so those rows test a missing number and not a
    // stored 0.
    if (c.roleNum) prefs.SetInt(K::kPlayerRoleNum, c.roleNum);
    if (c.galleryNum) prefs.SetInt(K::kLastGalleryNum, c.galleryNum);
    EXPECT_EQ(K::MakeupLevelFinished(prefs), c.finished);
  }
}

}  // namespace
