// The makeup flow fixture with its screens built in code: the finish and unlock screens, both
// selection panels, the title bar, the localisation manager, and the ads facade on a desktop
// bridge with its overlay, so a test can read bridge.jsonl and press the overlay's buttons.
#pragma once

#include <sstream>

#include "engine/base/Files.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/makeup/screens/DressingSelectPanel.h"
#include "game/makeup/screens/FinishUI.h"
#include "game/makeup/screens/TitleUI.h"
#include "game/makeup/screens/ToolSelectPanel.h"
#include "game/makeup/screens/UnlockUI.h"
#include "game/platform/AdOverlay.h"
#include "game/platform/AdsManager.h"
#include "game/platform/DesktopBridge.h"
#include "game/services/GPLocalizeMgr.h"
#include "support/FlowFixture.h"

namespace bbtest {

// Each Build method makes one screen's nodes, fills the references a scene would hold and hands
// the screen to flow. SetUp relies on that order: text table and bridge first, then the managers,
// then the screens, then InitController, and last one frame. The component pointers are plain
// views of nodes made in the world, so they must not be used after it is gone.
class ScreensTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Tab-separated, a header row and one key, written before the localisation manager exists so
    // that the table is there whenever it is read.
    assets.Write("MultiLanguage.txt", "Key\tEnglish\nID_8\tNext look **% ready\n");
    // The bridge is in place before the ads facade is created.
    InstallBridge("available");
    ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
    world.CreateNode("Loc")->AddComponent<bb::GPLocalizeMgr>();
    BuildFinish();
    BuildUnlock();
    BuildTitle();
    BuildToolPanel();
    BuildDressingPanel();
    InitController();
    Frames(1);  // the screens start and park themselves
  }
  void TearDown() override {
    // The installed bridge is static state, so it is cleared here or the next test would inherit
    // it.
    bb::PlatformBridge::Install(nullptr);
    FlowTest::TearDown();
  }

  // A test may call this again with another mode: the bridge is replaced, while the one overlay is
  // kept and attached to the new bridge. A pointer taken to the earlier bridge may then dangle.
  void InstallBridge(const std::string& mode) {
    bridge = std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{"", "1.0.0", mode, data.path()});
    // Stands in for opening a browser and reports that the link was not opened.
    bridge->openUrl = [](const std::string&) { return false; };
    bb::PlatformBridge::Install(bridge);
    if (!overlay) overlay = world.CreateNode("AdOverlay")->AddComponent<bb::AdOverlay>();
    overlay->Attach(*bridge);
  }

  // Gives every node its RectTransform first, before the typed overload adds a graphic or button
  // to it.
  Node* UI(const char* name, Node* parent) {
    Node* n = world.CreateNode(name, parent);
    n->AddComponent<eng::RectTransform>();
    return n;
  }
  template <class T>
  T* UI(const char* name, Node* parent) {
    // Without a template argument this picks the plain overload above, as T can't be deduced from
    // the parameters.
    return UI(name, parent)->AddComponent<T>();
  }

  void BuildFinish() {
    Node* n = UI("FinishUI", nullptr);
    finish = n->AddComponent<bb::FinishUI>();
    finish->leanIcon = eng::Ref<eng::UIImage>(UI<eng::UIImage>("LeanIcon", n));
    finish->progressImg = eng::Ref<eng::UIImage>(UI<eng::UIImage>("Progress", n));
    finish->progressMaskImg = eng::Ref<eng::UIImage>(UI<eng::UIImage>("ProgressMask", n));
    finish->progressText = eng::Ref<eng::Text>(UI<eng::Text>("ProgressText", n));
    finish->likesText = eng::Ref<eng::Text>(UI<eng::Text>("LikesText", n));
    finish->mainIcon = eng::Ref<eng::RawImage>(UI<eng::RawImage>("MainIcon", n));
    finish->nextBtn = eng::Ref<eng::Button>(UI<eng::Button>("NextBtn", n));
    flow->finishUI = eng::Ref<bb::FinishUI>(finish);
  }
  void BuildUnlock() {
    Node* n = UI("UnlockUI", nullptr);
    unlock = n->AddComponent<bb::UnlockUI>();
    unlock->bar = eng::Ref<eng::RectTransform>(eng::RectTransform::Of(UI("Bar", n)));
    unlock->mainIcon = eng::Ref<eng::UIImage>(UI<eng::UIImage>("MainIcon", n));
    unlock->nextBtn = eng::Ref<eng::Button>(UI<eng::Button>("NextBtn", n));
    unlock->lookNotKept = eng::Ref<Node>(UI<eng::Text>("LookNotKept", n)->node());
    // Starts hidden, so a test that finds it active knows that the screen turned it on.
    unlock->lookNotKept->SetActive(false);
    flow->unlockUI = eng::Ref<bb::UnlockUI>(unlock);
  }
  void BuildTitle() {
    Node* bar = UI("TitleBar", nullptr);
    title = bar->AddComponent<bb::TitleUI>();
    title->line = eng::Ref<Node>(UI("Line", bar));
    Node* item = UI("Item", bar);
    auto* p = item->AddComponent<bb::ProgressItem>();
    p->background = eng::Ref<Node>(UI("Background", item));
    p->highlightIcon = eng::Ref<Node>(UI<eng::UIImage>("Hilight", item)->node());
    p->smallIcon = eng::Ref<Node>(UI<eng::UIImage>("Small", item)->node());
    p->smallBackground = eng::Ref<Node>(UI("SmallBackground", item));
    p->finishIcon = eng::Ref<Node>(UI("Finish", item));
    p->stepTxt = eng::Ref<eng::Text>(UI<eng::Text>("Step", item));
    item->SetActive(false);
    title->itemOne = eng::Ref<Node>(item);
    // Title and step share one Text here: what is written through either field shows in both.
    title->curTitleTxt = p->stepTxt;
    flow->titleUI = eng::Ref<bb::TitleUI>(title);
  }
  // Icon template: "RawImage" (picture and tap) and "LockIcon".
  Node* IconTemplate(Node* content) {
    // The child names are a contract with Tap and Locked, which look up "RawImage" and "LockIcon"
    // by name.
    Node* icon = UI("Template", content);
    UI<eng::RawImage>("RawImage", icon)->node()->AddComponent<eng::Button>();
    UI("LockIcon", icon);
    icon->SetActive(false);
    return icon;
  }
  void BuildToolPanel() {
    Node* n = UI("ToolSelectPanel", nullptr);
    toolPanel = n->AddComponent<bb::ToolSelectPanel>();
    Node* content = UI("Content", n);
    toolPanel->content = eng::Ref<Node>(content);
    toolPanel->iconTemplate = eng::Ref<Node>(IconTemplate(content));
    toolPanel->expandOnBtn = eng::Ref<eng::Button>(UI<eng::Button>("ExpandOn", n));
    toolPanel->expandOffBtn = eng::Ref<eng::Button>(UI<eng::Button>("ExpandOff", n));
    // Both panels append to the same list, so chosen holds the picks in the order they were made,
    // whichever panel they came from.
    toolPanel->callback = [this](int i) { chosen.push_back(i); };
    flow->toolSelectPanel = eng::Ref<bb::ToolSelectPanel>(toolPanel);
  }
  void BuildDressingPanel() {
    Node* n = UI("DressingSelectPanel", nullptr);
    dressing = n->AddComponent<bb::DressingSelectPanel>();
    Node* content = UI("Content", n);
    dressing->content = eng::Ref<Node>(content);
    // The check mark is the first child of the icon's second child.
    Node* icon = UI("Template", content);
    UI<eng::RawImage>("RawImage", icon)->node()->AddComponent<eng::Button>();
    // Must stay the second child, after RawImage and before LockIcon; a node added ahead of it
    // would shift the check mark out of place.
    Node* marks = UI("Marks", icon);
    UI<eng::Toggle>("Check", marks);
    UI("LockIcon", icon);
    icon->SetActive(false);
    dressing->iconTemplate = eng::Ref<Node>(icon);
    dressing->callback = [this](int i) { chosen.push_back(i); };
    flow->dressingPanel = eng::Ref<bb::DressingSelectPanel>(dressing);
  }

  // The lines of bridge.jsonl with this method, in order.
  std::vector<Json> Calls(const std::string& method) {
    std::vector<Json> out;
    // The log is read afresh at each call, so the result covers the lines written so far. A
    // missing file counts as empty, and lines that don't parse are passed over.
    std::istringstream in(eng::files::ReadText(bridge->logPath()).value_or(""));
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line, nullptr, false);
      if (j.is_object() && j.value("method", "") == method) out.push_back(j);
    }
    return out;
  }
  // The analytics events with this name, as their parameter maps.
  std::vector<Json> Events(const std::string& name) {
    std::vector<Json> out;
    // The first argument of such a call is the event's name and the second its parameters, so args
    // ["start", {"level": 1}] yields {"level": 1} for "start".
    for (auto& c : Calls("logThinkingDataEvent"))
      if (c["args"][0] == name) out.push_back(c["args"][1]);
    return out;
  }
  // Icons are looked up by their index as a name: the first is "0".
  Node* Icon(Node* content, int i) { return content->Find(std::to_string(i)); }
  // Clicks the button component directly, with no pointer position or hit test involved.
  void Tap(Node* icon) { icon->Find("RawImage")->GetComponent<eng::Button>()->Click(); }
  // Reads the lock's own switch, so the answer holds even while the panel around it is hidden.
  bool Locked(Node* icon) { return icon->Find("LockIcon")->activeSelf(); }

  // Shared with the installed PlatformBridge, so a test can still read the log path through it
  // after the bridge is uninstalled.
  std::shared_ptr<bb::DesktopBridge> bridge;
  bb::AdOverlay* overlay = nullptr;
  bb::AdsManager* ads = nullptr;
  bb::FinishUI* finish = nullptr;
  bb::UnlockUI* unlock = nullptr;
  bb::TitleUI* title = nullptr;
  bb::ToolSelectPanel* toolPanel = nullptr;
  bb::DressingSelectPanel* dressing = nullptr;
  std::vector<int> chosen;
};

}  // namespace bbtest
