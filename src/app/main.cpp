// blushbox: the game in a window, or headless for checks (see --help).
#include <SDL.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/InputSetup.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/FolderLock.h"
#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/harness/DemoArt.h"
#include "engine/harness/SceneDump.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "game/autoplay/Autoplay.h"
#include "game/common/QimRandomize.h"
#include "game/makeup/flow/Startup.h"
#include "game/puzzle/PZG_Base.h"
#include "game/services/GPLocalizeMgr.h"
#include "game/services/SceneLoader.h"

namespace {

// The scene opened without --scene: the game itself.
constexpr const char* kDefaultScene = "Scenes/Main";

// The demo scene (--scene Demo) carries a title panel, drawn by the UI layer over the world.
void AddDemoTitle(eng::App& app) {
  auto panel = eng::Sprite::LoadTexture(app.world().resources(), "Demo/Panel");
  app.renderer().AddUIPainter([&app, panel](eng::UIDrawList& ui) {
    float w = float(app.renderer().screenWidth()), h = float(app.renderer().screenHeight());
    float s = h / 1920.0f;  // the UI is laid out for a 1080 x 1920 reference
    eng::Rect box{w / 2 - 360 * s, h - 260 * s, 720 * s, 180 * s};
    ui.AddQuad({box.x + 8 * s, box.y - 10 * s, box.w, box.h}, {0, 0, 1, 1},
               eng::Color(0.35f, 0.23f, 0.23f, 0.18f), panel);
    ui.AddQuad(box, {0, 0, 1, 1}, eng::Color::White(), panel);
    eng::TextSettings t;
    t.fontSize = int(64 * s);
    t.color = eng::Color::FromBytes(0x5a, 0x3a, 0x3a);
    t.alignment = eng::TextAnchor::MiddleCenter;
    t.box = {box.w, box.h};
    auto layout = eng::TextLayout::Build("Blush<color=#ff7aa8>box</color> 化妆盒", t);
    ui.AddText(layout, {box.x, box.yMax()});
  });
}

// Puzzle elements show their state in the scene dump ("puzzleState": "Start") and the last tap,
// right or wrong they dispatched ("puzzleLast"), so that a scripted player can tell a story step
// is finished or was answered wrongly.
void AddPuzzleDumpKeys() {
  eng::SceneDump::AddDescriber([](const eng::Node& n, eng::Json& j) {
    if (const auto* e = n.GetComponent<bb::PZG_Base>()) {
      const int i = static_cast<int>(e->gameState);
      if (i >= 0 && i < eng::EnumNames<bb::GameState>::count)
        j["puzzleState"] = eng::EnumNames<bb::GameState>::names[i];
      if (e->lastActiveState) {
        const int last = static_cast<int>(*e->lastActiveState);
        if (last >= 0 && last < eng::EnumNames<bb::GameState>::count)
          j["puzzleLast"] = eng::EnumNames<bb::GameState>::names[last];
      }
    }
  });
}

// Sound sources show how loud they are heard ("volume", 0 while muted) and the mixer's level of
// each voice they play ("mixer", 0..128), so that a scripted player can tell the settings apply.
void AddAudioDumpKeys() {
  eng::SceneDump::AddDescriber([](const eng::Node& n, eng::Json& j) {
    if (const auto* source = n.GetComponent<eng::AudioSource>()) {
      j["volume"] =
          source->mute ? 0.0 : std::round(static_cast<double>(source->volume) * 100) / 100;
      if (const auto* audio = n.world().system<eng::Audio>())
        j["mixer"] = audio->MixerLevels(source);
    }
  });
}

// The persistent data folder when --data-dir is not given: SDL's per-user folder for the game.
std::string DefaultDataDir() {
  char* path = SDL_GetPrefPath("Blushbox", "blushbox");
  std::string dir = path ? path : "";
  SDL_free(path);
  return dir;
}

// The system language as the platform names it: --lang (a name or a code), else the first
// preferred locale.
std::string SystemLanguage(const eng::AppOptions& options) {
  if (!options.lang.empty()) return bb::GPLocalizeMgr::LanguageName(options.lang);
  std::string name = "English";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) name = bb::GPLocalizeMgr::LanguageNameFromLocale(locales[0].language);
    SDL_free(locales);
  }
  return name;
}

// Before the scene wakes: the shipped settings under the command line, the desktop platform
// bridge, the preference store of the data folder and the system language, all of which the
// scene's behaviours read as they wake.
void PrepareGame(eng::App& app, bb::StartupOptions startup) {
  startup.dataDir = app.options().dataDir;
  startup.openLinks = !app.options().headless;
  bb::QimRandomize::Seed(app.options().seed);
  bb::Startup::Configure(startup);
  if (!startup.dataDir.empty()) app.world().prefs().Open(startup.dataDir);
  bb::GPLocalizeMgr::SetSystemLanguage(SystemLanguage(app.options()));
}

