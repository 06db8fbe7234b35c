// The connect-the-pairs game: two columns of pictures; the player presses a picture of one column
// and then one of the other, and a straight line joins them (a rubber band follows the pointer
// meanwhile). Each picture holds at most one line per side, so a new connection replaces the old
// one; pressing the selected picture again removes its lines. Once every picture is connected the
// game judges: every line joining a true pair wins (the element on the game's node ends),
// otherwise the element gets OnWrong and the player re-connects.
//
// While an element on the game's node is not running (its step has not begun yet, or is over)
// the pictures take no presses.
//
// With refuseWrongPair a line is judged as it is drawn instead: a line between two pictures of
// different pairs flashes in wrongColor and goes at once (the element gets OnWrong, the lines
// already drawn stay as they were), a true line stays (OnRight); the last true line wins.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace bb {

class QimSelectContainer;

using SelectContainer = std::function<void(QimSelectContainer*)>;

struct LineStuff {
  eng::Ref<QimSelectContainer> otherContainer;
  eng::Ref<eng::LineRenderer> line;
};

enum class RemoveLineType { Left = 0, Right = 1, All = 2 };

// One picture of the game. Its node's UI image is its selection frame, shown while it is selected
// or connected.
class QimSelectContainer : public eng::Component,
                           public eng::PointerDownHandler,
                           public eng::PointerEnterHandler {
 public:
  int indexX = 0;  // the pair number
  int indexY = 0;  // the column, 0 or 1
  bool isEdge = false;
  bool selected = false;
  std::optional<LineStuff> leftLineStuff, rightLineStuff;

  void OnPointerDown(const eng::PointerEventData&) override { OnPointerDown(); }
  void OnPointerEnter(const eng::PointerEventData&) override { OnPointerEnter(); }
  void OnPointerDown();
  void OnPointerEnter();
  void Subscribe(SelectContainer onDown, SelectContainer onEnter);

  void SetUp(int x, int y, bool edge);
  void SetSelect(bool b);
  void SetLeftLine(QimSelectContainer* other, eng::LineRenderer* line);
  void SetRightLine(QimSelectContainer* other, eng::LineRenderer* line);
  void RemoveLine(RemoveLineType type);
  // Connected enough to judge: an edge picture on one side, any other on both.
  bool Connected() const;
  // Every line ends at a picture of the same pair.
  bool LinesJoinPairs() const;
  // The picture's centre in world space, on the plane the lines are drawn in.
  eng::Vec3 WorldPoint() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();

  std::vector<SelectContainer> OnPointDownEvent, OnPointEnterEvent;
  eng::Ref<eng::UIImage> myImg;
};

class ConnectPairsGame : public eng::Component {
 public:
  std::vector<eng::Ref<QimSelectContainer>> containerArr1, containerArr2;
  // The rubber band, and the template every drawn line is cloned from.
  eng::Ref<eng::LineRenderer> line;
  bool refuseWrongPair = false;
  eng::Color wrongColor{0.9f, 0.3f, 0.3f, 1};
  static constexpr double kRefusedLineTime = 0.5;  // seconds a refused line shows

  // Bound to a press on the background.
  void OnBgDown() { bgDown = true; }
  bool gameFinished() const { return gameFinish; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // Presses count: not won, and the element on the node (if any) is running.
  bool Playing() const;
  void OnPress(QimSelectContainer* p);
  void OnEnter(QimSelectContainer* p);
  void Connect(QimSelectContainer* s, QimSelectContainer* p);
  // Shows the refused line from s to p for a moment and ends the selection.
  void Refuse(QimSelectContainer* s, QimSelectContainer* p);
  void Pulse(QimSelectContainer* p);
  void StartBand(QimSelectContainer* p);
  void ClearBand();
  void Judge();

  std::vector<eng::Ref<QimSelectContainer>> containerArr;
  eng::Ref<QimSelectContainer> selecting;
  bool gameFinish = false;
  bool bgDown = false;
};

}  // namespace bb
