/*
 * Builds a row of tool items on a level's title bar and switches each between waiting, running and
 * finished. InitTitle clones the items into itemList, has LayOutItems place them and highlights
 * the first; later calls to SetItemFinished and HighlightItem move the bar along. Neither of these
 * touches any other item, so the caller has to finish the old item as well as highlight the new
 * one.
 */
#include "game/makeup/screens/TitleUI.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace bb {

ENG_REGISTER(ProgressItem) {
  t.Field("background", &ProgressItem::background)
      .Field("highlightIcon", &ProgressItem::highlightIcon)
      .Field("smallIcon", &ProgressItem::smallIcon)
      .Field("smallBackground", &ProgressItem::smallBackground)
      .Field("finishIcon", &ProgressItem::finishIcon)
      .Field("stepTxt", &ProgressItem::stepTxt);
}

ENG_REGISTER(TitleUI) {
  t.Field("curTitleTxt", &TitleUI::curTitleTxt)
      .Field("itemOne", &TitleUI::itemOne)
      .Field("line", &TitleUI::line)
      .Method("HighlightItem", &TitleUI::HighlightItem)
      .Method("SetItemFinished", &TitleUI::SetItemFinished);
}

namespace {
void SetShown(const eng::Ref<eng::Node>& n, bool on) {
  if (n) n->SetActive(on);
}
void SetIcon(const eng::Ref<eng::Node>& n, const eng::SpritePtr& sprite) {
  if (!n) return;
  if (auto* img = n->GetComponent<eng::UIImage>()) {
    img->sprite = sprite;
    img->SetNativeSize();
  }
}
}  // namespace

// Sets all six parts on every call, so nothing of the previous state stays visible. Mind the
// argument order: finish comes before smallBg, unlike in the field list.
void ProgressItem::Show(bool bg, bool highlight, bool small, bool finish, bool smallBg, bool step) {
  SetShown(background, bg);
  SetShown(highlightIcon, highlight);
  SetShown(smallIcon, small);
  SetShown(finishIcon, finish);
  SetShown(smallBackground, smallBg);
  if (stepTxt) stepTxt->node()->SetActive(step);
}

void ProgressItem::ResetItem() {
  Show(false, false, true, false, true, false);
}
void ProgressItem::HighlightCurItem() {
  Show(true, true, false, false, false, true);
}
void ProgressItem::SetFinished() {
  Show(false, false, false, true, false, false);
}

void ProgressItem::InitItem(const std::string& toolName) {
  ResetItem();
  auto sprite = world().resources().Load<eng::Sprite>("ToolIcon/" + toolName);
  SetIcon(highlightIcon, sprite);
  SetIcon(smallIcon, sprite);
  SetShown(smallBackground, true);
}

void TitleUI::InitTitle(const std::vector<std::string>& tools, int toolCount) {
  node()->SetActive(true);
  itemList.clear();
  // Only the fixed children survive, and they are told apart by name. Items are named after their
  // tools, so a tool must not be called "Line" or "Item", or its item would stay on the bar.
  for (eng::Node* child : node()->children())
    if (child->name() != "Line" && child->name() != "Item") world().Destroy(child);
  SetShown(line, toolCount > 1);
  if (!itemOne) return;
  for (auto& tool : tools) {
    eng::Node* item = eng::Clone(itemOne.get(), node());
    if (!item) continue;
    item->SetActive(true);
    item->SetName(tool);
    auto* progress = item->GetComponent<ProgressItem>();
    // An item without a ProgressItem gets no entry in itemList, so indexes match the tool order
    // only while the template carries one.
    if (!progress) continue;
    progress->InitItem(tool);
    itemList.emplace_back(progress);
  }
  LayOutItems();
  HighlightItem(0);
}

void TitleUI::LayOutItems() {
  // The items sit side by side along the bar, centred, as a horizontal layout would place them.
  // The bar's width is all they get: a long level shrinks its items rather than letting them run
  // into each other or the buttons at the bar's ends.
  auto* bar = GetComponent<eng::RectTransform>();
  float width = bar ? bar->sizeDelta.x : 1000.0f;
  int n = static_cast<int>(itemList.size());
  if (n == 0) return;
  // On a bar 1000 wide, 4 items get a step of 200 and stand at -300, -100, 100 and 300. With 8
  // items the step drops to 125, and an item 200 wide is scaled to 0.625.
  float step = std::min(200.0f, width / static_cast<float>(n));
  auto* templateRect = itemOne ? itemOne->GetComponent<eng::RectTransform>() : nullptr;
  float itemWidth = templateRect ? templateRect->sizeDelta.x : step;
  // Items narrower than the step keep their size; the scale never goes above 1.
  float fit = itemWidth > step ? step / itemWidth : 1.0f;
  for (int i = 0; i < n; ++i) {
    if (!itemList[i]) continue;
    if (auto* rect = itemList[i]->GetComponent<eng::RectTransform>())
      rect->anchoredPosition = {(static_cast<float>(i) - (n - 1) / 2.0f) * step,
                                rect->anchoredPosition.y};
    itemList[i]->node()->SetLocalScale({fit, fit, 1});
  }
  // The line runs from the centre of the first item to the centre of the last: 600 for 4 items at
  // a step of 200.
  if (line)
    if (auto* rect = line->GetComponent<eng::RectTransform>()) rect->sizeDelta.x = step * (n - 1);
}

void TitleUI::HighlightItem(int toolIndex) {
  if (toolIndex < 0 || toolIndex >= static_cast<int>(itemList.size()) || !itemList[toolIndex])
    return;
  itemList[toolIndex]->HighlightCurItem();
  // curTitleTxt follows the running item, so text written through it lands on that item's counter.
  // An index out of range returns earlier and leaves it on the previous item.
  curTitleTxt = itemList[toolIndex]->stepTxt;
}

void TitleUI::SetItemFinished(int toolIndex) {
  if (toolIndex < 0 || toolIndex >= static_cast<int>(itemList.size()) || !itemList[toolIndex])
    return;
  itemList[toolIndex]->SetFinished();
}

}  // namespace bb
