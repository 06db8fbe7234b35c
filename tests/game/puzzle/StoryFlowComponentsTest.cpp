// The fading, flow, tutorial and packing components on a fixed clock: pictures shown at once or
// faded, a cover that calls its element half way (and nothing while disabled), a page turned
// behind it, the random pick and its refresh, the click counter from its target on, a picture
// chosen by a count, a component removed by its kind name, the tutorial's once-only steps and
// first-second guard, and the three stages of the packing game.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/puzzle/FadeComponents.h"
#include "game/puzzle/FlowComponents.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PackGameComponents.h"
#include "game/puzzle/TutorComponents.h"
#include "game/puzzle/VisibilityComponents.h"

namespace bbtest {

namespace {

using bb::GameState;
// Run rounds the seconds it is given to whole frames of this length, so a test's times are exact
// to within one frame.
constexpr double kStep = 1.0 / 60;

// Counts the dispatches of one kind on an element (a component that does nothing else).
class DispatchCounter : public bb::PZG__Component {
 public:
  int hits = 0;
  // Chosen by activeState like the other components, so hits grows by one for each dispatch of the
  // kind under test that reaches the element.
  void ActiveStuff(eng::Node* n) override {
    bb::PZG__Component::ActiveStuff(n);
    ++hits;
  }
};

// Each test builds inactive elements, adds components, calls Wake, activates the component by hand
// and moves the clock with Run. Time passes only when the world is stepped, so two checks without
// a step between them look at the same instant.
class StoryFlowComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeCurrent(); }

  void Run(double seconds) {
    // Rounded rather than cut off, because a quotient such as 0.45 / (1.0 / 60) may come out just
    // under 27 and would then lose a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i)
      world.Step(kStep);
  }
  // An inactive node with an element; components are added before Wake.
  eng::Node* Element(const std::string& name) {
    eng::Node* n = world.CreateNode(name);
    // Switched off before the components go on, so the element first wakes with everything the
    // test has added already in place.
    n->SetActive(false);
    n->AddComponent<eng::RectTransform>();
    n->AddComponent<bb::PZG_Base>();
    return n;
  }
  // Wakes the node (its element runs its Wait pass) and puts the element in play, without the
  // pass of its Start components: the tests activate the component under test themselves.
  void Wake(eng::Node* n, GameState state = GameState::Start) {
    n->SetActive(true);
    // Written after SetActive, since the Wait pass runs on waking. Setting the field directly
    // changes the state and dispatches nothing.
    El(n)->gameState = state;
  }
  bb::PZG_Base* El(eng::Node* n) { return n->GetComponent<bb::PZG_Base>(); }
  // The default alpha of 0 suits a cover or a picture about to appear; pass 1 for one that begins
  // visible. Unlike Element, the node is active from the start.
  eng::UIImage* Picture(const std::string& name, float alpha = 0) {
    eng::Node* n = world.CreateNode(name);
    n->AddComponent<eng::RectTransform>();
    auto* img = n->AddComponent<eng::UIImage>();
    img->color.a = alpha;
    return img;
  }
  // Add it before Wake, like the components under test, so that the element knows of it when the
  // dispatch comes.
  DispatchCounter* Counter(eng::Node* n, GameState kind) {
    auto* c = n->AddComponent<DispatchCounter>();
    c->activeState = kind;
    return c;
  }

  // The world must stay declared before input: members are built in this order, input takes a
  // reference to the world, and on the way out input is destroyed first.
  eng::World world;
  eng::Input input{world};
};

// ---- pictures, covers and pages -----------------------------------------------------------------

