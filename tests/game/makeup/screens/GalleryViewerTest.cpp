// The gallery viewer's Save on a phone that has not been allowed to keep pictures yet: the
// permission is asked for at that moment, the player is told to save again, and nothing is handed
// over until it is granted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/makeup/screens/GalleryUI.h"
#include "game/platform/CommonUtils.h"
#include "game/platform/PlatformBridge.h"

namespace {

// A phone side that answers the permission check as told and records every method called.
class PhoneSide : public bb::PlatformBridge {
 public:
  bool granted = false;
  std::vector<std::string> calls;
  eng::Json Call(std::string_view, std::string_view method, const eng::Json& args) override {
    calls.push_back(std::string(method));
    if (method == "checkPermission") return granted && args[0] == bb::CommonUtils::kPhotoPermission;
    if (method == "savePicture") return std::string("content://media/1");
    return nullptr;
  }
};

TEST(GalleryViewer, SaveAsksForThePermissionOnlyWhenPressed) {
  auto phone = std::make_shared<PhoneSide>();
  bb::PlatformBridge::Install(phone);
  eng::World world;
  world.MakeCurrent();
  eng::Node* screen = world.CreateNode("Gallery");
  auto* gallery = screen->AddComponent<bb::GalleryUI>();
  auto* status = world.CreateNode("Status", screen)->AddComponent<eng::Text>();
  gallery->statusTxt = eng::Ref<eng::Text>(status);
  world.Step(1.0 / 60);
  EXPECT_TRUE(phone->calls.empty()) << "nothing is asked before Save";

  gallery->OnClickSaveBtn();
  EXPECT_EQ(phone->calls, (std::vector<std::string>{"checkPermission", "requestPermission"}));
  EXPECT_EQ(status->text, "Allow Blushbox to keep pictures, then tap Save again.");
  EXPECT_TRUE(status->node()->activeSelf());

  // Granted, but no look is open in the viewer: there is nothing to hand over, and it says so.
  phone->granted = true;
  phone->calls.clear();
  gallery->OnClickSaveBtn();
  EXPECT_EQ(phone->calls, std::vector<std::string>{"checkPermission"});
  EXPECT_EQ(status->text, "The picture could not be saved.");
  bb::PlatformBridge::Install(nullptr);
}

}  // namespace
