// The dressing tool: one step of a level's dressing (hair, headwear, earrings, glasses, necklace,
// clothes, face pattern), configured by its template for one kind of item. It opens the dressing
// panel with the character's items of that kind: tapping an item puts it on and takes off the
// one of that kind put on before; tapping the worn item takes it off again (hair and clothes
// then bring back the character's own). It never reports completion: the next-tool button is
// offered at once and the player moves on with it.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/CharacterDesc.h"
#include "game/common/TargetLayer.h"
#include "game/makeup/tools/ToolBase.h"

namespace bb {

enum class DressingSlot { hair = 0, headwear, earrings, glasses, necklace, clothes, facePattern };

// The kind's key word ("toufa" ...), and the kind of a word (nullopt for an unknown one).
std::string_view DressingWord(DressingSlot kind);
std::optional<DressingSlot> DressingFromWord(std::string_view word);

class DressingTool : public ToolBase {
 public:
  DressingSlot dressing = DressingSlot::hair;
  std::string name;  // the kind's word, used in the preference key
  std::vector<TargetLayer::Layer> OpenedSprites;

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index);
  void DeactivateObjects();

 private:
  PathList toolnames;
};

}  // namespace bb
