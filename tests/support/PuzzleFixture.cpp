/*
 * Stages puzzle elements and records what they dispatch. SetUp makes the world current and points
 * the probes' shared journal at this fixture's own. A test then builds an inactive node with
 * Staged, adds pieces and probes, wakes it, steps frames, and reads the journal with Log, which
 * also empties it.
 */
#include "PuzzleFixture.h"

#include "engine/scene/ComponentRegistry.h"

namespace bbtest {

ENG_REGISTER(AnswerProbe) {
  t.Base<bb::PZG__Component>().Field("tag", &AnswerProbe::tag);
}

void AnswerProbe::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // Without a fixture's journal the probe does only what its base does.
  if (!journal) return;
  std::string entry = node()->name() + ":" + tag;
  // A probe on node Door called by Caller notes "Door:Call(Caller)".
  if (n) entry += "(" + n->name() + ")";
  journal->push_back(entry);
}

void PuzzleFixture::SetUp() {
  world.MakeCurrent();
  physics = std::make_unique<eng::Physics>(world);
  AnswerProbe::journal = &journal;
}

eng::Node* PuzzleFixture::Staged(const std::string& name, bb::GameState state, eng::Node* parent) {
  eng::Node* n = world.CreateNode(name, parent);
  // Switched off before the component is added, so the element can't wake before its state is set.
  n->SetActive(false);
  n->AddComponent<bb::PZG_Base>()->gameState = state;
  return n;
}

bb::PZG_Base* PuzzleFixture::Wake(eng::Node* n) {
  n->SetActive(true);
  return n->GetComponent<bb::PZG_Base>();
}

void PuzzleFixture::Listen(eng::Node* n, bool withCalls) {
  const std::pair<bb::GameState, const char*> kinds[] = {{bb::GameState::OnRight, "Right"},
                                                         {bb::GameState::OnWrong, "Wrong"},
                                                         {bb::GameState::OnCall, "Call"},
                                                         {bb::GameState::End, "End"}};
  for (auto [kind, tag] : kinds)
    if (withCalls || kind != bb::GameState::OnCall) Add<AnswerProbe>(n, kind)->tag = tag;
}

std::string PuzzleFixture::Log() {
  std::string out;
  for (const auto& s : journal)
    out += (out.empty() ? "" : " ") + s;
  journal.clear();
  return out;
}

void PuzzleFixture::Frames(int count, double dt) {
  for (int i = 0; i < count; ++i)
    world.Step(dt);
}

}  // namespace bbtest
