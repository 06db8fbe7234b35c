/*
 * Fills a row with one toggle icon for the current character and one for each finished one, then
 * reports the player's pick. OnShow rebuilds the row through AddIcon, whose toggle listeners call
 * OnValueChanged, and that turns an icon's name back into a roster index in curCharIndex.
 * OnClickOKBtn compares this index with current_, so OnShow has to store the roster and the
 * current index first.
 */
#include "game/makeup/screens/SelectCharUI.h"

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/common/SaveKeys.h"

namespace bb {

ENG_REGISTER(SelectCharUI) {
  t.Field("iconTemplate", &SelectCharUI::iconTemplate)
      .Field("content", &SelectCharUI::content)
      .Method("OnClickOKBtn", &SelectCharUI::OnClickOKBtn)
      .Method("OnQuit", &SelectCharUI::OnQuit);
}

void SelectCharUI::Start() {
  node()->SetActive(false);
}

void SelectCharUI::OnShow(const std::vector<std::string>& roster, int current) {
  roster_ = roster;
  current_ = current;
  if (content)
    for (eng::Node* child : content->children())
      world().Destroy(child);
  if (auto* rect = GetComponent<eng::RectTransform>()) rect->anchoredPosition = {0, 0};
  node()->SetActive(true);
  // An index outside the roster leaves the screen open with an empty row: in a roster of 3,
  // current 3 stops here.
  if (current < 0 || current >= static_cast<int>(roster.size())) return;
  const std::string& currentName = roster[current];
  AddIcon(currentName);
  // The current character leads whatever its place: with roster A, B, C, D, current 2 and only A
  // finished, the row reads C, A.
  for (auto& name : roster)
    if (name != currentName && world().prefs().GetInt(SaveKeys::Finished(name), 0) == 1)
      AddIcon(name);
  if (!content) return;
  for (eng::Node* icon : content->children()) {
    // Icons destroyed above can still be among the children, so they are passed over.
    if (icon->IsDestroying()) continue;
    eng::Node* toggleNode = icon->Find("Toggle");
    if (auto* toggle = toggleNode ? toggleNode->GetComponent<eng::Toggle>() : nullptr)
      toggle->SetIsOn(icon->name() == currentName);
  }
}

void SelectCharUI::AddIcon(const std::string& name) {
  if (!iconTemplate || !content) return;
  eng::Node* icon = eng::Clone(iconTemplate.get(), content.get());
  if (!icon) return;
  icon->SetName(name);
  icon->SetActive(true);
  if (eng::Node* picture = icon->Find("Frame/RawImage"))
    if (auto* raw = picture->GetComponent<eng::RawImage>()) {
      if (auto sprite = world().resources().Load<eng::Sprite>("FinishIcon/" + name))
        raw->SetTexture(sprite->texture);
    }
  eng::Node* toggleNode = icon->Find("Toggle");
  auto* toggle = toggleNode ? toggleNode->GetComponent<eng::Toggle>() : nullptr;
  if (!toggle) return;
  toggle->SetGroup(GetComponent<eng::ToggleGroup>());
  eng::Ref<eng::Node> iconRef(icon);
  toggle->AddListener(eng::WhileAlive(this, [name, iconRef](SelectCharUI* ui, bool on) {
    if (iconRef) ui->OnValueChanged(on, name, iconRef.get());
  }));
}

// Runs when a toggle goes off as well as on, and curCharIndex takes the icon's index both times,
// so the last call decides it. If a name occurs twice in the roster, the first entry counts.
void SelectCharUI::OnValueChanged(bool on, const std::string& name, eng::Node* icon) {
  curCharIndex = -1;
  for (size_t i = 0; i < roster_.size(); ++i)
    if (roster_[i] == name) {
      curCharIndex = static_cast<int>(i);
      break;
    }
  if (eng::Node* frame = icon->Find("BackSelect")) frame->SetActive(on);
}

void SelectCharUI::OnClickOKBtn() {
  if (curCharIndex != current_ && onChosen) onChosen(curCharIndex);
  OnQuit();
}

void SelectCharUI::OnQuit() {
  node()->SetActive(false);
}

}  // namespace bb
