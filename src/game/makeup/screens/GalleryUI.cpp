/*
 * Shows the stored looks and lets the player open, compare, save and share one of them. OnShow has
 * the adapter list the looks, sums their likes and slides the screen in. A tap on a cell hands its
 * texture and path to OnShowImageViewer, which keeps the path in viewedPath_. Saving and sharing
 * start from that path, so a look has to be opened first. The slider crops the before picture
 * through OnCompareChanged, and the viewer and the screen are deactivated when their closing
 * tweens end.
 */
#include "game/makeup/screens/GalleryUI.h"

#include "engine/render/Image.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/common/BeforeLook.h"
#include "game/common/DateText.h"
#include "game/common/GalleryStore.h"
#include "game/common/GameRoot.h"
#include "game/common/LookExport.h"
#include "game/platform/CommonUtils.h"
#include "game/services/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(GalleryGridAdapter) {
  t.Base<eng::GridListView>();
}

ENG_REGISTER(GalleryUI) {
  t.Field("mainAdapter", &GalleryUI::mainAdapter)
      .Field("imageViewer", &GalleryUI::imageViewer)
      .Field("postNumTxt", &GalleryUI::postNumTxt)
      .Field("likesNumTxt", &GalleryUI::likesNumTxt)
      .Field("panel", &GalleryUI::panel)
      .Field("statusTxt", &GalleryUI::statusTxt)
      .Field("beforeImage", &GalleryUI::beforeImage)
      .Field("compareSlider", &GalleryUI::compareSlider)
      .Method("OnCompareChanged", &GalleryUI::OnCompareChanged)
      .Method("OnClickSaveBtn", &GalleryUI::OnClickSaveBtn)
      .Method("OnClickShareBtn", &GalleryUI::OnClickShareBtn)
      .Method("OnShow", &GalleryUI::OnShow)
      .Method("OnQuit", &GalleryUI::OnQuit)
      .Method("OnClickBackBtn", &GalleryUI::OnClickBackBtn)
      .Method("OnCloseImageViewer", &GalleryUI::OnCloseImageViewer);
}

// ---- adapter ------------------------------------------------------------------------------------

void GalleryGridAdapter::InitAdapter() {
  std::vector<MyGridItemModel> items;
  for (auto& path : GameRoot::Gallery(world()).ListLooks())
    items.push_back({path});
  SetItems(std::move(items));
}

// Data is replaced before the count is set, because UpdateCellViewsHolder reads Data by item index
// and has to find the new list there.
void GalleryGridAdapter::SetItems(std::vector<MyGridItemModel> items) {
  Data = std::move(items);
  SetItemCount(static_cast<int>(Data.size()));
  Refresh();
}

// Looks up the cell's parts by child name and stores them in cell.views, where
// UpdateCellViewsHolder finds them again. A part that the cell lacks stays null and is skipped
// later.
void GalleryGridAdapter::CollectViews(eng::GridCell& cell) {
  MyGridItemViewsHolder views;
  eng::Node* root = cell.root.get();
  if (eng::Node* n = root->Find("LikeNumText"))
    views.likeNumText = eng::Ref<eng::Text>(n->GetComponent<eng::Text>());
  if (eng::Node* n = root->Find("MainIcon/CellImage")) {
    views.cellImage = eng::Ref<eng::RawImage>(n->GetComponent<eng::RawImage>());
    views.cellBtn = eng::Ref<eng::Button>(n->GetComponent<eng::Button>());
  }
  if (views.cellBtn) {
    eng::Ref<eng::Node> cellRoot = cell.root;
    // The listener keeps the cell's root and not a path, since the cell may show another item by
    // the time it is tapped. The path is read from the cell's stored holder at the tap; the local
    // views is only copied into it.
    views.cellBtn->AddListener(eng::WhileAlive(this, [cellRoot](GalleryGridAdapter* self) {
      if (!cellRoot) return;
      for (auto& c : self->cells()) {
        if (c.root.get() != cellRoot.get()) continue;
        auto* v = std::any_cast<MyGridItemViewsHolder>(&c.views);
        if (v && v->cellImage && GalleryUI::Instance())
          GalleryUI::Instance()->OnShowImageViewer(v->cellImage->texture, v->imagePath);
      }
    }));
  }
  cell.views = views;
}

