/*
 * Runs the game through the shell in a fresh temporary folder and gathers what it left into a
 * PlayResult. Play is the centre: it seeds the data folder, writes the input script, runs the
 * command to its end, and only then reads the scene dump, preferences, bridge log and gallery.
 * PlayAndCheck wraps it for table rows, and the small script and preference builders feed its
 * PlayRun. The readers are lenient: a file that was not written gives an empty dump, an empty list
 * or a null value, so a check sees absence, not an exception.
 */
#include "support/Playthrough.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bbtest {

namespace fs = std::filesystem;

const char* const kAgreeAndStart =
    "wait 0.5\n"
    "tap @UICanvas/Consent/Panel/AgreeBtn\n"
    "wait 0.5\n"
    "tap @UICanvas/HomePage/StartBtn\n"
    "wait 2\n";

namespace {

// Arguments go through the shell: quote each one whole.
std::string Quoted(const std::string& s) {
  // Inside single quotes the shell takes every character literally, except the quote itself: that
  // one closes the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : s)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Appends standard output and error to output and returns the exit code, or -1 when the shell
// could not be started.
int Run(const std::string& command, std::string& output) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  // Read to the end of the pipe before pclose: closing it early could kill the game with SIGPIPE
  // at its next write.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
    output.append(buf, n);
  int status = pclose(p);
  // A death by signal is reported the shell's way, 128 plus the signal number, so a segmentation
  // fault (11) gives 139 and can't pass for a clean 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<nlohmann::json> ReadJsonLines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // With exceptions off, a line cut short becomes a discarded value that stays in the list;
    // users of the list must test is_object before looking inside.
    out.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return out;
}

}  // namespace

SceneDump SceneDump::Read(const fs::path& file) {
  SceneDump d;
  for (nlohmann::json& n : ReadJsonLines(file)) {
    if (!n.is_object() || !n.contains("path")) continue;
    std::string path = n["path"].get<std::string>();
    // Siblings may share a name (grid cells, icons): the second is "path#2", and so on.
    int k = 1;
    auto name = [&](int i) { return i == 1 ? path : path + '#' + std::to_string(i); };
    // The third line with path "Grid/Cell" finds "Grid/Cell" and "Grid/Cell#2" taken and becomes
    // "Grid/Cell#3". Only the line's own path gets the suffix; the paths of nodes below it stay as
    // the dump wrote them.
    while (d.nodes_.count(name(k)))
      ++k;
    path = name(k);
    d.order_.push_back(path);
    d.nodes_[path] = std::move(n);
  }
  return d;
}

// The pointer leads into nodes_, so it must not outlive this dump.
const nlohmann::json* SceneDump::node(const std::string& path) const {
  auto it = nodes_.find(path);
  return it == nodes_.end() ? nullptr : &it->second;
}

// A node without an "active" entry counts as not shown.
bool SceneDump::shown(const std::string& path) const {
  const nlohmann::json* n = node(path);
  return n && n->value("active", false);
}

bool SceneDump::drawn(const std::string& path) const {
  const nlohmann::json* n = node(path);
  return shown(path) && n && !n->value("hidden", false);
}

double SceneDump::alpha(const std::string& path) const {
  const nlohmann::json* n = node(path);
  return n ? n->value("alpha", -1.0) : -1.0;
}

std::string SceneDump::state(const std::string& path) const {
  const nlohmann::json* n = node(path);
  return n ? n->value("puzzleState", "") : "";
}

// A rect of [100, 200, 50, 30] gives (125, 215).
std::pair<double, double> SceneDump::centre(const std::string& path) const {
  std::vector<float> r = rect(path);
  if (r.size() != 4) return {-1.0, -1.0};
  return {r[0] + r[2] / 2.0, r[1] + r[3] / 2.0};
}

std::string SceneDump::text(const std::string& path) const {
  const nlohmann::json* n = node(path);
  return n && n->contains("text") ? (*n)["text"].get<std::string>() : "";
}

std::vector<float> SceneDump::rect(const std::string& path) const {
  const nlohmann::json* n = node(path);
  if (!n || !n->contains("rect")) return {};
  return (*n)["rect"].get<std::vector<float>>();
}