TEST_F(StoryFlowComponentsTest, ShowImageWithoutFadeShowsAtOnceAndWithFadeRisesFromZero) {
  eng::Node* n = Element("Shower");
  // Both transparent and disabled, so the checks below need the component to set the alpha as well
  // as switch the picture on.
  auto* own = n->AddComponent<eng::UIImage>();
  own->color.a = 0;
  own->SetEnabled(false);
  auto* show = n->AddComponent<bb::PZG__Component_ShowImage>();
  Wake(n);
  show->ActiveStuff(nullptr);
  EXPECT_TRUE(own->enabled()) << "the own picture when the list is empty";
  EXPECT_FLOAT_EQ(own->color.a, 1) << "in the same frame";

  eng::UIImage* other = Picture("Other", 1);
  // Whatever the field's name suggests, this component shows the pictures listed in it.
  show->hideGameobjs = {other};
  show->fade = 0.5f;
  show->ActiveStuff(nullptr);
  // The picture was opaque before the activation, so a zero here proves that the fade drops it to
  // transparent first and doesn't carry on from its current alpha.
  EXPECT_FLOAT_EQ(other->color.a, 0);
  // Half of the 0.5 s fade. The bounds are wide so that the test doesn't depend on the exact
  // easing curve; at 0.55 s the fade must be complete.
  Run(0.25);
  EXPECT_GT(other->color.a, 0.2f);
  EXPECT_LT(other->color.a, 1);
  Run(0.3);
  EXPECT_FLOAT_EQ(other->color.a, 1);
}

TEST_F(StoryFlowComponentsTest, HideWithAnEmptyListHidesItsOwnNode) {
  eng::Node* n = Element("Hider");
  // Nothing is put in its list, which makes the component fall back on the node it sits on.
  auto* hide = n->AddComponent<bb::PZG__Component_Hide>();
  Wake(n);
  hide->ActiveStuff(nullptr);
  EXPECT_FALSE(n->activeSelf());
}

TEST_F(StoryFlowComponentsTest, ACoverCallsItsElementHalfWayAndADisabledOneDoesNothing) {
  eng::Node* n = Element("Cover");
  eng::UIImage* cover = Picture("CoverPicture");
  auto* fade = n->AddComponent<bb::PZG__Component_ImgFade>();
  fade->imgs = {cover};
  // The cover reports its half-way point as an OnCall dispatch on its own element, so a counter of
  // that kind sees each report.
  DispatchCounter* calls = Counter(n, GameState::OnCall);
  Wake(n);

  // ActiveStuff is called directly, so nothing before it filters out the disabled component: it
  // must check for itself, and must not mark itself as activated either.
  fade->SetEnabled(false);
  fade->ActiveStuff(nullptr);
  // Longer than the 1.15 s the enabled run below is given, so a late start or a late call would
  // show up too.
  Run(1.2);
  EXPECT_FLOAT_EQ(cover->color.a, 0);
  EXPECT_EQ(calls->hits, 0);
  EXPECT_FALSE(fade->wasActivated());

  fade->SetEnabled(true);
  fade->ActiveStuff(nullptr);
  // The call has to fall between 0.45 s and 0.55 s. Just before it the cover is already above 0.9,
  // so whatever the call changes is hidden; by 1.15 s the cover is clear again.
  Run(0.45);
  EXPECT_EQ(calls->hits, 0);
  EXPECT_GT(cover->color.a, 0.9f);
  Run(0.1);
  EXPECT_EQ(calls->hits, 1) << "half way, under the full cover";
  Run(0.6);
  EXPECT_FLOAT_EQ(cover->color.a, 0);
}

TEST_F(StoryFlowComponentsTest, APageTurnSwapsThePagesBehindTheCoverAndCallsTwice) {
  eng::Node* n = Element("Turn");
  auto* turn = n->AddComponent<bb::PZG__Component_FadePage>();
  turn->imgs = {Picture("Cover")};
  auto page = [&](const char* name, float alpha) {
    eng::Node* p = world.CreateNode(name);
    // The x of 700 is neither of the two expected end places (2000 and 0), so both pages must
    // really be moved. The y of 40 must survive, which shows that only x is written.
    p->AddComponent<eng::RectTransform>()->anchoredPosition = {700, 40};
    auto* g = p->AddComponent<eng::CanvasGroup>();
    g->alpha = alpha;
    return g;
  };
  turn->hidePage = page("Old", 1);
  turn->showPage = page("New", 0);
  DispatchCounter* calls = Counter(n, GameState::OnCall);
  Wake(n);
  turn->ActiveStuff(nullptr);
  // Just past the middle of the turn: both calls and the swap are done by then. The cover's own
  // alpha isn't checked.
  Run(0.6);
  EXPECT_EQ(calls->hits, 2);
  EXPECT_FLOAT_EQ(turn->hidePage->alpha, 0);
  EXPECT_FALSE(turn->hidePage->blocksRaycasts);
  EXPECT_EQ(eng::RectTransform::Of(turn->hidePage->node())->anchoredPosition,
            (eng::Vec2{2000, 40}));
  EXPECT_FLOAT_EQ(turn->showPage->alpha, 1);
  EXPECT_TRUE(turn->showPage->blocksRaycasts);
  EXPECT_EQ(eng::RectTransform::Of(turn->showPage->node())->anchoredPosition, (eng::Vec2{0, 40}));
}

