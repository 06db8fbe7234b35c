/*
 * Turns pointer events on two columns of pictures into lines and decides when the puzzle is won.
 * Start interleaves the columns, numbers the pictures and subscribes to their events; a press or
 * an enter then leads to OnPress, which selects, connects or refuses, and Judge runs after a
 * connection. Update handles the button release and the free end of the band. One line is recorded
 * twice, as the right line of its column 0 picture and the left line of its column 1 picture, so
 * both records must change together.
 */
#include "game/puzzle/ConnectPairsGame.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

// ---- QimSelectContainer -------------------------------------------------------------------------

void QimSelectContainer::Awake() {
  myImg = eng::Ref<eng::UIImage>(node()->GetComponent<eng::UIImage>());
}

void QimSelectContainer::OnDestroy() {
  OnPointDownEvent.clear();
  OnPointEnterEvent.clear();
}

void QimSelectContainer::Subscribe(SelectContainer onDown, SelectContainer onEnter) {
  OnPointDownEvent.push_back(std::move(onDown));
  OnPointEnterEvent.push_back(std::move(onEnter));
}

void QimSelectContainer::OnPointerDown() {
  // A copy: a handler may change the subscriptions.
  auto handlers = OnPointDownEvent;
  for (auto& h : handlers)
    if (h) h(this);
}

void QimSelectContainer::OnPointerEnter() {
  auto handlers = OnPointEnterEvent;
  for (auto& h : handlers)
    if (h) h(this);
}

void QimSelectContainer::SetUp(int x, int y, bool edge) {
  indexX = x;
  indexY = y;
  isEdge = edge;
}

void QimSelectContainer::SetSelect(bool b) {
  selected = b;
  Refresh();
}

// Hides the frame by alpha and leaves the image itself in place. A picture that loses the
// selection keeps its frame while it holds a line on either side.
void QimSelectContainer::Refresh() {
  eng::UIImage* img = myImg.get();
  if (!img) return;
  const bool shown = selected || leftLineStuff || rightLineStuff;
  img->color = eng::Color(1, 1, 1, shown ? 1.0f : 0.0f);
}

// Records this end only: a null partner or line empties the record without destroying the line or
// telling the partner. RemoveLine does both.
void QimSelectContainer::SetLeftLine(QimSelectContainer* other, eng::LineRenderer* l) {
  if (other && l)
    leftLineStuff = LineStuff{eng::Ref<QimSelectContainer>(other), eng::Ref<eng::LineRenderer>(l)};
  else
    leftLineStuff.reset();
  Refresh();
}

void QimSelectContainer::SetRightLine(QimSelectContainer* other, eng::LineRenderer* l) {
  if (other && l)
    rightLineStuff = LineStuff{eng::Ref<QimSelectContainer>(other), eng::Ref<eng::LineRenderer>(l)};
  else
    rightLineStuff.reset();
  Refresh();
}

// Takes a line off both ends. The partner holds it on the opposite side, so removing a left line
// empties the partner's right record, and the partner refreshes because its frame may have to go.
// Either reference may have died already; this side is emptied all the same.
void QimSelectContainer::RemoveLine(RemoveLineType type) {
  auto removeSide = [this](std::optional<LineStuff>& side, bool left) {
    if (!side) return;
    if (QimSelectContainer* other = side->otherContainer.get()) {
      (left ? other->rightLineStuff : other->leftLineStuff).reset();
      other->Refresh();
    }
    if (eng::LineRenderer* l = side->line.get()) world().Destroy(l->node());
    side.reset();
  };
  if (type == RemoveLineType::Left || type == RemoveLineType::All) removeSide(leftLineStuff, true);
  if (type == RemoveLineType::Right || type == RemoveLineType::All)
    removeSide(rightLineStuff, false);
  Refresh();
}

bool QimSelectContainer::Connected() const {
  return isEdge ? (leftLineStuff || rightLineStuff) : (leftLineStuff && rightLineStuff);
}

// A picture without lines passes, so Judge has to ask Connected first. A partner that no longer
// exists counts as a wrong pair.
bool QimSelectContainer::LinesJoinPairs() const {
  for (const auto* side : {&leftLineStuff, &rightLineStuff}) {
    if (!*side) continue;
    const QimSelectContainer* other = (*side)->otherContainer.get();
    if (!other || other->indexX != indexX) return false;
  }
  return true;
}

