/*
 * Slides the finish screen in, counts progress from the previous level to the one just done while
 * the likes count up, and slides out again when the player goes on. OnShow writes the starting
 * values and builds one tween sequence: the slide, the effect, then the fill with the caption and
 * likes alongside. The sequence is targeted at this object, which lets OnQuit stop it at any
 * point. CountLikes stores the new total before its animation begins, so leaving early loses no
 * likes.
 */
#include "game/makeup/screens/FinishUI.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/base/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/common/CharacterDesc.h"
#include "game/common/GalleryStore.h"
#include "game/common/SaveKeys.h"
#include "game/services/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(FinishUI) {
  t.Field("leanIcon", &FinishUI::leanIcon)
      .Field("progressImg", &FinishUI::progressImg)
      .Field("progressMaskImg", &FinishUI::progressMaskImg)
      .Field("duration", &FinishUI::duration)
      .Field("progressText", &FinishUI::progressText)
      .Field("likesText", &FinishUI::likesText)
      .Field("mainIcon", &FinishUI::mainIcon)
      .Field("nextBtn", &FinishUI::nextBtn)
      .Field("sound", &FinishUI::sound)
      .Field("finishEffect", &FinishUI::finishEffect)
      .Method("OnClickNextBtn", &FinishUI::OnClickNextBtn)
      .Method("OnQuit", &FinishUI::OnQuit);
}

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match at every step and never end.
void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

void SetPicture(const eng::Ref<eng::UIImage>& image, const std::string& name, bool nativeSize) {
  if (!image) return;
  image->sprite = eng::Sprite::Load(image->world().resources(), name);
  if (nativeSize) image->SetNativeSize();
}

}  // namespace

void FinishUI::StartEffect(bool on) {
  if (!finishEffect) return;
  if (on) {
    finishEffect->node()->SetActive(true);
    finishEffect->Play();
  } else {
    finishEffect->Stop();
  }
}

std::string FinishUI::LikesText(long long likes) {
  return GPLocalizeMgr::Format("ID_51", "{0} Likes", GalleryStore::LikesText(likes));
}

// Rounds to the nearest whole percent: 1/3 gives "33%" and 2/3 gives "67%".
std::string FinishUI::PercentText(float progress) {
  return std::to_string(std::lround(static_cast<double>(progress) * 100.0)) + "%";
}

// PercentText brings its own percent sign, so the one in the text is dropped here. "Done **%"
// becomes "Done <color=#D6FEFF>**</color>", and ProgressCaption at 0.5 puts "50%" between the
// tags.
std::string FinishUI::CaptionTemplate(const std::string& localized) {
  std::string caption = localized;
  ReplaceAll(caption, "**%", "<color=#D6FEFF>**</color>");
  return caption;
}

// Works on a copy, so the placeholder is still in the template for the next step of the count.
std::string FinishUI::ProgressCaption(const std::string& captionTemplate, float progress) {
  std::string caption = captionTemplate;
  ReplaceAll(caption, "**", PercentText(progress));
  return caption;
}

void FinishUI::Start() {
  Prepare();
}

// Runs once, on start or on a show that comes before the first frame, so a screen shown at once
// is not hidden again by its own start.
void FinishUI::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  panel =
      SlidingScreen::Park(node(), nextBtn.get(), eng::WhileAlive(this, &FinishUI::OnClickNextBtn));
}

