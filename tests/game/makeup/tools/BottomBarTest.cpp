// The tab bar and the tools never share the screen: every tool of the plans takes the bar down
// while it works (the bar was up between the steps), so no tool rests or is dragged under it.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "support/ToolTest.h"

namespace {

class BottomBarTest : public bbtest::ToolTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BottomBarTest, IsDownWhileTheToolWorks) {
  auto* bar = eng::RectTransform::Of(scene->bottomBar);
  bar->SetAnchoredPosition({0, 0});  // up, as the last step left it
  ASSERT_NE(scene->Start(GetParam()), nullptr);
  Frames(200);  // the view's zoom, the bar's slide and the tool's move in
  EXPECT_FLOAT_EQ(bar->anchoredPosition.y, -480) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(EveryTool, BottomBarTest,
                         ::testing::Values("NieZi", "PaoMo", "GuaDao", "FenCiZhen",
                                           "RuShuangMianMoTool", "ZheXia", "ZheXiaBlender",
                                           "XiuZhengLianXing", "XiuMei", "HuaMei", "ShuangYanPi",
                                           "JiaJieMao", "MeiTong", "YanYing", "YanXian", "FenBing",
                                           "BiZiGaoGuang", "SaiHong", "KouHong"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
