// What puzzle elements need of the in-level UI, which lives in the story shell above this layer:
// whether it is busy (an item is flying into the banner), handing a found element's node to the
// item banner, and where a used item goes before it is destroyed. The in-level UI makes itself
// current when it wakes; without one nothing is busy and nothing is handed over.
#pragma once

namespace eng {
class Node;
}

namespace bb {

class PZG_Base;

class IItemBanner {
 public:
  virtual ~IItemBanner() {
    if (current_ == this) current_ = nullptr;
  }
  // True while an item is on its way into the banner.
  virtual bool Busy() const = 0;
  // Flies the element's node into the first empty banner slot (no new icon, not usable while
  // dragging).
  virtual void MovingItem(PZG_Base* element) = 0;
  // The node a used item is moved under before it goes, out of the banner's slots; none by
  // default.
  virtual eng::Node* Scratch() { return nullptr; }

  static IItemBanner* Current() { return current_; }
  static void SetCurrent(IItemBanner* banner) { current_ = banner; }

 private:
  static inline IItemBanner* current_ = nullptr;
};

}  // namespace bb
