// The test framework's side of the tool scene (ToolFixture.h, which the benchmarks build without
// it): a fixture whose tests each play on a fresh scene of a character of the baked content, with
// graphics, physics and the screens, and the small helpers the tool tests share. Without the baked
// content a test is skipped; without an offscreen GL context it fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/ToolFixture.h"

namespace bbtest {

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override { Build("juese_01"); }

  // The scene of that character, then one frame: the tool the plan started goes.
  void Build(const std::string& character) {
    ASSERT_TRUE(eng::Graphics::EnsureHeadless()) << "no offscreen GL context";
    scene = std::make_unique<ToolScene>(ToolSceneOptions{
        .character = character, .graphics = true, .physics = true, .screens = true});
    if (!scene->missing.empty()) GTEST_SKIP() << scene->missing;
    BeforeFirstFrame();
    Frames(1);
  }
  // What a fixture adds to the scene before its first frame.
  virtual void BeforeFirstFrame() {}

  void Frames(int n) { scene->Frames(n); }
  eng::Input& In() { return *scene->input; }
  eng::Vec2 Screen(eng::Vec3 at) { return scene->Screen(at); }
  bb::TargetLayer& L() { return scene->flow->Layers(); }
  static bool On(const bb::TargetLayer::Layer& l) { return l && l->node()->activeInHierarchy(); }
  // Whether the face part at that path is there and shown.
  bool Shown(const std::string& path) {
    eng::Node* n = scene->Part(path);
    return n && n->activeInHierarchy();
  }
  // A stored whole number; -1 when there is none.
  int Pref(const std::string& key) { return scene->world.prefs().GetInt(key, -1); }

  // With BLUSHBOX_SHOTS set, one more frame and the screen saved in that folder as the file.
  void Shot(const std::string& file) {
    if (const char* dir = std::getenv("BLUSHBOX_SHOTS")) {
      Frames(1);
      scene->renderer->Screenshot().SavePng(std::string(dir) + "/" + file);
    }
  }

  std::unique_ptr<ToolScene> scene;
};

}  // namespace bbtest
