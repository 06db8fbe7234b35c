/*
 * Runs the home screen and passes the player's choices on through callbacks. OnShow refreshes the
 * gallery button and the portrait, then starts the game if an earlier start tap is still waiting.
 * Such a tap is kept in startPending_ while callback is unset, so whoever sets callback has to
 * call OnShow afterwards for the waiting start to go ahead.
 */
#include "game/makeup/screens/HomePageUI.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/common/GalleryStore.h"
#include "game/common/GameRoot.h"
#include "game/services/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(HomePageUI) {
  t.Field("galleryBtn", &HomePageUI::galleryBtn)
      .Field("portrait", &HomePageUI::portrait)
      .Field("portraitLabel", &HomePageUI::portraitLabel)
      .Method("OnShow", &HomePageUI::OnShow)
      .Method("OnQuit", &HomePageUI::OnQuit)
      .Method("OnClickStartBtn", &HomePageUI::OnClickStartBtn)
      .Method("OnClickShowGalleryBtn", &HomePageUI::OnClickShowGalleryBtn)
      .Method("OnClickSettingsBtn", &HomePageUI::OnClickSettingsBtn)
      .Method("OnClickSelectCharBtn", &HomePageUI::OnClickSelectCharBtn);
}

void HomePageUI::OnShow() {
  // The gallery button appears only when the gallery lists at least one look.
  if (galleryBtn) galleryBtn->SetActive(!GameRoot::Gallery(world()).ListLooks().empty());
  ShowCurrentCharacter();
  node()->SetActive(true);
  // Start-up has finished while a start tap waited: the game starts as the player asked.
  if (startPending_ && callback) {
    // The pending flag is cleared before the start, so the next OnShow does not start the game
    // again by itself.
    ShowGettingReady(false);
    OnClickStartBtn();
  }
}

void HomePageUI::ShowGettingReady(bool on) {
  // The flag is set before the label is looked up, so a tap is remembered even when there is no
  // label to change.
  startPending_ = on;
  eng::Node* label = node()->Find("StartBtn/Label");
  auto* text = label ? label->GetComponent<eng::Text>() : nullptr;
  if (!text) return;
  if (!on) {
    if (!startLabel_.empty()) text->SetText(startLabel_);
    if (startFontSize_ > 0) text->fontSize = startFontSize_;
    return;
  }
  // The label's own text and size are stored once. A second tap would otherwise store the sign as
  // the label and shrink the font again.
  if (startLabel_.empty()) startLabel_ = text->text, startFontSize_ = text->fontSize;
  // The sign is longer than "Start": smaller, so it stays on one line inside the button.
  text->fontSize = std::max(1, startFontSize_ * 2 / 3);
  GPLocalizeMgr* texts = GPLocalizeMgr::Instance();
  std::string sign = texts ? texts->GetLocalizedValue("ID_GettingReady") : std::string();
  text->SetText(sign.empty() ? "Getting ready…" : sign);
}

void HomePageUI::OnQuit() {
  node()->SetActive(false);
}

void HomePageUI::OnClickStartBtn() {
  if (!callback) {
    // The configuration is still on its way (a slow server): say so, and start once it is in.
    ShowGettingReady(true);
    return;
  }
  callback();
  OnQuit();
}

void HomePageUI::OnClickShowGalleryBtn() {
  if (onShowGallery) onShowGallery();
}

void HomePageUI::OnClickSettingsBtn() {
  if (onShowSettings) onShowSettings();
}

void HomePageUI::OnClickSelectCharBtn() {
  if (onShowSelectChar) onShowSelectChar();
}

// No callback, no name or no sprite all end the same way: portrait and label are hidden. The level
// is counted from 0, so level 2 reads "Level 3".
void HomePageUI::ShowCurrentCharacter() {
  CurrentCharacter current = currentCharacter ? currentCharacter() : CurrentCharacter{};
  auto sprite = current.name.empty()
                    ? nullptr
                    : world().resources().Load<eng::Sprite>("FinishIcon/" + current.name);
  if (portrait) {
    portrait->SetActive(sprite != nullptr);
    if (auto* raw = portrait->GetComponent<eng::RawImage>(); raw && sprite)
      raw->SetTexture(sprite->texture);
  }
  if (!portraitLabel) return;
  portraitLabel->SetActive(sprite != nullptr);
  if (auto* text = portraitLabel->GetComponent<eng::Text>())
    text->SetText(GPLocalizeMgr::Format("ID_50", "Level {0}", std::to_string(current.level + 1)));
}

}  // namespace bb
