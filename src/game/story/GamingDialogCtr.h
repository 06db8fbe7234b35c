// The story dialog box: a conversation is typed out line by line (0.05 s a character, 0.3 s after
// a comma or full stop), each line naming its speaker. A tap while a line types shows it whole; a
// tap once it is whole (at least 0.15 s and a frame later) moves on. While the confirmation
// dialog shows, taps do not skip typing. Taps on a panel over the conversation (the settings)
// or on a button, toggle or slider are left to them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Json.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace bb {

enum class PeopleName { Me = 0, Grandma = 1 };

// The label a speaker shows.
std::string SpeakerLabel(PeopleName name);

struct DialogStuff {
  PeopleName peopleName = PeopleName::Me;
  std::string dialogMsg;
};

class GamingDialogCtr : public eng::Singleton<GamingDialogCtr> {
 public:
  static constexpr double perWordTime = 0.05;
  static constexpr double perCommaTime = 0.3;

  eng::Ref<eng::UIImage> tapIcon;
  eng::Ref<eng::Text> textMsg, textName;
  eng::Ref<eng::CanvasGroup> uiGroup;

  void ShowDialogs(const std::vector<DialogStuff>& list);
  eng::Routine ShowDialogsCtr(std::vector<DialogStuff> list);
  void ResetUI();
  // Ends a conversation in progress and hides the box: a player who leaves the level leaves its
  // talk behind with it (the lines left are never shown, and nothing waits for them).
  void Close();

  // The delay after one UTF-16 unit of a line.
  static double DelayAfter(char16_t c);

 protected:
  void Awake() override;

 private:
  eng::Routine ShowDialogByWords(DialogStuff d);
  eng::Routine FinishOneDialog(DialogStuff d);
  bool Tapped() const;
  void StopSubRoutines();
  void ShowLine(const DialogStuff& d, const std::string& text);

  eng::RoutineHandle typing_, waiting_;
};

}  // namespace bb

// The names are the labels the dialog box shows.
ENG_ENUM_NAMES(bb::PeopleName, "我", "奶奶");

template <>
struct eng::Codec<bb::DialogStuff> {
  static bool Read(const Json& j, bb::DialogStuff& v, LoadContext& ctx);
  static Json Write(const bb::DialogStuff& v, SaveContext& s);
};
