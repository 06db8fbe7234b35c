// The finish screen shown after each level with the photo of the face. So far it shows itself
// with the photo; likes, progress and its buttons come with the finish and unlock screens.
#pragma once

#include "core/QimSingleMono.h"
#include "engine/Image.h"

namespace bb {

class FinishUI : public QimSingleMono<FinishUI> {
 public:
  void OnShow(const eng::Image& image);
  const eng::Image& image() const { return image_; }
  int shownCount() const { return shown_; }

 private:
  eng::Image image_;
  int shown_ = 0;
};

}  // namespace bb
