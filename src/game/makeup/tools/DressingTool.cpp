/*
 * Runs one dressing step from a table that ties each kind of item to its key word, its variant
 * paths in the character's description and its layer. InitTool looks up the row of the configured
 * kind and offers the panel as many choices as there are paths. A tap comes back through
 * OnSelectCallback, which stores the index, binds the layers again and then switches the item's
 * layer on or off. OpenedSprites remembers what this tool has put on, so that the next choice can
 * take it off.
 */
#include "game/makeup/tools/DressingTool.h"

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/common/SaveKeys.h"

namespace bb {

// Helper names are unique in the game's unity batches.
namespace {

struct DressingKind {
  DressingSlot kind;
  std::string_view word;
  PathList CharacterDesc::*items;      // the description's variant paths
  TargetLayer::Layer TargetLayer::*l;  // the layer bound to the chosen variant
};

constexpr DressingKind kDressingKinds[] = {
    {DressingSlot::hair, "toufa", &CharacterDesc::hair, &TargetLayer::hair},
    {DressingSlot::headwear, "toushi", &CharacterDesc::headwear, &TargetLayer::headwear},
    {DressingSlot::earrings, "erhuan", &CharacterDesc::earrings, &TargetLayer::earrings},
    {DressingSlot::glasses, "yanjing", &CharacterDesc::glasses, &TargetLayer::glasses},
    {DressingSlot::necklace, "xianglian", &CharacterDesc::necklace, &TargetLayer::necklace},
    {DressingSlot::clothes, "yifu", &CharacterDesc::clothes, &TargetLayer::clothes},
    {DressingSlot::facePattern, "mianwen", &CharacterDesc::facePattern, &TargetLayer::facePattern},
};

// A kind without a row falls back to the first one, hair, so the returned reference is valid for
// any value.
const DressingKind& DressingKindOf(DressingSlot kind) {
  for (const DressingKind& k : kDressingKinds)
    if (k.kind == kind) return k;
  return kDressingKinds[0];
}

bool DressingShown(const TargetLayer::Layer& l) {
  return l && l->node()->activeSelf();
}

}  // namespace

std::string_view DressingWord(DressingSlot kind) {
  return DressingKindOf(kind).word;
}

std::optional<DressingSlot> DressingFromWord(std::string_view word) {
  for (const DressingKind& k : kDressingKinds)
    if (k.word == word) return k.kind;
  return std::nullopt;
}

ENG_REGISTER(DressingTool) {
  t.Base<ToolBase>()
      .Property<std::string>(
          "dressing", [](const DressingTool& z) { return std::string(DressingWord(z.dressing)); },
          [](DressingTool& z, const std::string& word) {
            // An unknown word leaves the field as it was, which is hair unless it had been set
            // before.
            if (auto kind = DressingFromWord(word))
              z.dressing = *kind;
            else
              eng::LogWarning("dressing tool: unknown kind '" + word + "', hair is used");
          })
      .Field("name", &DressingTool::name)
      .Method("DeactivateObjects", &DressingTool::DeactivateObjects);
}

void DressingTool::InitTool(ToolHost& host, const std::vector<std::any>&) {
  AdoptHost(host);
  ShowBottomBar();
  host.ShowTitle(false);
  // An empty path list counts as zero items; the panel is still asked for.
  toolnames = host.Description().*DressingKindOf(dressing).items;
  // The step is done as soon as it starts: the player may move on with or without an item.
  host.OfferNextTool();
  eng::tw::KillAll(world());
  FocusResize(0.7f, 1);
  int count = toolnames ? static_cast<int>(toolnames->size()) : 0;
  if (!host.OfferDressing(count, node()->name(),
                          eng::WhileAlive(this, &DressingTool::OnSelectCallback)))
    eng::LogWarning("dressing tool '" + node()->name() + "': no dressing panel");
}

void DressingTool::OnSelectCallback(int index) {
  ToolHost* h = host();
  if (!h) return;
  eng::Prefs& prefs = world().prefs();
  // The index is stored before Rebind, which takes no argument, so the new choice is already in
  // the preferences when the layers are bound.
  prefs.SetInt(SaveKeys::DressingVariant(h->CharacterName(), name), index);
  prefs.Save();
  Rebind();
  if (!layer) return;
  const TargetLayer::Layer& item = layer->*DressingKindOf(dressing).l;
  // Hair and clothes replace the character's own, which come back when the worn one comes off.
  const TargetLayer::Layer* own = dressing == DressingSlot::hair      ? &layer->ownHair
                                  : dressing == DressingSlot::clothes ? &layer->ownClothes
                                                                      : nullptr;
  if (own) Show(*own, false);
  // An item already showing means its own button was tapped again: it is hidden, and for hair or
  // clothes the character's own layer, hidden just above, is shown again.
  if (DressingShown(item)) {
    Show(item, false);
    if (own) Show(*own, true);
    return;
  }
  // This has to come before Show: an item taken off by a second tap stays in OpenedSprites, and
  // clearing afterwards would hide the layer just put on.
  DeactivateObjects();
  Show(item, true);
  if (item) OpenedSprites.push_back(item);
}

void DressingTool::DeactivateObjects() {
  for (auto& l : OpenedSprites)
    Show(l, false);
  OpenedSprites.clear();
}

}  // namespace bb
