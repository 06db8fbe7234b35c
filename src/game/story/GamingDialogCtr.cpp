#include "game/story/GamingDialogCtr.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITween.h"
#include "game/services/SoundController.h"
#include "game/story/StoryHints.h"
#include "game/story/StoryText.h"
#include "game/ui/ConfirmUI.h"

bool eng::Codec<bb::DialogStuff>::Read(const Json& j, bb::DialogStuff& v, LoadContext& ctx) {
  if (!j.is_object()) return false;
  // A missing field keeps the value already in v, while a present but unreadable one fails the
  // whole read.
  if (auto it = j.find("peopleName"); it != j.end())
    if (!Codec<bb::PeopleName>::Read(*it, v.peopleName, ctx)) return false;
  if (auto it = j.find("dialogMsg"); it != j.end())
    if (!Codec<std::string>::Read(*it, v.dialogMsg, ctx)) return false;
  return true;
}

eng::Json eng::Codec<bb::DialogStuff>::Write(const bb::DialogStuff& v, SaveContext& s) {
  return Json{{"peopleName", Codec<bb::PeopleName>::Write(v.peopleName, s)},
              {"dialogMsg", v.dialogMsg}};
}

namespace bb {

ENG_REGISTER(GamingDialogCtr) {
  t.Field("tapIcon", &GamingDialogCtr::tapIcon)
      .Field("textMsg", &GamingDialogCtr::textMsg)
      .Field("textName", &GamingDialogCtr::textName)
      .Method("ResetUI", &GamingDialogCtr::ResetUI)
      .Method("Close", &GamingDialogCtr::Close);
}

namespace {

// The UTF-8 text split into pieces of one UTF-16 unit each (a character outside the basic plane,
// two units, stays whole in the second piece so the text is never cut inside a character).
std::vector<std::pair<std::string, char16_t>> Units(const std::string& s) {
  std::vector<std::pair<std::string, char16_t>> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xE6 >> 4 is 14, so three bytes, and E6 88 91 decodes to
    // 0x6211. A byte that fits no pattern counts as one, so the loop always moves on.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A character cut off by the end of the string is shortened to the bytes left.
    if (i + len > s.size()) len = s.size() - i;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    for (size_t k = 1; k < len; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    std::string piece = s.substr(i, len);
    if (cp >= 0x10000) {
      // The two values only stand for a surrogate pair; neither is punctuation, so such a
      // character takes two ordinary delays, 0.1 s in all.
      out.push_back({"", 0xD800});
      out.push_back({piece, 0xDC00});
    } else {
      out.push_back({piece, static_cast<char16_t>(cp)});
    }
    i += len;
  }
  return out;
}

void PlayTapSound() {
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundType::Button);
}

}  // namespace

std::string SpeakerLabel(PeopleName name) {
  // The labels are the speakers' own names; a translated game shows them through their keys.
  static const char* const kKeys[] = {"ID_61", "ID_62"};
  int i = static_cast<int>(name);
  // The bound comes from the enum's name list, so a new speaker needs a key in kKeys as well, or
  // the index runs past it.
  if (i < 0 || i >= eng::EnumNames<PeopleName>::count) return "";
  std::string label = StoryText(kKeys[i]);
  // A result equal to the key means there is no translation, and the enum's own name is shown.
  return label == kKeys[i] ? eng::EnumNames<PeopleName>::names[i] : label;
}

// Counts the ASCII comma and full stop and their full-width Chinese forms as pauses. "Hi, you."
// takes 6 × 0.05 + 2 × 0.3 = 0.9 s.
double GamingDialogCtr::DelayAfter(char16_t c) {
  bool pause = c == u',' || c == u'.' || c == u'\uFF0C' || c == u'\u3002';
  return pause ? perCommaTime : perWordTime;
}

void GamingDialogCtr::Awake() {
  eng::Singleton<GamingDialogCtr>::Awake();
  uiGroup = GetComponent<eng::CanvasGroup>();
  if (tapIcon) tapIcon->color.a = 0;
}

void GamingDialogCtr::ResetUI() {
  if (!uiGroup) return;
  uiGroup->alpha = 0;
  uiGroup->blocksRaycasts = false;
}

void GamingDialogCtr::Close() {
  // Stops the outer routine too; stopping just the typing would let it go on to the next stage.
  StopAllRoutines();
  typing_ = {};
  waiting_ = {};
  ResetUI();
}