eng::Vec3 QimSelectContainer::WorldPoint() const {
  const auto* rt = node()->GetComponent<eng::RectTransform>();
  const eng::Camera* cam = eng::Camera::Main(world());
  if (!rt || !cam) return node()->position();
  // The canvas lays its pictures out in screen pixels; the lines live in the camera's world.
  const eng::Rect r = rt->worldRect();
  return cam->ScreenToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

// ---- ConnectPairsGame
// ----------------------------------------------------------------------------

void ConnectPairsGame::Start() {
  containerArr.clear();
  for (size_t i = 0; i < containerArr1.size(); ++i) {
    containerArr.push_back(containerArr1[i]);
    // The pairs need a partner each; a shorter second column leaves its pictures out.
    if (i < containerArr2.size()) containerArr.push_back(containerArr2[i]);
  }
  for (size_t k = 0; k < containerArr.size(); ++k) {
    QimSelectContainer* c = containerArr[k].get();
    if (!c) continue;
    // The numbers come from the place in the interleaved list, so both columns must be filled in
    // pair order: with full columns k = 3 is pair 1 (3 / 2) in column 1 (3 % 2). Each picture is
    // set up as an edge, so one line completes it.
    c->SetUp(int(k / 2), int(k % 2), true);
    c->Subscribe([this](QimSelectContainer* p) { OnPress(p); },
                 [this](QimSelectContainer* p) { OnEnter(p); });
  }
}

void ConnectPairsGame::Update() {
  if (gameFinish) return;
  const eng::Input* input = world().system<eng::Input>();
  eng::LineRenderer* band = line.get();
  if (input && input->GetButtonUp(eng::Input::kPrimary)) {
    // A release clears the band but drops the selection only after a press on the background. A
    // picture pressed and let go thus stays selected, and its partner can be clicked as well as
    // dragged to.
    ClearBand();
    if (bgDown) {
      if (QimSelectContainer* s = selecting.get()) s->SetSelect(false);
      selecting = {};
      bgDown = false;
    }
  }
  // Only the free end moves; the first point stays on the selected picture. The count is tested
  // because a cleared band has no second point to write.
  if (selecting.get() && band && band->positionCount() == 2) {
    if (const auto* events = world().system<eng::EventSystem>()) {
      const eng::Vec3 w = events->pointer().world;
      band->points[1] = {w.x, w.y, 0};
    }
  }
}

void ConnectPairsGame::StartBand(QimSelectContainer* p) {
  if (eng::LineRenderer* band = line.get()) band->SetPositions({p->WorldPoint(), p->WorldPoint()});
}

void ConnectPairsGame::ClearBand() {
  if (eng::LineRenderer* band = line.get()) band->points.clear();
}

void ConnectPairsGame::Pulse(QimSelectContainer* p) {
  eng::Node* n = p->node();
  // Stopping the old tween and resetting the scale make a pulse that interrupts another start from
  // 1 again. Otherwise the yoyo would return to the half-grown size.
  eng::tw::Kill(n);
  n->SetLocalScale({1, 1, 1});
  eng::tw::Scale(n, 1.1f, 0.15).SetLoops(2, eng::LoopType::Yoyo);
}

// A node without an element has nothing to wait for, so its pictures take presses until the game
// is won.
bool ConnectPairsGame::Playing() const {
  if (gameFinish) return false;
  const PZG_Base* element = node()->GetComponent<PZG_Base>();
  return !element || element->gameState == GameState::Start;
}

void ConnectPairsGame::OnEnter(QimSelectContainer* p) {
  const eng::LineRenderer* band = line.get();
  if (!Playing() || !selecting.get()) return;
  // Entering counts as a press only during a drag: the band has two points after a press on a
  // picture, and bgDown covers a press on the background while a picture is selected. Without this
  // test, merely moving over a picture after a click would connect it.
  if ((!band || band->positionCount() < 2) && !bgDown) return;
  OnPress(p);
}

void ConnectPairsGame::OnPress(QimSelectContainer* p) {
  if (!Playing() || !p) return;
  QimSelectContainer* s = selecting.get();
  const eng::LineRenderer* band = line.get();
  // The picture stays selected and gets a fresh band, so its new line can be drawn at once.
  if (s == p && p->isEdge) {
    p->RemoveLine(RemoveLineType::All);
    StartBand(p);
    return;
  }
  if (s && std::abs(s->indexY - p->indexY) == 1) {
    // The refusal must come before Connect, which would remove the lines that the two pictures
    // already hold.
    if (refuseWrongPair && s->indexX != p->indexX) {
      Refuse(s, p);
      return;
    }
    Connect(s, p);
    Pulse(p);
    s->SetSelect(false);
    selecting = {};
    ClearBand();
    if (!p->isEdge && !(p->leftLineStuff && p->rightLineStuff)) {
      selecting = eng::Ref<QimSelectContainer>(p);
      p->SetSelect(true);
      StartBand(p);
    }
    // OnRight goes out before Judge, so for the last true line the element gets OnRight first and
    // PZG_End after it.
    if (refuseWrongPair)
      if (PZG_Base* element = node()->GetComponent<PZG_Base>()) element->OnRight();
    Judge();
    return;
  }
  // Here p is not in the neighbouring column. While a band is out it is passed over; after a
  // release the band is empty, and the press moves the selection to p.
  if (s && band && band->positionCount() == 2) return;
  if (s) s->SetSelect(false);
  selecting = eng::Ref<QimSelectContainer>(p);
  p->SetSelect(true);
  Pulse(p);
  StartBand(p);
}

void ConnectPairsGame::Connect(QimSelectContainer* s, QimSelectContainer* p) {
  QimSelectContainer* upper = s->indexY < p->indexY ? s : p;
  QimSelectContainer* lower = upper == s ? p : s;
  eng::LineRenderer* templ = line.get();
  // This return and the one after cloning come before any RemoveLine, so a line that can't be
  // drawn leaves the old ones intact.
  if (!templ) return;
  eng::Node* copy = eng::Clone(templ->node(), node());
  auto* drawn = copy ? copy->GetComponent<eng::LineRenderer>() : nullptr;
  if (!drawn) return;
  drawn->SetPositions({upper->WorldPoint(), lower->WorldPoint()});
  // Old lines go before the new records are written, or a former partner would still count as
  // connected. If pairs 1 and 2 are joined crosswise, drawing 1-1 removes both crossed lines and
  // frees the two pictures of pair 2, so Judge stays silent until 2-2 is drawn.
  upper->RemoveLine(RemoveLineType::Right);
  lower->RemoveLine(RemoveLineType::Left);
  upper->SetRightLine(lower, drawn);
  lower->SetLeftLine(upper, drawn);
}

void ConnectPairsGame::Refuse(QimSelectContainer* s, QimSelectContainer* p) {
  Pulse(s);
  Pulse(p);
  s->SetSelect(false);
  selecting = {};
  ClearBand();
  if (eng::LineRenderer* templ = line.get()) {
    eng::Node* copy = eng::Clone(templ->node(), node());
    if (auto* refused = copy ? copy->GetComponent<eng::LineRenderer>() : nullptr) {
      refused->color = wrongColor;
      // ClearBand has just emptied the template, so the clone needs its own two points.
      refused->SetPositions({s->WorldPoint(), p->WorldPoint()});
      // Held by no picture: it only shows what was refused, and goes by itself.
      eng::tw::Delay(world(), kRefusedLineTime, eng::WhileAlive(refused, [](eng::LineRenderer* l) {
                       l->world().Destroy(l->node());
                     }));
    }
  }
  if (PZG_Base* element = node()->GetComponent<PZG_Base>()) element->OnWrong();
}

// An empty reference is skipped and doesn't hold up the verdict. A full board with a wrong line
// keeps its lines and stays open for changes.
void ConnectPairsGame::Judge() {
  for (const auto& r : containerArr)
    if (const QimSelectContainer* c = r.get(); c && !c->Connected()) return;
  bool right = true;
  for (const auto& r : containerArr)
    if (const QimSelectContainer* c = r.get()) right = right && c->LinesJoinPairs();
  PZG_Base* element = node()->GetComponent<PZG_Base>();
  if (right) {
    // Set before PZG_End, so a press that arrives while the element is ending is already turned
    // away by Playing.
    gameFinish = true;
    if (element) element->PZG_End();
    eng::Log("Game Win");
  } else if (element) {
    element->OnWrong();
  }
}

// The pointer methods are overloaded, so the casts pick the versions without an argument.
ENG_REGISTER(QimSelectContainer) {
  t.Field("indexX", &QimSelectContainer::indexX)
      .Field("indexY", &QimSelectContainer::indexY)
      .Field("isEdge", &QimSelectContainer::isEdge)
      .Method("OnPointerDown",
              static_cast<void (QimSelectContainer::*)()>(&QimSelectContainer::OnPointerDown))
      .Method("OnPointerEnter",
              static_cast<void (QimSelectContainer::*)()>(&QimSelectContainer::OnPointerEnter));
}

ENG_REGISTER(ConnectPairsGame) {
  t.Field("containerArr1", &ConnectPairsGame::containerArr1)
      .Field("containerArr2", &ConnectPairsGame::containerArr2)
      .Field("line", &ConnectPairsGame::line)
      .Field("refuseWrongPair", &ConnectPairsGame::refuseWrongPair)
      .Field("wrongColor", &ConnectPairsGame::wrongColor)
      .Method("OnBgDown", &ConnectPairsGame::OnBgDown);
}

}  // namespace bb
