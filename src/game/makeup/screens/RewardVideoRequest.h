// What both selection panels share: the locked variants and icon pictures of the current
// character, and one reward
// video request at a time. While the video plays the music is off; the request listens for the
// completion and for an early close, and whichever comes first turns the music back on and drops
// both subscriptions, so a closed video never leaves the music off or a stale completion behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "game/platform/AdsManager.h"

namespace bb {

// Whose variants a panel offers: the character whose icon pictures it shows, and the unlock table
// of that character's description (entry name -> locked variant indices).
struct VariantOwner {
  std::string character;
  std::map<std::string, std::vector<int>> unlockTable;
};

// The locked variant indices for an unlock-table entry: only while reward videos are switched on
// ("showReward" is 1) and the owner's table has the entry.
std::vector<int> LockedVariants(const VariantOwner& owner, const std::string& unlockName);

// The icon picture "CharacterIcon/<character>/<lower-case tool><i>", or nullptr when there is none
// (the icon is still created and can be tapped).
std::shared_ptr<eng::Texture> VariantIcon(eng::World& world, const std::string& character,
                                          const std::string& toolName, int i);

// The variant index an icon is named by; false, with a warning, for any other name.
bool VariantIndex(const std::string& iconName, int& index);

// One icon of a panel's variant row: a clone of the template under content, named by its index,
// active, showing the variant's picture on its "RawImage" child (face) and its "LockIcon" child
// (lock) when the index is locked. icon is null when the clone failed, face when the template has
// no picture child; then the picture and the lock are left as they are.
struct VariantIconNodes {
  eng::Node* icon = nullptr;
  eng::Node* face = nullptr;
  eng::Node* lock = nullptr;
};
VariantIconNodes AddVariantIcon(eng::World& world, eng::Node* iconTemplate, eng::Node* content,
                                const std::string& character, const std::string& toolName,
                                int index, const std::vector<int>& locked);

class RewardVideoRequest {
 public:
  RewardVideoRequest() = default;
  RewardVideoRequest(const RewardVideoRequest&) = delete;
  RewardVideoRequest& operator=(const RewardVideoRequest&) = delete;
  ~RewardVideoRequest() { Cancel(); }

  // Turns the music off, shows a reward video and reports the request; onComplete runs once the
  // video has been watched to the end. False, with nothing requested, when no video is available.
  bool Start(std::function<void()> onComplete);
  // Drops a pending request: music back on, both subscriptions gone.
  void Cancel();
  bool pending() const { return completeId_ != 0; }

 private:
  void Release();
  // What the analytics hear of reward videos: asked for, then watched to the end.
  static void LogRequested();
  static void LogWatched();
  eng::Ref<AdsManager> ads_;
  int completeId_ = 0, interruptId_ = 0;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace bb