TEST_F(StoryFlowComponentsTest, CanvasAndSpriteFadesEndWhereTheySayAndStartWhatFollows) {
  eng::Node* n = Element("Fader");
  eng::Node* next = Element("Next");
  // Left in Wait, so that Start further down can only come from the canvas fade's list.
  Wake(next, GameState::Wait);
  eng::Node* coverNode = world.CreateNode("Cover");
  auto* cover = coverNode->AddComponent<eng::CanvasGroup>();
  auto* canvasFade = n->AddComponent<bb::PZG__Component_FadeCanvas>();
  canvasFade->canvas = cover;
  canvasFade->fadeAnim = bb::FadeAnimation::FadeOut;
  canvasFade->hideCanvas = true;
  canvasFade->duration = 0.5f;
  canvasFade->startPZG_Arr = {El(next)};
  eng::Node* layerNode = world.CreateNode("Layer");
  auto* layer = layerNode->AddComponent<eng::SpriteRenderer>();
  // Its duration is left at the default, which must therefore fit within the 0.6 s run.
  auto* spriteFade = n->AddComponent<bb::PZG__Component_Sprite_Fade>();
  spriteFade->targetSprite = layer;
  spriteFade->fadeMode = bb::FadeAnimation::FadeOut;
  Wake(n);
  canvasFade->ActiveStuff(nullptr);
  spriteFade->ActiveStuff(nullptr);
  // Checked before any frame has passed, so the starting alpha has to be set by the activation
  // itself.
  EXPECT_FLOAT_EQ(cover->alpha, 1) << "a fade out starts from full";
  Run(0.6);
  EXPECT_FLOAT_EQ(cover->alpha, 0);
  EXPECT_FALSE(coverNode->activeSelf()) << "a cover that has gone takes no taps";
  EXPECT_EQ(El(next)->gameState, GameState::Start);
  EXPECT_FLOAT_EQ(layer->color.a, 0);
  EXPECT_FALSE(layerNode->activeSelf());
  // Faded in again, the layer comes back on.
  spriteFade->fadeMode = bb::FadeAnimation::FadeIn;
  // The layer's node is inactive at this point, left so by the fade out, so the component has to
  // switch it on as well as raise its alpha.
  spriteFade->ActiveStuff(nullptr);
  Run(0.6);
  EXPECT_TRUE(layerNode->activeSelf());
  EXPECT_FLOAT_EQ(layer->color.a, 1);
}

