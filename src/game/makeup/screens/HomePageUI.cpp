#include "game/makeup/screens/HomePageUI.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/common/GalleryStore.h"
#include "game/makeup/CanvasController.h"
#include "game/makeup/GameRoot.h"
#include "game/makeup/screens/GalleryUI.h"

namespace bb {

ENG_REGISTER(HomePageUI) {
  t.Field("galleryBtn", &HomePageUI::galleryBtn)
      .Method("OnShow", &HomePageUI::OnShow)
      .Method("OnQuit", &HomePageUI::OnQuit)
      .Method("OnClickStartBtn", &HomePageUI::OnClickStartBtn)
      .Method("OnClickShowGalleryBtn", &HomePageUI::OnClickShowGalleryBtn);
}

void HomePageUI::OnShow() {
  if (galleryBtn) galleryBtn->SetActive(!GameRoot::Gallery(world()).ListLooks().empty());
  node()->SetActive(true);
}

void HomePageUI::OnQuit() {
  node()->SetActive(false);
}

void HomePageUI::OnClickStartBtn() {
  if (callback) callback();
  OnQuit();
}

void HomePageUI::OnClickShowGalleryBtn() {
  CanvasController* c = CanvasController::Instance();
  if (c && c->galleryUI) c->galleryUI->OnShow();
}

}  // namespace bb