void GalleryGridAdapter::UpdateCellViewsHolder(eng::GridCell& cell) {
  auto* views = std::any_cast<MyGridItemViewsHolder>(&cell.views);
  // A cell whose index lies outside Data keeps its views as they are.
  if (!views || cell.itemIndex < 0 || cell.itemIndex >= static_cast<int>(Data.size())) return;
  const std::string& path = Data[cell.itemIndex].imagePath;
  views->imagePath = path;
  if (views->cellImage) {
    // A cell keeps its picture at the size it shows it (in canvas units, at most the size the
    // gallery writes): the data folder may hold pictures of any size.
    eng::Image picture = GalleryStore::LoadPicture(path);
    if (auto* rect = eng::RectTransform::Of(views->cellImage->node())) {
      eng::Vec2 size = rect->size();
      // The bounds are at least 1 by 1, because a cell less than one unit wide or high would
      // otherwise be cut down to 0.
      picture = picture.ShrunkToFit(std::max(1, static_cast<int>(size.x)),
                                    std::max(1, static_cast<int>(size.y)));
    }
    // A picture that could not be loaded clears the texture, so a reused cell does not go on
    // showing its former look.
    views->cellImage->SetTexture(picture.empty() ? nullptr
                                                 : std::make_shared<eng::Texture>(picture));
  }
  if (views->likeNumText)
    views->likeNumText->SetText(GalleryStore::LikesText(GameRoot::Gallery(world()).LikesOf(path)));
}

// ---- screen -------------------------------------------------------------------------------------

void GalleryUI::Start() {
  node()->SetActive(false);
}

void GalleryUI::OnShow() {
  node()->SetActive(true);
  auto* rect = GetComponent<eng::RectTransform>();
  // The slide starts 2200 units to the right, the same place OnQuit slides to, and runs to the
  // centre in half a second.
  if (rect) rect->anchoredPosition = {2200, 0};
  long long likes = 0;
  size_t count = 0;
  if (mainAdapter) {
    mainAdapter->InitAdapter();
    count = mainAdapter->Data.size();
    GalleryStore gallery = GameRoot::Gallery(world());
    for (auto& item : mainAdapter->Data)
      likes += gallery.LikesOf(item.imagePath);
  }
  // Without an adapter both totals read as for an empty gallery.
  if (postNumTxt) postNumTxt->SetText(std::to_string(count));
  if (likesNumTxt) likesNumTxt->SetText(GalleryStore::LikesText(likes));
  if (!rect) return;
  // onShown is called from the end of the slide, not from OnShow itself.
  eng::tw::AnchorPos(rect, {0, 0}, 0.5).OnComplete(eng::WhileAlive(this, [](GalleryUI* g) {
    if (g->onShown) g->onShown();
  }));
}

void GalleryUI::OnQuit() {
  if (onClosing) onClosing();
  auto* rect = GetComponent<eng::RectTransform>();
  if (!rect) {
    node()->SetActive(false);
    return;
  }
  // The node stays active until the slide has ended, or the player would not see it leave.
  eng::tw::AnchorPos(rect, {2200, 0}, 0.5).OnComplete(eng::WhileAlive(node(), [](eng::Node* n) {
    n->SetActive(false);
  }));
}

void GalleryUI::OnShowImageViewer(std::shared_ptr<eng::Texture> image, const std::string& path) {
  if (!imageViewer) return;
  // WriteCopy takes the look to save or share from here, also after the viewer is closed.
  viewedPath_ = path;
  if (statusTxt) statusTxt->node()->SetActive(false);
  // The artwork name is what follows the first dash of the file name without its extension:
  // "looks/3-rose.png" gives "3-rose" and then "rose", so the layers are "Gallery/rose/back" and
  // "Gallery/rose/front". Without a dash the whole stem is the name.
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string stem = file.substr(0, file.find_last_of('.'));
  size_t dash = stem.find('-');
  std::string name = dash == std::string::npos ? stem : stem.substr(dash + 1);
  // The viewer shows the picture whole: the cell's copy is only as large as the cell.
  eng::Image full = GalleryStore::LoadPicture(path);
  // If the file cannot be loaded, the cell's smaller texture passed in is shown instead.
  if (!full.empty()) image = std::make_shared<eng::Texture>(std::move(full));
  if (eng::Node* n = imageViewer->Find("Panel/RawImage"))
    if (auto* raw = n->GetComponent<eng::RawImage>()) {
      raw->SetTexture(image);
      raw->SetFilter(eng::FilterMode::Point);
    }
  // A layer is hidden first and comes back only if its artwork exists, so a look without artwork
  // does not show that of the look viewed before.
  for (const char* layer : {"back", "front"}) {
    eng::Node* n =
        imageViewer->Find(std::string("Panel/") + (layer[0] == 'b' ? "Background" : "Front"));
    if (!n) continue;
    n->SetActive(false);
    std::string art = "Gallery/" + name + "/" + layer;
    if (!world().resources().Exists(art)) continue;
    if (auto* img = n->GetComponent<eng::UIImage>())
      img->sprite = world().resources().Load<eng::Sprite>(art);
    n->SetActive(true);
  }
  ShowBefore(path);
  eng::Node* viewerPanel = imageViewer->Find("Panel");
  // The panel is scaled to zero before the viewer becomes active, so it grows from nothing and
  // does not flash at full size.
  if (viewerPanel) viewerPanel->SetLocalScale({0, 0, 0});
  imageViewer->SetActive(true);
  if (viewerPanel) eng::tw::Scale(viewerPanel, 1.0f, 0.3).SetEase(eng::Ease::OutBack);
}

