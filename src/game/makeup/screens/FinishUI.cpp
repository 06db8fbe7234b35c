/*
 * Shows the result of a level as one tween sequence: the panel slides in, the effect starts, then
 * the progress picture, its percentage and the likes move together. OnShow sets the starting
 * values and builds the sequence, and CountLikes saves the new total before its count-up begins.
 * The photo stays in image_ until the button is pressed, since OnClickNextBtn stores it after the
 * last level. Both ways out of the button end in OnQuit, which stops the sequence and slides the
 * panel away.
 */
#include "game/makeup/screens/FinishUI.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/common/GalleryStore.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/CanvasController.h"
#include "game/makeup/GameRoot.h"
#include "game/makeup/screens/UnlockUI.h"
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
      .Method("OnClickNextBtn", &FinishUI::OnClickNextBtn)
      .Method("OnQuit", &FinishUI::OnQuit);
}

namespace {

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  // An empty search text matches at every position, so the loop would never end.
  if (what.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

void SetPicture(const eng::Ref<eng::UIImage>& image, const std::string& name, bool nativeSize) {
  if (!image) return;
  image->sprite = eng::Sprite::Load(image->world().resources(), name);
  if (nativeSize) image->SetNativeSize();
}

// Switching off only stops the effect; its node stays active.
void StartEffect(CanvasController* controller, bool on) {
  if (!controller || !controller->finishEffect) return;
  if (on) {
    controller->finishEffect->node()->SetActive(true);
    controller->finishEffect->Play();
  } else {
    controller->finishEffect->Stop();
  }
}

}  // namespace

std::string FinishUI::LikesText(long long likes) {
  std::string number = std::to_string(likes);
  if (likes > 9999) {
    // Tenths of thousands rounded on the integer itself, so a tie is an exact tie.
    long long tenths = likes / 100, rest = likes % 100;
    // 12345 splits into 123 and 45 and gives "12.3k". The ties 12350 and 12450 both give "12.4k",
    // because 123 is odd and moves up while 124 is even and stays.
    if (rest > 50 || (rest == 50 && tenths % 2 == 1)) ++tenths;
    number = std::to_string(tenths / 10);
    // A zero tenth is left out: 19960 rounds to 200 tenths and reads "20k".
    if (tenths % 10 != 0) number += "." + std::to_string(tenths % 10);
    number += "k";
  }
  return GPLocalizeMgr::Format("ID_51", "{0} Likes", number);
}

std::string FinishUI::PercentText(float progress) {
  // lround takes halves away from zero, so 0.125 becomes "13%".
  return std::to_string(std::lround(static_cast<double>(progress) * 100.0)) + "%";
}

std::string FinishUI::CaptionTemplate(const std::string& localized) {
  std::string caption = localized;
  // The percent sign is dropped here because PercentText brings its own; keeping it would show it
  // twice.
  ReplaceAll(caption, "**%", "<color=#D6FEFF>**</color>");
  return caption;
}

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

void FinishUI::OnShow(const eng::Image& image) {
  // Has to come first: it sets panel, which the slide below moves.
  Prepare();
  CanvasController* controller = CanvasController::Instance();
  GPLocalizeMgr* texts = GPLocalizeMgr::Instance();
  caption_ = CaptionTemplate(texts ? texts->GetLocalizedValue("ID_8") : std::string());
  int finished = controller ? controller->curLevelIndex : 0;
  int levels = controller ? controller->charDesc.GetLevelCount() : 0;
  // curLevelIndex serves as the number of levels finished, so the bar runs from the level before
  // to this one: with 2 of 4 finished, from 0.25 to 0.5. The clamp keeps a count of 0 from
  // starting below zero, and a character without levels stays at 0 instead of dividing by it.
  float from = levels > 0 ? std::clamp(static_cast<float>(finished - 1) / levels, 0.f, 1.f) : 0.f;
  float to = levels > 0 ? static_cast<float>(finished) / levels : 0.f;

  // Kept apart from the texture, because the gallery needs the pixels when the button is pressed.
  image_ = image;
  ++shown_;
  node()->SetActive(true);
  if (mainIcon) mainIcon->SetTexture(std::make_shared<eng::Texture>(image));

  eng::Sequence seq = eng::tw::NewSequence(world());
  if (panel) seq.Append(eng::tw::AnchorPos(panel.get(), {0, 0}, duration));
  // The controller is looked up when the callback runs, not captured, as the slide takes time
  // before that.
  seq.AppendCallback([] { StartEffect(CanvasController::Instance(), true); });

  // Set at once rather than in the sequence, so the panel slides in showing the previous level's
  // state. The mask covers what is still missing: in the example its fill goes from 0.75 to 0.5.
  if (progressMaskImg) progressMaskImg->SetFillAmount(1 - from);
  if (progressText) progressText->SetText(ProgressCaption(caption_, from));
  if (controller) {
    SetPicture(leanIcon, "FinishIcon/" + controller->curCharacterName + "_s", false);
    std::string next = controller->GetNextCharName();
    // The next character usually stays the same between levels, so its pictures are loaded only
    // when the name changes.
    if (lastCharName != next) LoadProgressPictures(next);
  }
  if (progressMaskImg) seq.Append(eng::tw::Fill(progressMaskImg.get(), 1 - to, 1.0));
  seq.Join(eng::tw::Value(world(), from, to, 1.0, eng::WhileAlive(this, [](FinishUI* f, float v) {
                            if (f->progressText)
                              f->progressText->SetText(ProgressCaption(f->caption_, v));
                          })));
  // The likes count up alongside the progress.
  seq.Join(CountLikes(finished - 1));
  // Gives OnQuit a handle on the sequence: its Kill(this) finds it by this target.
  seq.SetTarget(this);
}

void FinishUI::LoadProgressPictures(const std::string& nextChar) {
  lastCharName = nextChar;
  // Both images get the same picture, as the mask lies over the other and uncovers it while its
  // fill shrinks.
  SetPicture(progressImg, "FinishIcon/" + nextChar, false);
  SetPicture(progressMaskImg, "FinishIcon/" + nextChar, false);
}

eng::TweenHandle FinishUI::CountLikes(int levelIndex) {
  CanvasController* controller = CanvasController::Instance();
  // The caller joins the result to its sequence, so an empty delay stands in when there is nothing
  // to count.
  if (!controller) return eng::tw::Delay(world(), 0, nullptr);
  long long sum = 0;
  for (const std::string& tool : controller->charDesc.GetLevelTools(levelIndex))
    sum += CharacterDesc::GetToolLikes(tool, world().random());
  eng::Prefs& prefs = world().prefs();
  // The total belongs to the gallery name, the same one the look is stored under after the last
  // level.
  std::string key = SaveKeys::Likes(controller->GetCurrentGalleryName());
  int acc = prefs.GetInt(key, 0);
  // Added as long long and capped, since the preference is an int: 2147483000 plus 1000 is saved
  // as 2147483647 instead of overflowing.
  int total = static_cast<int>(std::min<long long>(acc + sum, INT32_MAX));
  prefs.SetInt(key, total);
  // Saved before the animation, so leaving the screen early loses no likes.
  prefs.Save();
  if (likesText) likesText->SetText(LikesText(acc));
  return eng::tw::Int(world(), acc, total, 1.0, eng::WhileAlive(this, [](FinishUI* f, int v) {
                        if (f->likesText) f->likesText->SetText(LikesText(v));
                      }));
}

void FinishUI::OnClickNextBtn() {
  CanvasController* controller = CanvasController::Instance();
  // Equality means the last level is done, as curLevelIndex counts finished levels here. The
  // gallery name is read before anything moves on to another look.
  if (controller && controller->curLevelIndex == controller->charDesc.GetLevelCount()) {
    // A look that cannot be written is reported in the log by the store; the unlock screen
    // still opens and the likes stay stored.
    GameRoot::Gallery(world()).Store(image_, controller->GetCurrentGalleryName());
    if (UnlockUI* unlock = UnlockUI::Instance()) unlock->OnShow();
  } else if (controller) {
    controller->OnNextLevel();
  }
  OnQuit();
}

void FinishUI::OnQuit() {
  StartEffect(CanvasController::Instance(), false);
  // Comes before the slide-out, because a quick tap can find the sequence still sliding the panel
  // in, and the two would pull it in opposite directions.
  eng::tw::Kill(this);
  SlidingScreen::SlideOut(node(), panel.get(), duration);
}

}  // namespace bb