void FinishUI::OnShow(const eng::Image& image, const Round& round) {
  ENG_ASSERT(nextBtn, "the finish screen has no button to go on with");
  Prepare();
  round_ = round;
  GPLocalizeMgr* texts = GPLocalizeMgr::Instance();
  caption_ = CaptionTemplate(texts ? texts->GetLocalizedValue("ID_8") : std::string());
  int finished = round.levelsDone;
  int levels = round.levelCount;
  // With 3 of 5 levels done, from is 0.4 and to is 0.6: the caption runs from 40% to 60% and the
  // mask's fill from 0.6 down to 0.4. The clamp turns the -0.2 of zero finished levels into 0, and
  // a level count of 0 gives 0 for both. The value of to relies on levelsDone not exceeding
  // levelCount.
  float from = levels > 0 ? std::clamp(static_cast<float>(finished - 1) / levels, 0.f, 1.f) : 0.f;
  float to = levels > 0 ? static_cast<float>(finished) / levels : 0.f;

  image_ = image;
  ++shown_;
  node()->SetActive(true);
  if (mainIcon) mainIcon->SetTexture(std::make_shared<eng::Texture>(image));

  // The effect's callback is appended after the slide, so it starts once the panel has arrived.
  eng::Sequence seq = eng::tw::NewSequence(world());
  if (panel) seq.Append(eng::tw::AnchorPos(panel.get(), {0, 0}, duration));
  seq.AppendCallback(eng::WhileAlive(this, [this] { StartEffect(true); }));

  // The starting values are written now, not by the sequence, or the end values of the previous
  // show would be visible while the panel slides in.
  if (progressMaskImg) progressMaskImg->SetFillAmount(1 - from);
  if (progressText) progressText->SetText(ProgressCaption(caption_, from));
  SetPicture(leanIcon, "FinishIcon/" + round.character + "_s", false);
  // The progress pictures depend only on the next character, so they are loaded again only when
  // that changes.
  if (lastCharName != round.nextCharacter) LoadProgressPictures(round.nextCharacter);
  if (progressMaskImg) seq.Append(eng::tw::Fill(progressMaskImg.get(), 1 - to, 1.0));
  seq.Join(eng::tw::Value(world(), from, to, 1.0, eng::WhileAlive(this, [](FinishUI* f, float v) {
                            if (f->progressText)
                              f->progressText->SetText(ProgressCaption(f->caption_, v));
                          })));
  // The likes count up alongside the progress.
  seq.Join(CountLikes());
  // This is the target that Kill(this) in OnQuit looks for; without it the sequence would run on
  // after the screen is left.
  seq.SetTarget(this);
}

// The image and its mask get the same picture, so the shrinking mask matches its outline.
void FinishUI::LoadProgressPictures(const std::string& nextChar) {
  lastCharName = nextChar;
  SetPicture(progressImg, "FinishIcon/" + nextChar, false);
  SetPicture(progressMaskImg, "FinishIcon/" + nextChar, false);
}

// Each call draws likes for the round's tools and adds them to the stored sum, so it must run once
// per show. If 120 are stored and two tools draw 30 and 45, 195 is saved and the text counts from
// 120 to 195.
eng::TweenHandle FinishUI::CountLikes() {
  long long sum = 0;
  for (const std::string& tool : round_.likedTools)
    sum += CharacterDesc::GetToolLikes(tool, world().random());
  eng::Prefs& prefs = world().prefs();
  std::string key = SaveKeys::Likes(round_.galleryName);
  int acc = prefs.GetInt(key, 0);
  // The sum is a long long, so the addition cannot overflow an int before the cap. With 2147483600
  // stored and 100 drawn, the total stops at 2147483647.
  int total = static_cast<int>(std::min<long long>(acc + sum, INT32_MAX));
  prefs.SetInt(key, total);
  prefs.Save();
  if (likesText) likesText->SetText(LikesText(acc));
  return eng::tw::Int(world(), acc, total, 1.0, eng::WhileAlive(this, [](FinishUI* f, int v) {
                        if (f->likesText) f->likesText->SetText(LikesText(v));
                      }));
}

// OnQuit follows in the same call, so a show started from inside onNext would have its sequence
// killed and be slid out again.
void FinishUI::OnClickNextBtn() {
  if (onNext) onNext();
  OnQuit();
}

void FinishUI::OnQuit() {
  StartEffect(false);
  // Must come before the slide out: a slide in that is still running would pull the panel back,
  // and its pending callback would start the effect again.
  eng::tw::Kill(this);
  SlidingScreen::SlideOut(node(), panel.get(), duration);
}

}  // namespace bb
