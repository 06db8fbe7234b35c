#include "game/common/GameRoot.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/base/Files.h"
#include "engine/base/WebRequest.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/common/GameLog.h"
#include "game/common/StartupSettings.h"
#include "game/platform/AdsManager.h"
#include "game/platform/CommonUtils.h"

namespace bb {

void GameRoot::ResetRecords() {
  records_ = StartupRecords{};
}

void GameRoot::Awake() {
  Singleton::Awake();
  const StartupSettings& s = settings();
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
  DocumentReader readsAsConfig = [](const std::string& d) { return ReadConfig(d).has_value(); };
  DocumentReader readsAsRoster = [this](const std::string& d) {
    return ReadRoster(d, KnownCharacters()).has_value();
  };
  // Both fetches together wait at most one request timeout: a server that does not answer the
  // first is not asked again, and the second gets only what is left of the time.
  bootStart_ = std::chrono::steady_clock::now();
  networkDown_ = false;
  co_await LoadRemoteFile(config_json_name, loadLocal, parseConfig, readsAsConfig);
  co_await LoadRemoteFile(character_json_name, loadLocal, parseLevels, readsAsRoster);
  configured_ = true;
  if (whenConfigured_.empty()) eng::LogWarning("GameRoot: nothing in the scene waits to start");
  for (auto& fn : std::exchange(whenConfigured_, {}))
    fn();
}

void GameRoot::WhenConfigured(std::function<void()> fn) {
  if (configured_)
    fn();
  else
    whenConfigured_.push_back(std::move(fn));
}

double GameRoot::TimeLeft() const {
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - bootStart_;
  return settings().requestTimeout - spent.count();
}

eng::Routine GameRoot::LoadRemoteFile(std::string remoteFileName, bool local,
                                      DocumentCallback callback, DocumentReader reads) {
  const StartupSettings& s = settings();
  // Every copy must read into its record before it is used or kept: a portal page, a cut-off
  // answer or a document of another shape falls through to the next copy.
  auto usable = [&reads](const std::string& text) { return !reads || reads(text); };
  std::string target = local ? "file://" + eng::files::Join(s.streamingAssets, remoteFileName)
                             : net_url + remoteFileName;
  std::string cache = CachePath(remoteFileName);
  // What is left of the start-up's one timeout; nothing when the server already failed to
  // answer this run.
  double budget = local ? s.requestTimeout : (networkDown_ ? 0 : TimeLeft());
  std::shared_ptr<eng::WebRequest> request;
  if (budget >= kMinRequestSeconds) {
    eng::WebRequestOptions options;
    options.connectTimeout = std::min(s.connectTimeout, budget);
    options.totalTimeout = budget;
    options.fileRoot = s.streamingAssets;
    request = eng::WebRequest::Get(target, options);
    auto finished = [request] { return request->isDone(); };
    co_await eng::Until(finished);
  }

  if (request && request->succeeded()) {
    std::string text = request->text();
    if (usable(text)) {
      if (!local && !cache.empty() && !eng::files::WriteAtomic(cache, text))
        eng::LogWarning("GameRoot: cannot write the cached copy ", cache);
      callback(text);
      co_return;
    }
    eng::LogWarning("GameRoot: ", target, " does not read as its document; not kept");
  } else if (request) {
    GameLog::Log("GameRoot: " + target + " failed: " + request->error());
    // No answer at all (not an HTTP error): the next document would wait the same way.
    if (!local && request->responseCode() == 0) networkDown_ = true;
  } else {
    GameLog::Log("GameRoot: " + target + " not asked: the server did not answer in time");
  }
  bool cached = !local && !cache.empty() && eng::files::Exists(cache);
  std::optional<std::string> copy =
      cached ? eng::files::ReadText(cache, kMaxDocumentBytes) : std::nullopt;
  if (copy && usable(*copy)) {
    callback(*copy);
    co_return;
  }
  if (cached) eng::LogWarning("GameRoot: the cached copy ", cache, " is unreadable; not used");
  if (!local) {
    co_await LoadRemoteFile(remoteFileName, true, callback, reads);
    co_return;
  }
  // Neither network, cache nor shipped copy: trying the shipped copy again would fail the same
  // way forever, so go on with the default record.
  eng::LogWarning("GameRoot: no copy of ", remoteFileName, " could be read; using defaults");
  callback("null");
}

std::string GameRoot::CachePath(const std::string& loadName) {
  std::string folder = GetFolderInPersist("download");
  return folder.empty() ? std::string() : eng::files::Join(folder, loadName);
}

namespace {
// Whether a document is an object with at least one of the keys of its record: "{}" or an
// object of another kind reads as all defaults, which is no configuration at all.
bool HasAnyKey(std::string_view text, std::initializer_list<const char*> keys) {
  eng::Json doc = eng::Json::parse(text, nullptr, false);
  if (!doc.is_object()) return false;
  for (const char* key : keys)
    if (doc.contains(key)) return true;
  eng::LogWarning("GameRoot: the document has none of the keys of its record");
  return false;
}
}  // namespace

std::optional<Config> GameRoot::ReadConfig(std::string_view text) {
  if (!HasAnyKey(text,
                 {"showInter", "showBanner", "showReward", "interStartLevel", "interCountFreq",
                  "interTimeFreq", "bannerPos", "latestVersion", "channelConfigs"}))
    return std::nullopt;
  return JsonUtil::fromJsonExact<Config>(text);
}

std::optional<CharacterConfig> GameRoot::ReadRoster(std::string_view text,
                                                    const NameFilter& known) {
  if (!HasAnyKey(text, {"levels"})) return std::nullopt;
  auto roster = JsonUtil::fromJsonExact<CharacterConfig>(text);
  if (!roster) return std::nullopt;
  if (roster->levels.size() > kMaxRosterNames) {
    eng::LogWarning("GameRoot: the roster lists ", roster->levels.size(), " names; only the first ",
                    kMaxRosterNames, " are read");
    roster->levels.resize(kMaxRosterNames);
  }
  // Names become resource paths ("CharacterPrefab/" + name), so only plain names are kept, and
  // only those of characters this build has: a newer roster may name characters it lacks.
  std::erase_if(roster->levels, [&known](const std::string& name) {
    if (!CharacterConfig::IsValidName(name)) {
      eng::LogWarning("GameRoot: roster name '", name.substr(0, 64),
                      "' dropped: not a plain character name");
      return true;
    }
    if (known && !known(name)) {
      eng::LogWarning("GameRoot: roster name '", name, "' dropped: no such character here");
      return true;
    }
    return false;
  });
  if (roster->levels.empty()) return std::nullopt;
  return roster;
}

GameRoot::NameFilter GameRoot::KnownCharacters() {
  // Looked up once per name: a roster may repeat names.
  auto seen = std::make_shared<std::map<std::string, bool>>();
  eng::World* w = &world();
  return [w, seen](const std::string& name) {
    auto it = seen->find(name);
    if (it != seen->end()) return it->second;
    bool exists = w->resources().Exists("CharacterPrefab/" + name) &&
                  w->resources().Exists("CharacterDesc/" + name);
    return (*seen)[name] = exists;
  };
}

void GameRoot::ParseConfig(const std::string& data) {
  Config& config = records_.config;
  config = ReadConfig(data).value_or(Config{});

  std::string channel = CommonUtils::GetChannelName("CHANNEL_NAME");
  if (channel.empty()) channel = "default";
  std::optional<ChannelConfig> matched;
  std::string appVersion = AdsRoot::GetAppVersion();
  for (const ChannelConfig& entry : config.channelConfigs)
    if (entry.channelName == channel) matched = entry;  // the last match wins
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
  if (auto roster = ReadRoster(data, KnownCharacters())) {
    charConfig = std::move(*roster);
    return;
  }
  if (data != "null")
    eng::LogWarning("GameRoot: the roster names no character of this build; using the default");
  charConfig = CharacterConfig{};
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

std::shared_ptr<eng::Texture> GameRoot::LoadImageFromFile(const std::string& filePath) {
  if (!eng::files::Exists(filePath)) return nullptr;
  eng::Image image = GalleryStore::LoadPicture(filePath);
  if (image.empty()) return nullptr;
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
  return !s.empty() && s.size() <= 9 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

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