// Start-up as on the phone: the configuration fetch, which hands over to the makeup mode's level
// flow.
void StartGame(eng::App& app) {
  bb::Startup::CreateSceneNodes(app.world());
}

// Ends the process once the run is over. Everything the player keeps is on disk by then (saves are
// atomic and synced as they happen, and a kill at any moment loses nothing), so taking the world,
// the GL context and the sound device apart would only make quitting slower: it cost more than a
// tenth of start-up to the first screen. Sanitizer builds return from main instead, so the leak
// checker sees the whole teardown.
#if !defined(__SANITIZE_ADDRESS__)
[[noreturn]] void ExitNow(int rc) {
  std::fflush(nullptr);
  std::_Exit(rc);
}
#endif

// The whole usage text: the engine's options, then the game's.
std::string Usage() {
  return std::string("usage: blushbox [options]\n") + eng::AppOptions::Usage(kDefaultScene) +
         bb::StartupOptions::Usage();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc), gameArgs;
  eng::AppOptions options;
  bb::StartupOptions startup;
  std::string error;
  // The engine takes its options first and leaves the rest to the game, which refuses whatever
  // neither of them knows.
  if (!eng::AppOptions::Parse(args, options, gameArgs, error) ||
      !bb::StartupOptions::Parse(gameArgs, startup, error)) {
    std::fprintf(stderr, "blushbox: %s\n%s", error.c_str(), Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  options.title = "Blushbox";
  // A file grown past the process's size limit fails its write (and the save says so) instead of
  // ending the game in the middle of it.
  ::signal(SIGXFSZ, SIG_IGN);
  // One game at a time in a data folder: a second one would replace the first one's saves. The
  // lock is held until the process ends.
  if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
  eng::FolderLock folderLock;
  if (!options.dataDir.empty() &&
      folderLock.Acquire(options.dataDir) == eng::FolderLock::State::Busy) {
    std::fprintf(stderr,
                 "blushbox: the data folder '%s' is in use by another instance of the game "
                 "(process %ld); exiting\n",
                 options.dataDir.c_str(), folderLock.holder());
    return 4;
  }
  // A headless run's software rasteriser draws on the calling thread: such runs draw little, and
  // a pool of rasteriser threads cost more than it saved (the whole roster's autoplay: 7.1 s wall
  // and 10.9 s CPU with the pool, 6.2 s and 5.8 s without). A value already set wins.
  if (options.headless) setenv("LP_NUM_THREADS", "0", 0);
  eng::App app(options);
  if (!app.Init()) return 1;
  app.AddSystem<eng::Physics>(app.world());
  // Headless runs hear nothing but keep a real mixer behind the dummy driver.
  app.AddSystem<eng::Audio>(
      app.world(), options.headless ? eng::Audio::Device::Dummy : eng::Audio::Device::Default);
  eng::InputSetup::Install(app);
  AddPuzzleDumpKeys();
  AddAudioDumpKeys();
  eng::DemoArt::Provide(app.world().resources());

  PrepareGame(app, startup);
  std::string scene = options.scene.empty() ? kDefaultScene : options.scene;
  if (scene.find('/') == std::string::npos) scene = "Scenes/" + scene;
  if (!bb::SceneLoader::Load(app.world(), scene)) return 1;
  if (scene == "Scenes/Demo") AddDemoTitle(app);
  StartGame(app);

  if (!options.inputScript.empty()) {
    // The input system installs the script player; a script that does not parse stops here.
    auto& loader = eng::App::inputScriptLoader();
    if (!loader) {
      std::fprintf(stderr, "blushbox: input scripts are not available in this build\n");
      return 2;
    }
    if (!loader(app, options.inputScript)) return 2;
  }
  std::shared_ptr<bb::Autoplay> autoplay;
  if (startup.autoplay) {
    // The autoplay plays from the first frame through the pointer, as the input script does; a
    // headless run ends when it is done.
    autoplay = std::make_shared<bb::Autoplay>(app.world(), *eng::InputSetup::Install(app),
                                              startup.autoplayLevels, options.seed);
    app.frameHooks.push_back([autoplay](int64_t) { return autoplay->Advance(); });
    app.exitHooks.push_back([autoplay] { autoplay->OnRunEnded(); });
  }
  int rc = app.Run();
  app.world().prefs().Save();
  if (autoplay && autoplay->exitCode() != 0) rc = autoplay->exitCode();
#if defined(__SANITIZE_ADDRESS__)
  return rc;
#else
  ExitNow(rc);
#endif
}
