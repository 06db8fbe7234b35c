// The gallery: the stored looks in a scrolling grid with their likes, the totals, and a viewer
// that frames one look with its character's artwork.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace bb {

struct MyGridItemModel {
  std::string imagePath;
};

struct MyGridItemViewsHolder {
  eng::Ref<eng::Text> likeNumText;
  eng::Ref<eng::RawImage> cellImage;
  eng::Ref<eng::Button> cellBtn;
  std::string imagePath;
};

// Feeds the grid: one item per stored look; a cell decodes its picture whenever it shows an item.
class GalleryGridAdapter : public eng::GridListView {
 public:
  std::vector<MyGridItemModel> Data;

  void InitAdapter();
  void SetItems(std::vector<MyGridItemModel> items);

 protected:
  void CollectViews(eng::GridCell& cell) override;
  void UpdateCellViewsHolder(eng::GridCell& cell) override;
};

class GalleryUI : public eng::Singleton<GalleryUI> {
 public:
  eng::Ref<GalleryGridAdapter> mainAdapter;
  eng::Ref<eng::Node> imageViewer;
  eng::Ref<eng::Text> postNumTxt;
  eng::Ref<eng::Text> likesNumTxt;
  eng::Ref<eng::Node> panel;
  eng::Ref<eng::Text> statusTxt;  // the viewer's line that says how a save or a share went
  // The face before the makeover, drawn over the look from its left edge up to the slider's
  // place; the slider shows only for a look that has a before picture.
  eng::Ref<eng::RawImage> beforeImage;
  eng::Ref<eng::Slider> compareSlider;
  // Told once the gallery has slid in over the home screen, and as it starts to slide out.
  std::function<void()> onShown, onClosing;

  void OnShow();
  void OnQuit();
  void OnClickBackBtn() { OnQuit(); }
  void OnShowImageViewer(std::shared_ptr<eng::Texture> image, const std::string& path);
  void OnCloseImageViewer();
  // The viewer's buttons: the look shown kept where the player keeps pictures (the permission
  // asked for first where the platform needs one), or handed to the platform's sharing. Both
  // work on a copy: the gallery stays as it is. The status line says how it went.
  void OnClickSaveBtn();
  void OnClickShareBtn();
  // The slider moved: the before picture covers the look up to its place.
  void OnCompareChanged();
  const std::string& viewedPath() const { return viewedPath_; }

 protected:
  void Start() override;

 private:
  // The copy of the look shown, written for the platform; "" when it could not be made.
  std::string WriteCopy(std::string& name);
  void ShowStatus(const std::string& key, std::string_view fallback);
  // Shows the look's before picture with the slider half way, or neither when it has none.
  void ShowBefore(const std::string& lookPath);
  std::string viewedPath_;
};

}  // namespace bb
