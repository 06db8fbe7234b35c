#include "game/story/MenuGridAdapter.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Selectable.h"
#include "game/story/MenuController.h"

namespace bb::Grids {

ENG_REGISTER(CellBtn) {
  t.Field("cellLevelIndex", &CellBtn::cellLevelIndex)
      .Field("isLock", &CellBtn::isLock)
      .Method("BtnPush", &CellBtn::BtnPush);
}

ENG_REGISTER(MenuGridAdapter) {
  t.Base<eng::GridListView>().Method("SetUpMenu", &MenuGridAdapter::SetUpMenu);
}

ENG_REGISTER(ContentTest) {}

void CellBtn::Awake() {
  if (auto* button = GetComponent<eng::Button>())
    button->AddListener(eng::WhileAlive(this, [](CellBtn* c) { c->BtnPush(); }));
}

void CellBtn::BtnPush() {
  if (cellLevelIndex < 0) return;
  MenuController* menu = MenuController::Instance();
  if (!menu) return;
  if (isLock)
    menu->StartRoutine(menu->PushOther());
  else
    menu->MenuStartLevel(cellLevelIndex, false);
}

void MenuGridAdapter::SetUpMenu(int levelCount) {
  Data.clear();
  SetItemCount(0);
  RetrieveDataAndUpdate(levelCount);
}

namespace {
// The levels are numbers, so the whole list is made in one step.
std::vector<MyGridItemModel> NumberedModels(int count) {
  std::vector<MyGridItemModel> models;
  models.reserve(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    MyGridItemModel m;
    m.levelIndex = i + 1;
    m.title = std::to_string(i + 1);
    m.color = eng::Color{0.5f, 0.5f, 0.5f, 1};
    models.push_back(std::move(m));
  }
  return models;
}
}  // namespace

// A grid set up while its panel is closed (routines do not run there) gets its data at once.
void MenuGridAdapter::RetrieveDataAndUpdate(int count) {
  if (node()->activeInHierarchy())
    StartRoutine(FetchMoreItemsFromDataSourceAndUpdate(count));
  else
    OnDataRetrieved(NumberedModels(count));
}

eng::Routine MenuGridAdapter::FetchMoreItemsFromDataSourceAndUpdate(int count) {
  OnDataRetrieved(NumberedModels(count));
  co_return;
}

void MenuGridAdapter::OnDataRetrieved(std::vector<MyGridItemModel> models) {
  AddItemsAt(static_cast<int>(Data.size()), std::move(models));
  if (pendingRow_ >= 0) JumpToRow(pendingRow_);
}

void MenuGridAdapter::AddItemsAt(int index, std::vector<MyGridItemModel> models) {
  if (index < 0 || index > static_cast<int>(Data.size()) || models.empty()) return;
  int count = static_cast<int>(models.size());
  Data.insert(Data.begin() + index, std::make_move_iterator(models.begin()),
              std::make_move_iterator(models.end()));
  InsertItems(index, count);
}

void MenuGridAdapter::RemoveItemsFrom(int index, int count) {
  if (index < 0 || index >= static_cast<int>(Data.size()) || count <= 0) return;
  count = std::min(count, static_cast<int>(Data.size()) - index);
  Data.erase(Data.begin() + index, Data.begin() + index + count);
  RemoveItems(index, count);
}

void MenuGridAdapter::SetItems(std::vector<MyGridItemModel> models) {
  Data = std::move(models);
  SetItemCount(static_cast<int>(Data.size()));
  Refresh();
}

void MenuGridAdapter::JumpToRow(int row) {
  pendingRow_ = row;
  if (cells().empty()) return;  // laid out in Start
  jumping_ = true;
  ScrollTo(row * std::max(1, columns), 0.2f);
  jumping_ = false;
}

void MenuGridAdapter::Start() {
  eng::GridListView::Start();
  if (pendingRow_ >= 0) JumpToRow(pendingRow_);
}

namespace {
template <class T>
eng::Ref<T> ViewAt(eng::Node* root, const char* path) {
  eng::Node* n = root->Find(path);
  return eng::Ref<T>(n ? n->GetComponent<T>() : nullptr);
}
}  // namespace

void MenuGridAdapter::CollectViews(eng::GridCell& cell) {
  eng::Node* root = cell.root.get();
  if (!root) return;
  MyGridItemViewsHolder v;
  v.backgroundImage = ViewAt<eng::UIImage>(root, "BackgroundImage");
  v.cellBtn = ViewAt<CellBtn>(root, "CellButton");
  v.imageLoader = ViewAt<ImageLoader>(root, "Mask/Image");
  v.lock = ViewAt<eng::UIImage>(root, "Lock");
  v.levelName = ViewAt<eng::Text>(root, "LevelName");
  v.pawMark1 = ViewAt<eng::UIImage>(root, "zhua1");
  v.pawMark2 = ViewAt<eng::UIImage>(root, "zhua2");
  cell.views = std::move(v);
}

void MenuGridAdapter::UpdateCellViewsHolder(eng::GridCell& cell) {
  auto* v = std::any_cast<MyGridItemViewsHolder>(&cell.views);
  int i = cell.itemIndex;
  if (!v || i < 0 || i >= static_cast<int>(Data.size())) return;
  MenuController* menu = MenuController::Instance();
  int unlocked = menu ? menu->unlockLevelIndex : 1;
  MyGridItemModel& m = Data[static_cast<size_t>(i)];
  m.isLock = i >= unlocked;
  m.pawMark = m.isLock ? 0 : (i + 1 == unlocked ? 2 : 1);
  m.title = "Lv." + std::to_string(i + 1);
  m.levelName.clear();
  if (v->cellBtn) {
    v->cellBtn->cellLevelIndex = m.levelIndex;
    v->cellBtn->isLock = m.isLock;
  }
  if (v->lock) v->lock->SetEnabled(m.isLock);
  if (v->levelName) v->levelName->SetText(m.title);
  if (v->imageLoader) v->imageLoader->LoadLevelName(m.levelName, m.isLock);
  if (v->pawMark1) v->pawMark1->SetEnabled(m.pawMark == 1);
  if (v->pawMark2) v->pawMark2->SetEnabled(m.pawMark == 2);
}

// Reaching either end of the grid by scrolling lets the next tap through. Positions are compared
// with a hair of slack: the clamped content lands on an end up to float rounding.
void MenuGridAdapter::OnScrollPositionChanged(float p) {
  bool moved = seenPosition_ && p != lastPosition_;
  seenPosition_ = true;
  lastPosition_ = p;
  if (!moved || jumping_) return;
  constexpr float kSlack = 1e-4f;
  if (p >= 1 - kSlack || p <= kSlack)
    if (MenuController* menu = MenuController::Instance()) menu->stopped = false;
}

// A press that stops a fast fling marks the tap it belongs to as a stop, not a choice.
void MenuGridAdapter::OnStopMovement() {
  if (velocity.Length() > 300)
    if (MenuController* menu = MenuController::Instance()) menu->stopped = true;
  StopMovement();
}

// Buttons here take clicks only, so a press on a cell bubbles up to the content too: only a press
// between the cells counts, or every cell tap would clear the guard before its own click.
void ContentTest::OnPointerDown(const eng::PointerEventData& e) {
  if (auto* grid = node()->GetComponentInParent<eng::GridListView>()) grid->OnPointerDown(e);
  for (eng::Node* n = e.hit.get(); n && n != node(); n = n->parent())
    if (n->GetComponent<CellBtn>()) return;
  if (MenuController* menu = MenuController::Instance()) menu->StartRoutine(menu->PushOther());
}

}  // namespace bb::Grids