// The slash is part of the comparison, so "UICanvas/Home" matches "UICanvas/Home/Btn" but not
// "UICanvas/HomePage".
std::vector<std::string> SceneDump::shownBelow(const std::string& path) const {
  std::vector<std::string> out;
  for (const std::string& p : order_)
    if (p.size() > path.size() && p.compare(0, path.size() + 1, path + "/") == 0 && shown(p))
      out.push_back(p);
  return out;
}

std::vector<nlohmann::json> PlayResult::bridgeCalls(const std::string& name) const {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& line : bridge)
    if (line.is_object() && line.value("method", "") == name) out.push_back(line);
  return out;
}

// Reads the file anew at each call. It needs the folder that Play sets, which a default-made
// PlayResult lacks.
SceneDump PlayResult::scriptDump(const std::string& name) const {
  return SceneDump::Read(fs::path(folder->path()) / name);
}

// The contains test has to come first: operator[] on a const json object is undefined for a
// missing key. Preferences that failed to parse also give null here.
nlohmann::json PlayResult::pref(const std::string& key) const {
  return prefs.is_object() && prefs.contains(key) ? prefs[key] : nlohmann::json();
}

// The link names the running test program, so the result doesn't depend on the working directory.
fs::path GameBinary() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "blushbox";
}

std::string ShellQuoted(const std::string& s) {
  return Quoted(s);
}

bool GameBuilt() {
  if (fs::exists(GameBinary())) return true;
  // ADD_FAILURE doesn't leave the function, so the caller still gets false and can skip.
  const char* required = std::getenv("BLUSHBOX_REQUIRE_GAME");
  if (required && std::string(required) == "1")
    ADD_FAILURE() << GameBinary() << " is missing: build the blushbox target too";
  return false;
}

// With BLUSHBOX_REVIEW_SHOTS=DIR every dump a script writes is joined by a screenshot of the same
// moment, DIR/<test>-<dump>.png: the screens a playthrough checks, to be looked at by a person;
// the script itself is kept as DIR/<test>.txt.
std::string WithReviewShots(const std::string& text, const std::string& folder) {
  const char* dir = std::getenv("BLUSHBOX_REVIEW_SHOTS");
  if (!dir || !*dir) return text;
  std::string test = "run";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    test = std::string(info->test_suite_name()) + "." + info->name();
  // Names of parameterised tests contain slashes, which would be taken for folders:
  // "Levels/Story.Plays/first" becomes "Levels_Story.Plays_first".
  for (char& c : test)
    if (c == '/') c = '_';
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    out += line + "\n";
    const std::string prefix = "dump " + folder + "/";
    if (line.rfind(prefix, 0) != 0) continue;
    std::string name = line.substr(prefix.size());
    // Drops the extension: a dump to after.jsonl gives the name "after" and the picture
    // <test>-after.png.
    name = name.substr(0, name.rfind('.'));
    out += "screenshot " + (fs::path(dir) / (test + "-" + name + ".png")).string() + "\n";
  }
  // The script too, to replay the run in a window.
  std::ofstream(fs::path(dir) / (test + ".txt")) << out;
  return out;
}

