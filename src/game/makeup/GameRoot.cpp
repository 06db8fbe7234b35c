/*
 * Loads the remote configuration and the character roster at start-up, then starts the makeup
 * flow. Awake settles the address, Start runs Boot, and Boot fetches the two documents one after
 * the other, each handed to its parser, before it calls InitController. The parsers write into the
 * shared records_ and put defaults in place of unusable data, so the flow can start even with no
 * document at all. The remaining methods serve the gallery, picture files and version comparison.
 */
#include "game/makeup/GameRoot.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Files.h"
#include "engine/base/WebRequest.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/common/Fun.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/CanvasController.h"
#include "game/platform/AdsManager.h"
#include "game/platform/CommonUtils.h"

namespace bb {

void GameRoot::ResetRecords() {
  // The settings are part of the same struct, so values filled in earlier by start-up go back to
  // their defaults too.
  records_ = StartupRecords{};
}

void GameRoot::Awake() {
  QimSingleMono::Awake();
  const StartupSettings& s = settings();
  // An address set on the component wins over the settings, while local loading is on if either
  // asks for it. Both are read here, so the settings have to be filled before this node wakes.
  if (net_url.empty()) net_url = s.configUrl;
  loadLocal = loadLocal || s.localConfig;
}

void GameRoot::Start() {
  StartRoutine(Boot());
}

eng::Routine GameRoot::Boot() {
  // Callables are named before co_await: GCC 12 mishandles lambda temporaries there.
  DocumentCallback parseConfig = [this](const std::string& d) { ParseConfig(d); };
  DocumentCallback parseLevels = [this](const std::string& d) { ParseLevels(d); };
  co_await LoadRemoteFile(config_json_name, loadLocal, parseConfig);
  co_await LoadRemoteFile(character_json_name, loadLocal, parseLevels);
  configured_ = true;
  if (CanvasController* controller = CanvasController::Instance())
    controller->InitController();
  else
    eng::LogWarning("GameRoot: no makeup flow controller in the scene to start");
}

// Tries the requested source, then the cached copy, then the shipped copy, and calls callback once
// on whichever path ends the search. The name and callback are taken by value because the
// coroutine goes on using them after it has been suspended.
eng::Routine GameRoot::LoadRemoteFile(std::string remoteFileName, bool local,
                                      DocumentCallback callback) {
  const StartupSettings& s = settings();
  std::string target = local ? "file://" + eng::files::Join(s.streamingAssets, remoteFileName)
                             : net_url + remoteFileName;
  std::string cache = CachePath(remoteFileName);
  eng::WebRequestOptions options;
  options.connectTimeout = s.connectTimeout;
  options.totalTimeout = s.requestTimeout;
  options.fileRoot = s.streamingAssets;
  auto request = eng::WebRequest::Get(target, options);
  auto finished = [request] { return request->isDone(); };
  co_await eng::Until(finished);

  if (request->succeeded()) {
    std::string text = request->text();
    // A portal page or a cut-off answer is not kept: it would replace the last good copy.
    if (!local && !cache.empty()) {
      if (!eng::Json::accept(text))
        eng::LogWarning("GameRoot: ", target, " is not JSON; the cached copy is kept");
      else if (!eng::files::WriteAtomic(cache, text))
        eng::LogWarning("GameRoot: cannot write the cached copy ", cache);
    }
    callback(text);
    co_return;
  }
  Fun::Log("GameRoot: " + target + " failed: " + request->error());
  if (!cache.empty() && eng::files::Exists(cache)) {
    if (auto text = eng::files::ReadText(cache)) {
      callback(*text);
      co_return;
    }
  }
  if (!local) {
    // The second call passes local as true and so cannot come back here: the recursion is one
    // level deep.
    co_await LoadRemoteFile(remoteFileName, true, callback);
    co_return;
  }
  // Neither network, cache nor shipped copy: trying the shipped copy again would fail the same
  // way forever, so go on with the default record.
  eng::LogWarning("GameRoot: no copy of ", remoteFileName, " could be read; using defaults");
  // The parsers still have to run: ParseConfig picks the channel record and ParseLevels fills in
  // the default roster.
  callback("null");
}

std::string GameRoot::CachePath(const std::string& loadName) {
  std::string folder = GetFolderInPersist("download");
  return folder.empty() ? std::string() : eng::files::Join(folder, loadName);
}

void GameRoot::ParseConfig(const std::string& data) {
  Config& config = records_.config;
  config = JsonUtil::fromJson<Config>(data).value_or(Config{});

  std::string channel = CommonUtils::GetChannelName("CHANNEL_NAME");
  if (channel.empty()) channel = "default";
  std::optional<ChannelConfig> matched;
  std::string appVersion = AdsRoot::GetAppVersion();
  for (const ChannelConfig& entry : config.channelConfigs)
    if (entry.channelName == channel) matched = entry;  // the last match wins
  // Without a matching entry the record is built from this build's own version and channel and the
  // store page from the settings.
  if (!matched) matched = ChannelConfig{appVersion, channel, settings().storeUrl};
  ChannelConfig& channelConfig = records_.channelConfig;
  channelConfig = *matched;

  // A build newer than the channel's published one is under review: no interstitials or banner.
  if (CompareVersions(appVersion, channelConfig.latestVersion) > 0) {
    config.showInter = 0;
    config.showBanner = 0;
  }
}

void GameRoot::ParseLevels(const std::string& data) {
  CharacterConfig& charConfig = records_.charConfig;
  charConfig = JsonUtil::fromJson<CharacterConfig>(data).value_or(CharacterConfig{});
  // Names become resource paths ("CharacterPrefab/" + name), so only plain names are kept.
  std::erase_if(charConfig.levels, [](const std::string& name) {
    if (CharacterConfig::IsValidName(name)) return false;
    eng::LogWarning("GameRoot: roster name '", name, "' dropped: not a plain character name");
    return true;
  });
  // Checked after the filter, so a roster whose names were all dropped also gets the default one.
  if (charConfig.levels.empty()) {
    eng::LogWarning("GameRoot: the roster lists no characters; using the default roster");
    charConfig.levels = CharacterConfig::DefaultLevels();
  }
}

bool GameRoot::ParsingChannelConfig(const std::string&) {
  return true;
}

std::string GameRoot::GetFolderInPersist(const std::string& folderName) {
  return settings().FolderInPersist(folderName);
}

GalleryStore GameRoot::Gallery(eng::World& world) {
  return GalleryStore(world.prefs(), GetFolderInPersist("gallery"));
}

// Callers get null both for a file that cannot be read and for one that does not decode.
std::shared_ptr<eng::Texture> GameRoot::LoadImageFromFile(const std::string& filePath) {
  auto bytes = eng::files::ReadBytes(filePath);
  if (!bytes) return nullptr;
  eng::Image image = eng::Image::Decode(bytes->data(), bytes->size());
  if (image.empty()) {
    eng::LogWarning("GameRoot: ", filePath, " is not a picture");
    return nullptr;
  }
  auto texture = std::make_shared<eng::Texture>(std::move(image));
  texture->SetName(filePath);
  return texture;
}

namespace {

// Splits off the next dot-separated part of a version name.
std::string_view NextPart(std::string_view& rest) {
  size_t dot = rest.find('.');
  std::string_view part = rest.substr(0, dot);
  rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  return part;
}

bool IsNumber(std::string_view s) {
  // Nine digits at most keep std::stoi from throwing and the difference of two parts within int.
  return !s.empty() && s.size() <= 9 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Compares part by part, as numbers where both are numbers: 1.10 against 1.9 gives 10 - 9 = 1, so
// 1.10 is newer, where plain text order would say the opposite. Other parts compare as text, and a
// version that has run out supplies empty parts, so 1.0 ranks above 1.
int GameRoot::CompareVersions(const std::string& a, const std::string& b) {
  std::string_view ra = a, rb = b;
  while (!ra.empty() || !rb.empty()) {
    std::string_view pa = NextPart(ra), pb = NextPart(rb);
    int c;
    if (IsNumber(pa) && IsNumber(pb))
      c = std::stoi(std::string(pa)) - std::stoi(std::string(pb));
    else
      c = pa.compare(pb);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

ENG_REGISTER(GameRoot) {
  t.Field("loadLocal", &GameRoot::loadLocal).Field("net_url", &GameRoot::net_url);
}

}  // namespace bb
