/*
 * Shows and hides the home screen and passes its buttons on: start goes to the callback, gallery
 * to the controller's gallery screen.
 */
#include "ui/HomePageUI.h"

#include "core/CanvasController.h"
#include "core/GalleryStore.h"
#include "engine/ComponentRegistry.h"
#include "ui/GalleryUI.h"

namespace bb {

ENG_REGISTER(HomePageUI) {
  t.Field("galleryBtn", &HomePageUI::galleryBtn)
      .Method("OnShow", &HomePageUI::OnShow)
      .Method("OnQuit", &HomePageUI::OnQuit)
      .Method("OnClickStartBtn", &HomePageUI::OnClickStartBtn)
      .Method("OnClickShowGalleryBtn", &HomePageUI::OnClickShowGalleryBtn);
}

void HomePageUI::OnShow() {
  // Checked at each showing, so the button appears once a look has been stored.
  if (galleryBtn) galleryBtn->SetActive(!GalleryStore::ListLooks().empty());
  node()->SetActive(true);
}

void HomePageUI::OnQuit() {
  node()->SetActive(false);
}

void HomePageUI::OnClickStartBtn() {
  // The callback runs while the screen is still active; without one, the screen just closes.
  if (callback) callback();
  OnQuit();
}

void HomePageUI::OnClickShowGalleryBtn() {
  CanvasController* c = CanvasController::Instance();
  if (c && c->galleryUI) c->galleryUI->OnShow();
}

}  // namespace bb