PlayResult Play(const PlayRun& run) {
  PlayResult r;
  r.folder = std::make_shared<TempDir>();
  r.dataDir = fs::path(r.folder->path()) / "data";
  fs::create_directories(r.dataDir);
  // Must come before the run, so that the game starts on the seeded files.
  if (run.prepare) run.prepare(r.dataDir);
  fs::path dumpFile = fs::path(r.folder->path()) / "exit.jsonl";

  std::ostringstream cmd;
  // Sets the soft and hard limits alike. The log is not cut by it, since it travels through a pipe
  // and not a file.
  if (run.fileSizeLimit > 0)
    cmd << "prlimit --fsize=" << run.fileSizeLimit << ":" << run.fileSizeLimit << " -- ";
  cmd << Quoted(GameBinary().string()) << " --headless"
      << (run.localConfig ? " --local-config" : "") << " --seed 7 --frames " << run.frames
      << " --data-dir " << Quoted(r.dataDir.string()) << " --dump-scene "
      << Quoted(dumpFile.string());
  if (!run.script.empty()) {
    fs::path script = fs::path(r.folder->path()) / "input.txt";
    // "{run}" names the run's own folder, for a script's screenshots and dumps.
    std::string text = run.script;
    const std::string folder = r.folder->path();
    // Replaces every "{run}", 5 characters long, until none is left; this ends because the
    // folder's path doesn't contain the marker itself.
    for (size_t at; (at = text.find("{run}")) != std::string::npos;)
      text.replace(at, 5, folder);
    // Comes after the replacement, because it recognises dump lines by the real folder path.
    text = WithReviewShots(text, folder);
    std::ofstream(script) << text;
    cmd << " --input-script " << Quoted(script.string());
  }
  if (!run.autoplay.empty()) cmd << " --autoplay " << Quoted(run.autoplay);
  // Taken by value, since the marker is replaced in place and the run is const.
  for (std::string a : run.args) {
    for (size_t at; (at = a.find("{run}")) != std::string::npos;)
      a.replace(at, 5, r.folder->path());
    cmd << " " << Quoted(a);
  }

  r.exitCode = Run(cmd.str(), r.log);
  r.dump = SceneDump::Read(dumpFile);
  if (std::ifstream in(r.dataDir / "prefs.json"); in)
    r.prefs = nlohmann::json::parse(in, nullptr, false);
  r.bridge = ReadJsonLines(r.dataDir / "bridge.jsonl");
  // The check matters: directory_iterator throws on a folder that doesn't exist.
  if (fs::is_directory(r.dataDir / "gallery"))
    for (const fs::directory_entry& e : fs::directory_iterator(r.dataDir / "gallery")) {
      const std::string name = e.path().filename().string();
      const std::string suffix = ".before.png";
      // "look.before.png" goes to before and "look.png" to gallery.
      bool before = name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
      (before ? r.before : r.gallery).push_back(e.path());
    }
  // A directory is listed in no particular order, so sorting keeps indices into these lists
  // stable.
  std::sort(r.gallery.begin(), r.gallery.end());
  std::sort(r.before.begin(), r.before.end());
  return r;
}

// The preferences are captured by value, since Play calls the function after this one has
// returned.
std::function<void(const fs::path&)> WithPrefs(nlohmann::json prefs) {
  return [prefs](const fs::path& dir) { std::ofstream(dir / "prefs.json") << prefs; };
}

nlohmann::json StoryUnlocked(int level) {
  return {{"UserChooseAgree", 1},
          {"UnlockStory", 1},
          {"EnterStory", 1},
          {"UnlockStoryLevel", level},
          {"makeup_progress", "0,0"}};
}

// Two strokes, each running from press to release with the pointer held through the moves and
// waits between.
std::vector<std::string> FirstMakeupStep() {
  return {"wait 2",   "press 385 700",    "move 286 584 0.6", "wait 0.3",      "move 286 650 0.2",
          "wait 1.2", "release",          "wait 0.3",         "press 300 600", "move 254 560 0.5",
          "wait 0.2", "move 254 630 0.2", "wait 1.2",         "release",       "wait 1.5"};
}

// Unlike kAgreeAndStart this has no tap on the consent dialog, so it suits a run whose preferences
// already agree.
std::vector<std::string> StartAndFirstMakeupStep() {
  std::vector<std::string> s = {"wait 0.5", "tap @UICanvas/HomePage/StartBtn", "wait 1.5"};
  for (std::string& l : FirstMakeupStep())
    s.push_back(std::move(l));
  return s;
}

// Each line ends in a newline, the last one too, so the result can be appended to kAgreeAndStart
// or followed by more text.
std::string JoinScript(const std::vector<std::vector<std::string>>& parts) {
  std::string s;
  for (const auto& part : parts)
    for (const auto& l : part)
      s += l + "\n";
  return s;
}

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.name;
}

// The skip and the assertions return from this function only. A failed exit code or an empty dump
// therefore keeps the row's own check from running, but not code that follows in the caller.
void PlayAndCheck(const PlayCase& c) {
  if (!GameBuilt()) GTEST_SKIP() << "blushbox not built";
  PlayResult r = Play(c.run);
  SCOPED_TRACE("game log:\n" + r.log);
  ASSERT_EQ(r.exitCode, 0);
  ASSERT_GT(r.dump.size(), 0u) << "no scene dump at exit";
  c.check(r);
}

}  // namespace bbtest
