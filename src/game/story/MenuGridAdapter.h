// The numbered level grid: one model per grid level, a cell per visible item showing its number,
// a lock while it is locked and a paw mark once it is reached (two paws on the newest unlocked
// level). A cell's button starts its level through MenuController; a tap that only stops a fast
// fling is swallowed (MenuController::stopped).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridListView.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/common/ImageLoader.h"

namespace bb::Grids {

struct MyGridItemModel {
  int levelIndex = 0;  // 1-based
  int pawMark = 0;     // 0 no mark, 1 mark zhua1, 2 mark zhua2
  bool isLock = false;
  std::string title;
  std::string levelName;
  eng::Color color = eng::Color::White();
};

class CellBtn : public eng::Component {
 public:
  int cellLevelIndex = -1;
  bool isLock = false;

  void BtnPush();

 protected:
  // Listens to the button on its own node, so copies of the cell template need no wiring.
  void Awake() override;
};

struct MyGridItemViewsHolder {
  eng::Ref<eng::UIImage> backgroundImage;
  eng::Ref<CellBtn> cellBtn;
  eng::Ref<ImageLoader> imageLoader;
  eng::Ref<eng::UIImage> lock;
  eng::Ref<eng::Text> levelName;
  eng::Ref<eng::UIImage> pawMark1, pawMark2;
};

class MenuGridAdapter : public eng::GridListView {
 public:
  std::vector<MyGridItemModel> Data;

  void SetUpMenu(int levelCount);
  void RetrieveDataAndUpdate(int count);
  eng::Routine FetchMoreItemsFromDataSourceAndUpdate(int count);
  void OnDataRetrieved(std::vector<MyGridItemModel> models);
  void AddItemsAt(int index, std::vector<MyGridItemModel> models);
  void RemoveItemsFrom(int index, int count);
  void SetItems(std::vector<MyGridItemModel> models);
  // Scrolls at once so that the given 0-based row sits 0.2 of the viewport from the top. A
  // jump made by the menu is not a player's scroll: it never clears the fling guard.
  void JumpToRow(int row);

 protected:
  void Start() override;
  void CollectViews(eng::GridCell& cell) override;
  void UpdateCellViewsHolder(eng::GridCell& cell) override;
  void OnScrollPositionChanged(float normalizedY) override;
  void OnStopMovement() override;

 private:
  int pendingRow_ = -1;  // a jump asked for before the grid had laid itself out
  bool jumping_ = false;
  bool seenPosition_ = false;
  float lastPosition_ = 0;
};

// On the grid content: a press there (not on a cell button) lets the next cell tap through, and
// every press reaches the grid, which stops a fling.
class ContentTest : public eng::Component, public eng::PointerDownHandler {
 public:
  void OnPointerDown(const eng::PointerEventData& e) override;
};

}  // namespace bb::Grids