// Three components on one element run side by side on the same clock: the panel switch over about
// a second, a start delayed by 0.5 s, and a delayed show with its default delay.
TEST_F(StoryFlowComponentsTest, PanelsSwitchAndDelayedThingsWaitTheirTime) {
  eng::Node* n = Element("Switch");
  auto rect = [&](const char* name) {
    return world.CreateNode(name)->AddComponent<eng::RectTransform>();
  };
  auto* in = rect("In");
  // The incoming panel begins inactive, so the switch has to activate it and also place it one
  // panel width, 1440, to the right.
  in->node()->SetActive(false);
  auto* out = rect("Out");
  auto* sw = n->AddComponent<bb::PZG__Component_SwitchPanel>();
  sw->inRt = in;
  sw->outRt = out;
  eng::Node* shown = world.CreateNode("Shown");
  shown->SetActive(false);
  auto* later = n->AddComponent<bb::PZG__Component_DelayShow>();
  later->showGameobjs = {shown};
  eng::Node* started = Element("Started");
  Wake(started, GameState::Wait);
  auto* delayStart = n->AddComponent<bb::PZG__Component_DelayStartPZG>();
  delayStart->startPZG_Arr = {El(started)};
  delayStart->delay = 0.5f;
  Wake(n);
  sw->ActiveStuff(nullptr);
  later->ActiveStuff(nullptr);
  delayStart->ActiveStuff(nullptr);
  EXPECT_TRUE(in->node()->activeSelf());
  EXPECT_EQ(in->anchoredPosition, (eng::Vec2{1440, 0}));
  // 27 frames, short of the 0.5 s delay; the next 0.1 s brings the total to 33 frames and passes
  // it.
  Run(0.45);
  EXPECT_EQ(El(started)->gameState, GameState::Wait);
  Run(0.1);
  EXPECT_EQ(El(started)->gameState, GameState::Start);
  // After 0.55 s of a one-second linear slide 0.45 of the way is left: 1440 * 0.45 = 648. One
  // frame moves the panel 24 units, so a tolerance of 10 stays under half a frame.
  EXPECT_NEAR(in->anchoredPosition.x, 1440 * 0.45f, 10) << "linear";
  EXPECT_FALSE(shown->activeSelf());
  // At 1.05 s the slide is over and the default delay of the show has run out, which it hadn't at
  // 0.55 s.
  Run(0.5);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(in->anchoredPosition, (eng::Vec2{0, 0}));
  // The outgoing panel goes the same distance to the left and is switched off once it is out of
  // view.
  EXPECT_EQ(out->anchoredPosition, (eng::Vec2{-1440, 0}));
  EXPECT_FALSE(out->node()->activeSelf());
}

TEST_F(StoryFlowComponentsTest, AFlashRestartsItsWaitWhenActivatedAgain) {
  eng::Node* n = Element("Flash");
  eng::UIImage* img = Picture("Star");
  auto* flash = n->AddComponent<bb::PZG__Component_ShowImageThenHide>();
  flash->hideGameobjs = {img};
  Wake(n);
  flash->ActiveStuff(nullptr);
  EXPECT_FLOAT_EQ(img->color.a, 1);
  Run(0.2);
  // The second activation must drop the first wait. The hide comes between 0.2 s and 0.35 s after
  // an activation, so a first wait left running would have hidden the picture by the check at 0.4
  // s.
  flash->ActiveStuff(nullptr);
  Run(0.2);
  EXPECT_TRUE(img->enabled()) << "0.4 s after the first, 0.2 s after the second";
  Run(0.15);
  EXPECT_FALSE(img->enabled());
  EXPECT_FLOAT_EQ(img->color.a, 0);
}

TEST_F(StoryFlowComponentsTest, RandomShowPicksOneAndItsRefreshEndsTheElementWhenOneIsLeft) {
  eng::Node* n = Element("Random");
  std::vector<eng::UIImage*> pics = {Picture("A", 1), Picture("B", 1), Picture("C", 1)};
  auto* random = n->AddComponent<bb::PZG__Component_RandomShow>();
  for (auto* p : pics)
    random->targets.emplace_back(p);
  Wake(n);
  random->ActiveStuff(nullptr);
  // Counts the pictures switched on without asking which, because the pick is random and the test
  // fixes no seed.
  auto enabledCount = [&] {
    int k = 0;
    for (auto* p : pics)
      k += p->enabled();
    return k;
  };
  // The activation hides all three at once; the chosen one comes back some time within the next
  // second.
  EXPECT_EQ(enabledCount(), 0);
  Run(1.0);
  EXPECT_EQ(enabledCount(), 1);

  // Refresh drops the targets whose node is inactive: three become two, then one. With a single
  // picture left there is nothing to choose between, and the element ends.
  pics[0]->node()->SetActive(false);
  random->Refresh();
  EXPECT_EQ(random->targets.size(), 2u);
  EXPECT_EQ(El(n)->gameState, GameState::Start) << "two left: it goes on";
  pics[1]->node()->SetActive(false);
  random->Refresh();
  EXPECT_EQ(random->targets.size(), 1u);
  EXPECT_EQ(El(n)->gameState, GameState::End);
}

// ---- flow ---------------------------------------------------------------------------------------