void GamingDialogCtr::ShowDialogs(const std::vector<DialogStuff>& list) {
  StopAllRoutines();
  StartRoutine(ShowDialogsCtr(list));
}

// A tap anywhere on the screen, but not one meant for something over the conversation: a panel
// that holds the pointer (the settings), the open hint panel, or a control's press (its button, a
// toggle, a slider).
bool GamingDialogCtr::Tapped() const {
  auto* events = world().system<eng::EventSystem>();
  if (!events) return false;
  const eng::PointerFrame& f = events->pointer();
  if (!f.pressed || f.gated) return false;
  auto hits = events->RaycastAllUI(f.screen);
  if (hits.empty()) return true;
  // The open hint panel reads over the conversation: a press on it (its line, its frame) is for
  // the panel, as its buttons' presses are.
  const StoryHintPanel* hints = StoryHintPanel::Instance();
  if (hints && hints->open() && hits.front()->node()->IsChildOf(hints->node())) return false;
  auto* control = hits.front()->node()->GetComponentInParent<eng::Selectable>();
  return !control || !control->IsInteractable();
}

void GamingDialogCtr::StopSubRoutines() {
  StopRoutine(typing_);
  StopRoutine(waiting_);
  typing_ = {};
  waiting_ = {};
}

void GamingDialogCtr::ShowLine(const DialogStuff& d, const std::string& text) {
  if (textName) textName->SetText(SpeakerLabel(d.peopleName));
  if (textMsg) textMsg->SetText(text);
}

// The list is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
eng::Routine GamingDialogCtr::ShowDialogsCtr(std::vector<DialogStuff> list) {
  if (list.empty()) co_return;
  if (tapIcon) tapIcon->color.a = 0;
  ShowLine(list[0], "");
  if (uiGroup) {
    uiGroup->blocksRaycasts = true;
    eng::tw::Fade(uiGroup.get(), 1, 0.6);
  }
  // Lasts 0.45 s longer than the fade, so typing starts in a fully visible box.
  co_await eng::Wait(1.05);
  for (const DialogStuff& line : list) {
    StopSubRoutines();
    typing_ = StartRoutine(ShowDialogByWords(line));
    // Lets a frame pass before taps are read, so the press that closed the previous line is not
    // taken as a skip of this one.
    co_await eng::NextFrame();
    while (true) {
      if (Tapped() && !ConfirmUI::isShowing) {
        PlayTapSound();
        break;
      }
      if (!typing_.running()) break;
      co_await eng::NextFrame();
    }
    // Both ways out of the loop, a tap or typing run to its end, meet here. The typist must be
    // stopped first, or it would overwrite the whole line with a partial one.
    StopSubRoutines();
    waiting_ = StartRoutine(FinishOneDialog(line));
    co_await waiting_;
  }
  if (uiGroup) {
    eng::tw::Fade(uiGroup.get(), 0, 0.3);
    // Input is released as the fade begins, so the box does not hold up taps during the last 0.3
    // s.
    uiGroup->blocksRaycasts = false;
  }
  co_await eng::Wait(0.3);
  // Cleared only after the fade, so the words do not vanish from a box still in view.
  if (textName) textName->SetText("");
  if (textMsg) textMsg->SetText("");
}

eng::Routine GamingDialogCtr::ShowDialogByWords(DialogStuff d) {
  if (tapIcon) tapIcon->color.a = 0;
  ShowLine(d, "");
  std::string shown;
  for (const auto& [piece, unit] : Units(StoryText(d.dialogMsg))) {
    shown += piece;
    if (textMsg) textMsg->SetText(shown);
    co_await eng::Wait(DelayAfter(unit));
  }
  typing_ = {};
}

eng::Routine GamingDialogCtr::FinishOneDialog(DialogStuff d) {
  // Writes the full text again, which completes a line whose typing was skipped.
  ShowLine(d, StoryText(d.dialogMsg));
  if (tapIcon) eng::tw::Fade(tapIcon.get(), 1, 0.3);
  co_await eng::Wait(0.15);
  co_await eng::NextFrame();
  while (!Tapped())
    co_await eng::NextFrame();
  PlayTapSound();
  waiting_ = {};
}

}  // namespace bb
