/*
 * Turns the moment an element dispatches its active state into an effect on other elements, the
 * shell's UI or the level itself. An ActiveStuff override runs the base version, then acts at once
 * or starts a routine on the component for waits and animations. The shell's controllers are
 * looked up at the moment of use, and the step that needs one is skipped when it is absent.
 * Dialogs, collected items and drawings end their own element when done, which is how a level
 * moves on without a separate script.
 */
#include "game/story/StoryHookComponents.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameLog.h"
#include "game/services/SoundController.h"
#include "game/story/GamingMsgCtr.h"
#include "game/story/GamingUI.h"
#include "game/story/MenuController.h"

namespace bb {

ENG_REGISTER(PZG__Component_StartPZG) {
  t.Base<PZG__Component>()
      .Field("startPZG_Arr", &PZG__Component_StartPZG::startPZG_Arr)
      .Field("delay", &PZG__Component_StartPZG::delay);
}
ENG_REGISTER(PZG__Component_EndPZG) {
  t.Base<PZG__Component>()
      .Field("endPZG_Arr", &PZG__Component_EndPZG::endPZG_Arr)
      .Field("delay", &PZG__Component_EndPZG::delay);
}
ENG_REGISTER(PZG__Component_StoryLevel) {
  t.Base<PZG__Component>().Field("theLevel", &PZG__Component_StoryLevel::theLevel);
}
ENG_REGISTER(PZG__Component_StoryLevelWin) {
  t.Base<PZG__Component>().Field("delay", &PZG__Component_StoryLevelWin::delay);
}
ENG_REGISTER(PZG__Component_StoryItem) {
  t.Base<PZG__Component>()
      .Field("withMousePos", &PZG__Component_StoryItem::withMousePos)
      .Field("itemIcon", &PZG__Component_StoryItem::itemIcon);
}
ENG_REGISTER(PZG__Component_StoryItemUser) {
  t.Base<PZG__Component>().Field("itemIcon", &PZG__Component_StoryItemUser::itemIcon);
}
ENG_REGISTER(PZG__Component_StoryBannerVisible) {
  t.Base<PZG__Component>().Field("visible", &PZG__Component_StoryBannerVisible::visible);
}
ENG_REGISTER(PZG__Component_StoryMainUIVisible) {
  t.Base<PZG__Component>().Field("visible", &PZG__Component_StoryMainUIVisible::visible);
}
ENG_REGISTER(PZG__Component_StoryTaskMsg) {
  t.Base<PZG__Component>().Field("msg", &PZG__Component_StoryTaskMsg::msg);
}
ENG_REGISTER(PZG__Component_StoryTaskShow) {
  t.Base<PZG__Component>();
}
ENG_REGISTER(PZG__Component_ShowGamingDialog) {
  t.Base<PZG__Component>()
      .Field("delay", &PZG__Component_ShowGamingDialog::delay)
      .Field("dialogStuffs", &PZG__Component_ShowGamingDialog::dialogStuffs);
}
// ShowMsg is registered as well, so it can be called by name, which shows the message without the
// delay.
ENG_REGISTER(PZG__Component_ShowGamingMsg) {
  t.Base<PZG__Component>()
      .Field("showColor", &PZG__Component_ShowGamingMsg::showColor)
      .Field("delay", &PZG__Component_ShowGamingMsg::delay)
      .Field("msg", &PZG__Component_ShowGamingMsg::msg)
      .Method("ShowMsg", &PZG__Component_ShowGamingMsg::ShowMsg);
}

// The running copy is not registered: it belongs to this component's run-time state, and Clear is
// how other objects get rid of it.
ENG_REGISTER(PZG__Component_SpawnLevel) {
  t.Base<PZG__Component>()
      .Field("levelTemplate", &PZG__Component_SpawnLevel::levelTemplate)
      .Field("levelName", &PZG__Component_SpawnLevel::levelName)
      .Method("Clear", &PZG__Component_SpawnLevel::Clear);
}

ENG_REGISTER(PZG__Component_StartPaint) {
  t.Base<PZG__Component>()
      .Field("panel", &PZG__Component_StartPaint::panel)
      .Field("from", &PZG__Component_StartPaint::from)
      .Field("to", &PZG__Component_StartPaint::to)
      .Field("reach", &PZG__Component_StartPaint::reach)
      .Method("DrawFinish", &PZG__Component_StartPaint::DrawFinish);
}

// ---- flow ---------------------------------------------------------------------------------------

void PZG__Component_StartPZG::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  GameLog::Log("Start PZG", node());
  // The own element is stored in the list on first use, so later activations find it filled and
  // take the same path as an authored list.
  if (startPZG_Arr.empty()) startPZG_Arr.push_back(Element());
  if (delay <= 0)
    Act();
  else
    StartRoutine(Later());
}

// Empty references are skipped. The list always has an entry by now, so an activation set off by
// PZG_Start cannot grow it during the loop.
void PZG__Component_StartPZG::Act() {
  for (auto& e : startPZG_Arr)
    if (e) e->PZG_Start();
}