TEST_F(StoryFlowComponentsTest, ClickCountCallsOnWrongFromItsTenthActivationOn) {
  eng::Node* n = Element("Clicks");
  auto* count = n->AddComponent<bb::PZG__Component_ClickCount>();
  // Listening for Tap lets the test go the whole way round: a tap on the element reaches the
  // counter component, which from its target on makes the element dispatch OnWrong.
  count->activeState = GameState::Tap;
  DispatchCounter* wrongs = Counter(n, GameState::OnWrong);
  Wake(n);
  std::vector<int> after;
  for (int i = 1; i <= 12; ++i) {
    El(n)->OnTapCallBack(nullptr);
    after.push_back(wrongs->hits);
  }
  // Taps 1 to 9 give nothing, the tenth gives the first OnWrong, and the eleventh and twelfth give
  // one more each. The count isn't reset at the target, so it stands at 12 afterwards.
  EXPECT_EQ(after, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(count->count(), 12);
}

TEST_F(StoryFlowComponentsTest, IndexWithSpriteClampsTheCountToTheSpritesThereAre) {
  eng::Node* n = Element("Dial");
  auto* image = n->AddComponent<eng::UIImage>();
  auto* dial = n->AddComponent<bb::PZG__Component_IndexWithSprite>();
  for (const char* name : {"zero", "one", "two"})
    dial->sprites.push_back(eng::Sprite::Placeholder(name));
  Wake(n);
  eng::Node* counterNode = Element("Counter");
  Wake(counterNode);
  struct Case {
    const char* name;
    std::any value;
    bool withCaller;
    const char* shows;
  };
  // With three sprites the valid indices are 0 to 2, so 7 becomes 2 and -3 becomes 0. A string
  // holding "1" isn't taken as a number, because the value must really be an int inside the
  // std::any.
  const Case cases[] = {
      {"first", 0, true, "zero"},       {"second", 1, true, "one"},
      {"past the end", 7, true, "two"}, {"negative", -3, true, "zero"},
      {"no caller", 1, false, "zero"},  {"no count", std::string("1"), true, "zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for every case so that none inherits the picture of the one before. For the cases
    // that expect "zero" this means that leaving the picture alone passes as well as setting it.
    image->sprite = dial->sprites[0];
    El(counterNode)->var = c.value;
    // The count is read from the element of the node passed as the caller, not from the dial's own
    // element.
    dial->ActiveStuff(c.withCaller ? counterNode : nullptr);
    // An assertion, because the next line reads through the sprite.
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->name, c.shows);
  }
}

TEST_F(StoryFlowComponentsTest, DestroyComponentFindsTheKindByNameOrBaseName) {
  eng::Node* target = Element("Target");
  target->AddComponent<bb::PZG__Component_Show>();
  target->AddComponent<bb::PZG__Component_ClickCount>();
  Wake(target);
  eng::Node* n = Element("Remover");
  auto* remover = n->AddComponent<bb::PZG__Component_DestroyComponent>();
  remover->target = target;
  Wake(n);
  // Counts the puzzle components only; the element and the rectangle on the same node aren't
  // included.
  auto kinds = [&] { return target->GetComponents<bb::PZG__Component>().size(); };
  remover->componentName = "PZG__Component_ClickCount";
  remover->ActiveStuff(nullptr);
  // Removal is looked for only after a step, not straight after the activation.
  world.Step(kStep);
  EXPECT_EQ(target->GetComponent<bb::PZG__Component_ClickCount>(), nullptr);
  EXPECT_NE(target->GetComponent<bb::PZG__Component_Show>(), nullptr);
  remover->componentName = "NoSuchKind";
  remover->ActiveStuff(nullptr);
  world.Step(kStep);
  EXPECT_EQ(kinds(), 1u) << "an unknown name removes nothing";
  // The element's snapshot must shrink along with the node, or a later dispatch would still go to
  // a component that is gone.
  world.Step(kStep);
  EXPECT_EQ(El(target)->snapshot()->size(), 1u) << "the element retook its snapshot";
}

TEST_F(StoryFlowComponentsTest, DetectReleaseEndsItsElementOnTheNextRelease) {
  eng::Node* n = Element("Hold");
  auto* detect = n->AddComponent<bb::PZG__Component_DetectRelease>();
  Wake(n);
  // A full press and release before the activation. Each half gets its own step, so the component
  // has a frame in which it could notice it; the element must not end.
  input.SimulatePress(10, 10);
  world.Step(kStep);
  input.SimulateRelease();
  world.Step(kStep);
  EXPECT_EQ(El(n)->gameState, GameState::Start) << "not yet activated";
  // From here the press alone changes nothing and the release ends the element. The detection then
  // switches itself off, so it serves one release per activation.
  detect->ActiveStuff(nullptr);
  input.SimulatePress(10, 10);
  world.Step(kStep);
  EXPECT_EQ(El(n)->gameState, GameState::Start);
  input.SimulateRelease();
  world.Step(kStep);
  EXPECT_EQ(El(n)->gameState, GameState::End);
  EXPECT_FALSE(detect->isDetectEnabled);
}

// ---- tutorial -----------------------------------------------------------------------------------

TEST_F(StoryFlowComponentsTest, StartTutorShowsItsStepsOnlyUntilTheTutorialWasSeen) {
  for (int seen : {0, 1}) {
    SCOPED_TRACE(seen ? "after TutorStep8" : "first time");
    // The first round saves TutorHand1. Without this wipe the second round would find that key
    // still set, and its check for 0 would fail.
    world.prefs().DeleteAll();
    world.prefs().SetInt("TutorStep8", seen);
    eng::Node* hand = Element("TutorHand1");  // stays inactive
    eng::Node* always = Element("Lipstick");
    Wake(always, GameState::Wait);
    eng::Node* n = Element("Tutor");
    auto* tutor = n->AddComponent<bb::PZG__Component_StartTutor>();
    tutor->startPZG_Arr = {El(hand), El(always)};
    Wake(n);
    tutor->ActiveStuff(nullptr);
    Run(0.1);
    EXPECT_EQ(hand->activeSelf(), !seen);
    // The step is saved under its node's name when it is shown. In the round where the tutorial
    // was already seen nothing is written, so the default 0 comes back.
    EXPECT_EQ(world.prefs().GetInt("TutorHand1", 0), !seen);
    // Started in both rounds although it is in the same list: having seen the tutorial holds back
    // the hand, not everything that follows.
    EXPECT_EQ(El(always)->gameState, GameState::Start);
    if (!seen) {
      EXPECT_EQ(El(hand)->gameState, GameState::Start);
    }
  }
}

TEST_F(StoryFlowComponentsTest, TutorClickIgnoresItsFirstSecondAndActsOnce) {
  eng::Node* next = Element("Step2");
  eng::Node* n = Element("Step1");
  auto* click = n->AddComponent<bb::PZG__Component_TutorClick>();
  click->startPZG_Arr = {El(next)};
  click->delay = 0.2f;
  // The component's first second counts from here. The first tap at 0.5 s is ignored; the second,
  // after about 1.13 s, is accepted.
  Wake(n);
  auto tap = [&] {
    input.SimulatePress(10, 10);
    world.Step(kStep);
    input.SimulateRelease();
    world.Step(kStep);
  };
  Run(0.5);
  tap();
  EXPECT_TRUE(n->activeSelf()) << "within its first second";
  Run(0.6);
  tap();
  EXPECT_TRUE(click->done());
  EXPECT_FALSE(n->activeSelf());
  // The step's own node goes off with the tap, yet the follow-up still has to come 0.2 s later, so
  // the delay must outlive the node being switched off.
  EXPECT_FALSE(next->activeSelf()) << "the next step after the delay";
  Run(0.25);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(El(next)->gameState, GameState::Start);
  // Once done, a later press (with the node shown again) does nothing more.
  El(next)->PZG_End();
  n->SetActive(true);
  // Longer than a second, in case the guard counts anew when the node is shown again; the tap is
  // then turned down only because the step is done.
  Run(1.1);
  tap();
  Run(0.3);
  EXPECT_TRUE(n->activeSelf());
  EXPECT_EQ(El(next)->gameState, GameState::End);
}

// ---- packing ------------------------------------------------------------------------------------

TEST_F(StoryFlowComponentsTest, PackGameClosesThreeStagesThenHandsOver) {
  eng::Node* n = Element("Pack");
  auto* card = n->AddComponent<eng::CanvasGroup>();
  card->alpha = 0;
  // Two components of one kind share the card on this node: this one fades it in and lays out the
  // ropes, the other fades it out and counts the stages.
  auto* begin = n->AddComponent<bb::PZG__Component_PackGame>();
  begin->anim = bb::GameAnim::BeginGame;
  auto* quit = n->AddComponent<bb::PZG__Component_PackGame>();
  quit->anim = bb::GameAnim::QuitGame;
  eng::Node* stage2 = Element("Stage2");
  eng::Node* stage3 = Element("Stage3");
  eng::Node* closing = Element("Closing");
  // Put in Start so that End is a real change when the last stage closes. The two stage elements
  // stay inactive, so starting them must also activate them.
  Wake(closing);
  eng::Node* background = world.CreateNode("Background");
  // Two follow-ups for three closings. They are checked after the loop, so the test doesn't fix
  // which closing starts which one.
  quit->startPZG_Arr = {El(stage2), El(stage3)};
  quit->engPzg = El(closing);
  quit->background = background;
  quit->progress = world.CreateNode("Progress")->AddComponent<eng::Text>();
  auto rope = [&](const char* name) {
    eng::Node* r = world.CreateNode(name);
    r->SetActive(false);
    return r->AddComponent<eng::RectTransform>();
  };
  begin->rope1 = rope("Rope1");
  begin->rope2 = rope("Rope2");
  begin->rope1Box = Picture("Box1", 1);
  Wake(n);

  begin->ActiveStuff(nullptr);
  // Ropes, their places and the hidden box are all checked before any time passes; only the card's
  // fade needs the clock.
  EXPECT_TRUE(begin->rope1->node()->activeSelf());
  EXPECT_EQ(begin->rope2->anchoredPosition, (eng::Vec2{485, -863.5f}));
  EXPECT_FALSE(begin->rope1Box->enabled());
  Run(0.6);
  EXPECT_FLOAT_EQ(card->alpha, 1);

  std::vector<std::string> shown;
  for (int stage = 1; stage <= 3; ++stage) {
    quit->ActiveStuff(nullptr);
    // Read before the clock moves, so the progress text has to change at the very start of the
    // closing.
    shown.push_back(quit->progress->text);
    Run(1.6);
    EXPECT_FLOAT_EQ(card->alpha, 0);
    EXPECT_EQ(quit->stage(), stage);
    // No frame passes between this opening and the closing at the top of the next round, so the
    // closing must win over a fade-in that has only just begun. The third stage isn't reopened.
    if (stage < 3) begin->ActiveStuff(nullptr);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
  EXPECT_TRUE(stage2->activeSelf());
  EXPECT_EQ(El(stage2)->gameState, GameState::Start);
  EXPECT_EQ(El(stage3)->gameState, GameState::Start);
  EXPECT_FALSE(background->activeSelf());
  EXPECT_EQ(El(closing)->gameState, GameState::End);
}

TEST_F(StoryFlowComponentsTest, OrgGameSendsTheBoxAwayThenStartsWhatFollows) {
  eng::Node* n = Element("Org");
  auto* org = n->AddComponent<bb::PZG__Component_OrgGame>();
  org->anim = bb::GameAnim::QuitGame;
  eng::Node* boxNode = world.CreateNode("Box");
  auto* boxRect = boxNode->AddComponent<eng::RectTransform>();
  org->box = boxNode->AddComponent<eng::CanvasGroup>();
  org->togglePanel = world.CreateNode("Choices")->AddComponent<eng::CanvasGroup>();
  // Never woken, so org has to activate the node as well as start its element.
  eng::Node* next = Element("After");
  org->startPZG_Arr = {El(next)};
  Wake(n);
  org->ActiveStuff(nullptr);
  // At 1.0 s the choices have faded and the box has reached its place, but the game's own node is
  // still on. By 1.6 s the box has faded, the next element runs and this node is off.
  Run(1.0);
  EXPECT_FLOAT_EQ(org->togglePanel->alpha, 0);
  EXPECT_EQ(boxRect->anchoredPosition, (eng::Vec2{31, -712}));
  EXPECT_TRUE(n->activeSelf());
  Run(0.6);
  EXPECT_FLOAT_EQ(org->box->alpha, 0);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(El(next)->gameState, GameState::Start);
  EXPECT_FALSE(n->activeSelf());
}

}  // namespace

}  // namespace bbtest
