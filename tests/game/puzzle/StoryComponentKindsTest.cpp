// Scene data names these components by kind and fields: every kind of the judging, counting,
// forwarding and effect families loads from a document that sets each of its fields, and a
// misspelt field is refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Json.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"

namespace bbtest {

// Validate returns its complaints as a list of strings, so an accepted document gives an empty
// one. The document is checked twice, first as written and then with one bad key, which shows that
// the empty result is not just a check that accepts everything. A component kind or field renamed
// in the code without its entry here makes the first check fail.
TEST(StoryComponentKinds, EveryKindLoadsWithTheFieldNamesScenesUse) {
  eng::World world;
  world.MakeCurrent();
  // The "Img" node exists to be pointed at: it carries one component of each type that the entries
  // under "Pieces" refer to. "@Img" names the node and "@Img:Image" a component on it, so removing
  // a component from "Img" leaves the references to it without a target. A new kind belongs under
  // "Pieces" with all its fields set.
  const char* doc = R"({"name": "Level", "components": [{"type": "PZG_Base"}], "children": [
    {"name": "Img", "components": [{"type": "Image"}, {"type": "Text"},
                                   {"type": "BoxCollider2D"}, {"type": "Rigidbody2D"},
                                   {"type": "SkeletonGraphic"}, {"type": "PZG_TapFind"}]},
    {"name": "Pieces", "components": [
      {"type": "PZG__Component_ActCountDynamic", "activeState": "OnCall", "actCount": 2,
       "curCount": 0, "autoEnd": true},
      {"type": "PZG__Component_ActCountEnd", "actCount": 3, "curCount": 0},
      {"type": "PZG__Component_CountEnd", "activeState": "TriggerStay", "countTime": 2,
       "autoEnd": false},
      {"type": "PZG__Component_TimeCount", "counting": 2},
      {"type": "PZG__Component_TriggerStayTime", "stayTime": 3},
      {"type": "PZG__Component_DisCount", "target": "@Img", "countingDis": 2},
      {"type": "PZG__Component_DisJudge", "targetArr": ["@Img"]},
      {"type": "PZG__Component_CompareTwo", "activeState": "OnCall"},
      {"type": "PZG__Component_RememberSetUp", "sprites": ["Story/milk"]},
      {"type": "PZG__Component_JudgeSame", "judgeObj": "@Img"},
      {"type": "PZG__Component_CombineSteps", "combines1": ["@Img:Image"],
       "combines2": ["@Img:Image"], "results": ["@Img:Image"]},
      {"type": "PZG__Component_CombineTwoState", "selfCol": "@Img:BoxCollider2D",
       "rightCol": "@Img:BoxCollider2D", "wrongCol": "@Img:BoxCollider2D"},
      {"type": "PZG__Component_TargetGetRightSprite", "withOrder": true,
       "targetImgs": ["@Img:Image"], "rightSprites": ["@Img:Image"]},
      {"type": "PZG__Component_UseRightPos", "rightCollider": "@Img:BoxCollider2D",
       "target": "@Img"},
      {"type": "PZG__Component_GetPrefsInt", "key": "Judge_Seen", "rightValue": 1},
      {"type": "PZG__Component_SetPrefsInt", "key": "Judge_Seen", "value": 1},
      {"type": "PZG__Component_OnCall", "callStoreObjs": true, "onCallPzg": "@:PZG_Base"},
      {"type": "PZG__Component_OnRight", "callStoreObjs": true, "onCallPzg": "@:PZG_Base"},
      {"type": "PZG__Component_OnWrong", "callStoreObjs": false, "onCallPzg": "@:PZG_Base"},
      {"type": "PZG__Component_OnRightGameObj", "onCallObj": "@Img"},
      {"type": "PZG__Component_OnUse", "onUseObj": "@Img"},
      {"type": "PZG__Component_CallFunction", "functionObj": "@Img", "selfAsParameter": true,
       "functionName": "Ping", "selfFunction": false},
      {"type": "PZG__Component_CallFunctionWithValue", "functionObj": "@Img",
       "functionName": "Ping", "value": 3},
      {"type": "PZG__Component_Find", "tapFind": "@Img:PZG_TapFind"},
      {"type": "PZG__Component_Tap", "activeState": "Tap"},
      {"type": "PZG__Component_TapCallBack", "activeState": "OnCall", "callBack": "@:PZG_Base"},
      {"type": "PZG__Component_ColliderOn", "isOn": false, "targets": ["@Img:BoxCollider2D"]},
      {"type": "PZG__Component_RaycastOff", "targets": ["@Img:Image"],
       "targets_text": ["@Img:Text"]},
      {"type": "PZG__Component_RaycastOn", "delay": 0.5, "targets": ["@Img:Image"],
       "targets_text": ["@Img:Text"]},
      {"type": "PZG__Component_RigSimulateOn", "rigidbody2": "@Img:Rigidbody2D"},
      {"type": "PZG__Component_SkeletonSkin", "skinName": "summer",
       "skeleton": "@Img:SkeletonGraphic"},
      {"type": "PZG__Component_SwapSprite", "swapType": 1, "myCol": "@Img:BoxCollider2D",
       "myImg": "@Img:Image"},
      {"type": "ItemCompare", "compare": "Story/milk"}]}]})";
  eng::Json j = eng::Json::parse(doc);
  // Comparing with an empty list, rather than testing the size, makes a failure print the
  // complaints themselves.
  EXPECT_EQ(eng::Validate(world, j, "kinds.json"), std::vector<std::string>{});

  // Index 1 is "Pieces" and its component 0 is PZG__Component_ActCountDynamic, so reordering the
  // document moves this edit to another component. The key differs from "actCount" only in case
  // and is added beside the correct one, which keeps its value.
  j["children"][1]["components"][0]["actcount"] = 2;
  // Exactly one complaint is expected, for the added key; its wording is not checked. Field names
  // are thus matched with regard to case.
  EXPECT_EQ(eng::Validate(world, j, "kinds.json").size(), 1u);
}

}  // namespace bbtest
