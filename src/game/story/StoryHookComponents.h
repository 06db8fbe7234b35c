// Puzzle components that chain a story level's elements and connect it to the story shell:
// starting and ending elements, starting and winning the level, flying a found item into the
// banner, marking an item's user, the task line, dialogs and floating messages. Each acts when its
// element dispatches its activeState. A positive delay waits that long (on the component) first.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Routine.h"
#include "game/paint/PaintPanel.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"
#include "game/story/GamingDialogCtr.h"

namespace bb {

class PZG__Component_StartPZG : public PZG__Component {
 public:
  std::vector<eng::Ref<PZG_Base>> startPZG_Arr;  // empty: the own element
  float delay = 0;
  void ActiveStuff(eng::Node* node) override;

 private:
  void Act();
  eng::Routine Later();
};

class PZG__Component_EndPZG : public PZG__Component {
 public:
  std::vector<eng::Ref<PZG_Base>> endPZG_Arr;  // empty: the own element
  float delay = 0;
  void ActiveStuff(eng::Node* node) override;

 private:
  void Act();
  eng::Routine Later();
};

class PZG__Component_StoryLevel : public PZG__Component {
 public:
  int theLevel = 0;
  void ActiveStuff(eng::Node* node) override;
};

class PZG__Component_StoryLevelWin : public PZG__Component {
 public:
  float delay = 0;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Later();
};

// Flies its own node into the item banner once no other item is flying, then leaves the node
// without puzzle pieces (it is a banner item from then on).
class PZG__Component_StoryItem : public PZG__Component {
 public:
  bool withMousePos = true;
  eng::SpritePtr itemIcon;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Collect();
  bool canUseOnDrag = false;
};

// Marks a drop target: a banner item showing itemIcon, dropped here, is used up and this node's
// element gets OnRight.
class PZG__Component_StoryItemUser : public PZG__Component {
 public:
  eng::SpritePtr itemIcon;
};

class PZG__Component_StoryBannerVisible : public PZG__Component {
 public:
  bool visible = false;
  void ActiveStuff(eng::Node* node) override;
};

class PZG__Component_StoryMainUIVisible : public PZG__Component {
 public:
  bool visible = false;
  void ActiveStuff(eng::Node* node) override;
};

class PZG__Component_StoryTaskMsg : public PZG__Component {
 public:
  std::string msg;
  void ActiveStuff(eng::Node* node) override;
};

class PZG__Component_StoryTaskShow : public PZG__Component {
 public:
  void ActiveStuff(eng::Node* node) override;
};

// Runs a conversation and ends its element when the last line has been read.
class PZG__Component_ShowGamingDialog : public PZG__Component {
 public:
  float delay = 0;
  std::vector<DialogStuff> dialogStuffs;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Run();
  bool showing = false;
};

class PZG__Component_ShowGamingMsg : public PZG__Component {
 public:
  eng::Color showColor{1, 0.6f, 0.6f, 1};
  float delay = 0;
  std::string msg;
  void ActiveStuff(eng::Node* node) override;
  void ShowMsg();

 private:
  eng::Routine Later();
  bool showing = false;
};

// Starts a story level afresh: the authored level (kept inactive as a template) is copied and
// the copy, named after the level, is shown; the copy of an earlier visit goes. A level that was
// won or left half way therefore plays again from its start.
class PZG__Component_SpawnLevel : public PZG__Component {
 public:
  eng::Ref<eng::Node> levelTemplate;
  std::string levelName;  // the copy's node name
  void ActiveStuff(eng::Node* node) override;
  // Removes the running copy (bound to the buttons that leave the level).
  void Clear();

 private:
  eng::Ref<eng::Node> copy;
};

// Lets the player draw on a line surface and ends its element once a stroke is finished (the
// surface's "DrawFinish" comes up to this node). A level step until the drawing element arrives.
//
// With both ends marked (from, to: nodes on screen) only a stroke that joins them counts: it
// must begin on one mark and end on the other, within reach screen pixels of its rectangle. Any
// other stroke is a miss: the element reports OnWrong, the line is wiped and the player draws
// again.
class PZG__Component_StartPaint : public PZG__Component {
 public:
  eng::Ref<PaintPanel> panel;  // empty: the one on this node
  eng::Ref<eng::Node> from, to;
  float reach = 30;
  void ActiveStuff(eng::Node* node) override;
  void DrawFinish();
  // Whether the panel's stroke runs from one mark to the other (true without marks).
  bool Joins() const;

 private:
  bool Near(const eng::Node* mark, eng::Vec3 worldPoint) const;
};

}  // namespace bb

namespace bb {

// Makes the level's top buttons (home and hint) deaf, for a moment the player must watch.
class PZG__Component_StoryTopButtonInteractable : public PZG__Component {
 public:
  void ActiveStuff(eng::Node* node) override;
};

}  // namespace bb