eng::Routine PZG__Component_StartPZG::Later() {
  co_await eng::Wait(delay);
  Act();
}

// Works as PZG__Component_StartPZG does, with the own element as the default target, but ends the
// elements instead of starting them.
void PZG__Component_EndPZG::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (endPZG_Arr.empty()) endPZG_Arr.push_back(Element());
  if (delay <= 0)
    Act();
  else
    StartRoutine(Later());
}

void PZG__Component_EndPZG::Act() {
  for (auto& e : endPZG_Arr)
    if (e) e->PZG_End();
}

eng::Routine PZG__Component_EndPZG::Later() {
  co_await eng::Wait(delay);
  Act();
}

// ---- the story shell ----------------------------------------------------------------------------

namespace {

// Also true without a GamingUI, so a waiting Collect is not held up forever where there is no
// banner.
bool NoItemFlying() {
  GamingUI* ui = GamingUI::Instance();
  return !ui || !ui->doing;
}

}  // namespace

void PZG__Component_StoryLevel::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (MenuController* menu = MenuController::Instance()) menu->MenuStartLevel(theLevel, true);
}

void PZG__Component_StoryLevelWin::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // A positive delay leaves the win to Later; zero or a negative value shows it within this call.
  if (delay > 0) {
    StartRoutine(Later());
  } else if (GamingUI* ui = GamingUI::Instance()) {
    ui->ShowWin();
  }
}

eng::Routine PZG__Component_StoryLevelWin::Later() {
  co_await eng::Wait(delay);
  // The UI is fetched after the wait rather than before it, since it may have gone in the
  // meantime.
  if (GamingUI* ui = GamingUI::Instance()) ui->ShowWin();
}

void PZG__Component_StoryItem::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  StartRoutine(Collect());
}

eng::Routine PZG__Component_StoryItem::Collect() {
  // Holds the item back while another is on its way to the banner; the sound plays only once this
  // wait is over.
  co_await eng::Until(&NoItemFlying);
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundType::Right1);
  co_await eng::NextFrame();
  if (GamingUI* ui = GamingUI::Instance()) ui->MovingItem(node(), itemIcon, canUseOnDrag);
  // The element is fetched before the pieces are destroyed. This component is among those pieces,
  // so the lines after the loop use only this local pointer and no member.
  PZG_Base* element = Element();
  // The node is a banner item from here on: none of its puzzle pieces may answer taps again.
  for (auto* c : node()->GetComponents<PZG__Component>())
    world().Destroy(c);
  if (element) {
    // The element is ended last, when the item has been handed to the UI and its pieces are
    // already given up, so whatever follows in the level finds the node as a plain banner item.
    element->PZG_End();
    element->RefreshComponent();
  }
}

void PZG__Component_StoryBannerVisible::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (GamingUI* ui = GamingUI::Instance()) ui->BannerVisible(visible);
}

void PZG__Component_StoryMainUIVisible::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  GamingUI* ui = GamingUI::Instance();
  if (!ui) return;
  ui->MainUI_Visible(visible);
  // Showing the main UI also makes the top buttons answer again, which undoes
  // PZG__Component_StoryTopButtonInteractable. Hiding it leaves them as they are.
  if (visible) ui->TopBtnInteractable(true);
}

void PZG__Component_StoryTaskMsg::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (GamingUI* ui = GamingUI::Instance()) ui->SetTaskMsg(msg);
}

void PZG__Component_StoryTaskShow::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (GamingUI* ui = GamingUI::Instance()) ui->ShowTask();
}

void PZG__Component_ShowGamingDialog::ActiveStuff(eng::Node* n) {
  // A repeated activation during the conversation is dropped before the base class sees it, so the
  // dialog does not restart from its first line.
  if (showing) return;
  PZG__Component::ActiveStuff(n);
  // Set before the routine starts: if Run got to its end within StartRoutine, setting the flag
  // afterwards would leave it on and block later conversations.
  showing = true;
  StartRoutine(Run());
}

eng::Routine PZG__Component_ShowGamingDialog::Run() {
  if (GamingDialogCtr* dialog = GamingDialogCtr::Instance()) {
    // Stops whatever the dialog controller was still running, so two conversations do not drive
    // the same box.
    dialog->StopAllRoutines();
    co_await dialog->ShowDialogsCtr(dialogStuffs);
  }
  // Reached without a dialog controller too, so the element still ends and the level does not get
  // stuck. The flag is cleared only afterwards, so an activation caused directly by PZG_End is
  // ignored.
  if (PZG_Base* element = Element()) element->PZG_End();
  showing = false;
}

// The guard covers only the wait: activations during a pending delay are dropped, while a message
// without delay is shown on each activation.
void PZG__Component_ShowGamingMsg::ActiveStuff(eng::Node* n) {
  if (showing) return;
  PZG__Component::ActiveStuff(n);
  if (delay <= 0) return ShowMsg();
  showing = true;
  StartRoutine(Later());
}