void GalleryUI::OnCloseImageViewer() {
  if (!imageViewer) return;
  eng::Node* viewerPanel = imageViewer->Find("Panel");
  // The closing tween outlives this call, so it holds its own reference and checks it before
  // hiding the viewer.
  eng::Ref<eng::Node> viewer = imageViewer;
  if (!viewerPanel) {
    imageViewer->SetActive(false);
    return;
  }
  eng::tw::Scale(viewerPanel, 0.0f, 0.3).SetEase(eng::Ease::InBack).OnComplete([viewer] {
    if (viewer) viewer->SetActive(false);
  });
}

// ---- before and after ---------------------------------------------------------------------------

void GalleryUI::ShowBefore(const std::string& lookPath) {
  eng::Image before = BeforeLook::Load(lookPath);
  // Read before the image is moved into the texture below, as it cannot be relied on afterwards.
  const bool has = !before.empty();
  if (beforeImage) {
    beforeImage->SetTexture(has ? std::make_shared<eng::Texture>(std::move(before)) : nullptr);
    if (has) beforeImage->SetFilter(eng::FilterMode::Point);  // drawn as the look is
    beforeImage->node()->SetActive(has);
  }
  if (!compareSlider) return;
  compareSlider->node()->SetActive(has);
  // The slider is set without a notification, so the crop is brought up to date by the direct call
  // that follows.
  compareSlider->SetValueWithoutNotify(0.5f);
  OnCompareChanged();
}

void GalleryUI::OnCompareChanged() {
  if (!beforeImage || !compareSlider) return;
  auto* rect = eng::RectTransform::Of(beforeImage->node());
  auto* look = imageViewer ? imageViewer->Find("Panel/RawImage") : nullptr;
  auto* lookRect = look ? eng::RectTransform::Of(look) : nullptr;
  if (!rect || !lookRect) return;
  // The before picture starts at the look's left edge and shows as much of itself as the slider
  // says, so its pixels stay where the look's are.
  const float share = compareSlider->value;
  const eng::Vec2 size = lookRect->size();
  // Width and texture range shrink by the same share, so the picture is cropped and not squeezed:
  // at 0.25 a look 800 wide gets a before picture 200 wide that shows the left quarter of its
  // texture.
  rect->SetSizeDelta({size.x * share, size.y});
  beforeImage->uvRect = {0, 0, share, 1};
}

// ---- keeping and sharing a look ----------------------------------------------------------------

std::string GalleryUI::WriteCopy(std::string& name) {
  // The name is handed back through the parameter, for the platform calls that follow. With no
  // look opened yet the result is empty, which both buttons treat as a failure.
  name = LookExport::PictureName(LookExport::CharacterOf(viewedPath_), DateText::Now());
  if (viewedPath_.empty()) return {};
  return LookExport::WriteCopy(viewedPath_, GameRoot::GetFolderInPersist("share"), name);
}

void GalleryUI::ShowStatus(const std::string& key, std::string_view fallback) {
  if (!statusTxt) return;
  statusTxt->SetText(GPLocalizeMgr::Format(key, fallback, ""));
  statusTxt->node()->SetActive(true);
}

void GalleryUI::OnClickSaveBtn() {
  // A phone asks the player only now, when a picture is to be kept: the request shows its own
  // prompt, and the player saves again once it is granted.
  if (!CommonUtils::CheckAndroidPermission(CommonUtils::kPhotoPermission)) {
    CommonUtils::RequestAndroidPermission(CommonUtils::kPhotoPermission);
    return ShowStatus("ID_Look_SaveAllow", "Allow Blushbox to keep pictures, then tap Save again.");
  }
  std::string name;
  std::string copy = WriteCopy(name);
  // SavePicture runs only when the copy was written; an empty result from either one counts as a
  // failure.
  if (copy.empty() || CommonUtils::SavePicture(copy, name).empty())
    return ShowStatus("ID_Look_SaveFailed", "The picture could not be saved.");
  ShowStatus("ID_Look_Saved", "Saved to your pictures.");
}

void GalleryUI::OnClickShareBtn() {
  std::string name;
  std::string copy = WriteCopy(name);
  if (copy.empty() || !CommonUtils::SharePicture(copy, name))
    return ShowStatus("ID_Look_ShareFailed", "The picture could not be shared.");
  // A successful share shows no message and hides any line left from an earlier save or share.
  if (statusTxt) statusTxt->node()->SetActive(false);
}

}  // namespace bb