eng::Routine PZG__Component_ShowGamingMsg::Later() {
  co_await eng::Wait(delay);
  ShowMsg();
}

void PZG__Component_ShowGamingMsg::ShowMsg() {
  // Cleared as the message goes up, not when it fades, so the next activation is accepted while
  // the text is still visible.
  showing = false;
  if (GamingMsgCtr* msgs = GamingMsgCtr::Instance()) msgs->ShowMsg(msg, showColor);
}

}  // namespace bb

namespace bb {

void PZG__Component_SpawnLevel::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // The earlier copy goes before the template is checked, so an old level does not stay on screen
  // even when there is nothing to replace it.
  Clear();
  if (!levelTemplate) return;
  eng::Node* made = eng::Clone(levelTemplate.get(), levelTemplate->parent());
  if (!made) return;
  // Without a levelName, a template called "Forest" gives a copy called "ForestCopy".
  made->SetName(levelName.empty() ? levelTemplate->name() + "Copy" : levelName);
  // Drawn where the template sits, under the level's UI.
  made->SetSiblingIndex(levelTemplate->siblingIndex() + 1);
  // Switched on last, so the copy already has its final name and place in the drawing order when
  // its components start to run.
  made->SetActive(true);
  copy = made;
}

// Called before each new copy and by the buttons that leave the level. The reference is reset at
// the end, so a second call returns at the first test.
void PZG__Component_SpawnLevel::Clear() {
  if (!copy) return;
  // Out of the way at once, so a new copy of the same name is the one paths find.
  copy->SetActive(false);
  copy->SetParent(nullptr, true);
  world().Destroy(copy.get());
  copy.reset();
}

void PZG__Component_StartPaint::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // The panel found on this node is kept, so the search happens once; without one the step does
  // nothing.
  if (!panel) panel = GetComponent<PaintPanel>();
  if (!panel) return;
  // A new drawing step starts on a blank line.
  if (panel->line) panel->line->points.clear();
  panel->StartPaint();
}

void PZG__Component_StartPaint::DrawFinish() {
  // Counts a finished stroke only while this step is active and the panel is still painting, so a
  // late or repeated DrawFinish cannot end the element twice.
  if (!active || !panel || !panel->painting) return;
  PZG_Base* element = Element();
  if (!Joins()) {
    if (panel->line) panel->line->points.clear();
    // Both lists must be emptied: the line's points are what the player sees, drawPoints is what
    // Joins reads. CreateColliderLine follows, when the old stroke is gone. The painting flag
    // stays on, so the player can try again.
    panel->drawPoints.clear();
    panel->CreateColliderLine();
    if (element) element->OnWrong();
    return;
  }
  // Switched off before the element ends, so a DrawFinish arriving during PZG_End is turned away
  // by the test above.
  panel->painting = false;
  if (element) element->PZG_End();
}

// Looks only at the first and last point; the path between them is free. Either direction counts,
// so a stroke from the to mark back to the from mark passes. If just one mark is set, any stroke
// is accepted.
bool PZG__Component_StartPaint::Joins() const {
  if (!from || !to) return true;
  if (!panel || panel->drawPoints.empty()) return false;
  const eng::Vec3 first = panel->drawPoints.front(), last = panel->drawPoints.back();
  return (Near(from.get(), first) && Near(to.get(), last)) ||
         (Near(to.get(), first) && Near(from.get(), last));
}

// Measures from the point to the nearest part of the mark's rectangle. A mark without a
// RectTransform, or a missing main camera, counts as not near, which makes the stroke a miss.
bool PZG__Component_StartPaint::Near(const eng::Node* mark, eng::Vec3 worldPoint) const {
  // The stroke is in world units; the marks are UI pieces, in screen pixels.
  const eng::RectTransform* rt = eng::RectTransform::Of(mark);
  eng::Camera* camera = eng::Camera::Main(world());
  if (!rt || !camera) return false;
  const eng::Vec2 p = camera->WorldToScreen(worldPoint);
  const eng::Rect r = rt->worldRect();
  // Each distance is 0 within the rectangle's span. For x 100, width 50, y 200, height 40 and a
  // point at (170, 250), dx is 20 and dy is 10. With reach 30, 500 <= 900 is near; (180, 260)
  // gives 1300 and is not.
  const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
  return dx * dx + dy * dy <= reach * reach;
}

}  // namespace bb

namespace bb {

ENG_REGISTER(PZG__Component_StoryTopButtonInteractable) {
  t.Base<PZG__Component>();
}

// The buttons stay deaf until something turns them on again, such as
// PZG__Component_StoryMainUIVisible with visible set.
void PZG__Component_StoryTopButtonInteractable::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (GamingUI* ui = GamingUI::Instance()) ui->TopBtnInteractable(false);
}

}  // namespace bb
