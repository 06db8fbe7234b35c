// blushbox_bake: turns the text sources under art/ into the build's generated assets.
//
//   blushbox_bake --art DIR --out DIR [--font FILE] [--threads N] [--contact-sheet FILE]
//                 [--preview DIR]
//
// Pictures (SVG through librsvg), character templates and descriptions, sounds and music, and a
// copy of the CJK-capable font. Incremental: only pictures whose source text changed are
// rendered again. Exits non-zero when a source has a fault, so a broken palette fails the build.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BakeCache.h"
#include "BakeJob.h"
#include "CharacterBaker.h"
#include "SoundSynth.h"
#include "Template.h"

namespace fs = std::filesystem;
using bake::Json;

namespace {

struct Options {
  fs::path art, out, font, contactSheet, preview;
  int threads = 4;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--art")
      o.art = v;
    else if (k == "--out")
      o.out = v;
    else if (k == "--font")
      o.font = v;
    else if (k == "--contact-sheet")
      o.contactSheet = v;
    else if (k == "--preview")
      o.preview = v;
    else if (k == "--threads")
      o.threads = std::max(1, std::atoi(v.c_str()));
    else
      return false;
  }
  return !o.art.empty() && !o.out.empty();
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bake::Vars LoadPalette(const fs::path& file, std::vector<std::string>& errors) {
  bake::Vars vars;
  Json doc = Json::parse(ReadFile(file), nullptr, false, true);
  if (!doc.is_object()) {
    errors.push_back(file.string() + " is not a JSON object");
    return vars;
  }
  for (auto& [k, v] : doc.items())
    if (v.is_string()) vars[k] = v.get<std::string>();
  return vars;
}

// Stand-alone pictures (UI, tools, icons): art/static/<resource name>.svg, expanded with the
// global palette. A comment "<!--sprite {...}-->" in the file becomes the sprite sidecar.
void AddStaticJobs(const fs::path& dir, const bake::Template& tmpl, const bake::Vars& vars,
                   std::vector<bake::BakeJob>& jobs, std::vector<std::string>& errors) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& f : fs::recursive_directory_iterator(dir, ec))
    if (f.path().extension() == ".svg") files.push_back(f.path());
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    std::string text = ReadFile(f);
    bake::BakeJob j;
    j.name = fs::relative(f, dir).replace_extension().generic_string();
    std::vector<std::string> errs;
    j.svg = tmpl.Expand(text, vars, errs);
    for (auto& e : errs)
      errors.push_back(j.name + ": " + e);
    if (auto a = text.find("<!--sprite"); a != std::string::npos) {
      auto b = text.find("-->", a);
      if (b != std::string::npos) j.sidecar = text.substr(a + 10, b - a - 10) + "\n";
    }
    jobs.push_back(std::move(j));
  }
}

void BakeSounds(const fs::path& file, const fs::path& out, std::vector<std::string>& errors) {
  Json doc = Json::parse(ReadFile(file), nullptr, false, true);
  if (!doc.is_object()) {
    errors.push_back(file.string() + " is not a JSON object");
    return;
  }
  const Json sounds = doc.value("sounds", Json::object()),
             music = doc.value("music", Json::object());
  for (auto& [name, desc] : sounds.items())
    if (!bake::WriteIfChanged((out / (name + ".wav")).string(),
                              bake::SoundSynth::Wav(bake::SoundSynth::Sound(desc))))
      errors.push_back("cannot write " + name);
  for (auto& [name, desc] : music.items())
    if (!bake::WriteIfChanged((out / (name + ".wav")).string(),
                              bake::SoundSynth::Wav(bake::SoundSynth::Music(desc))))
      errors.push_back("cannot write " + name);
}

void CopyFont(const fs::path& font, const fs::path& out, std::vector<std::string>& errors) {
  if (font.empty()) return;
  fs::path target = out / "Fonts" / "DroidSansFallback.ttf";
  std::error_code ec;
  if (fs::exists(target, ec) && fs::file_size(target, ec) == fs::file_size(font, ec)) return;
  fs::create_directories(target.parent_path(), ec);
  fs::copy_file(font, target, fs::copy_options::overwrite_existing, ec);
  if (ec) errors.push_back("cannot copy the font " + font.string() + ": " + ec.message());
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: blushbox_bake --art DIR --out DIR [--font FILE] [--threads N] "
                 "[--contact-sheet FILE] [--preview DIR]\n");
    return 2;
  }
  auto started = std::chrono::steady_clock::now();
  std::vector<std::string> errors;
  bake::Vars globals = LoadPalette(opt.art / "palette.json", errors);
  bake::Template tmpl(opt.art / "parts");
  bake::CharacterBaker chars(opt.art, tmpl, globals);
  chars.Load(errors);

  std::vector<bake::BakeJob> jobs;
  AddStaticJobs(opt.art / "static", tmpl, globals, jobs, errors);
  chars.AddJobs(jobs, errors);

  bake::BakeCache cache((opt.out / ".bake-cache").string());
  cache.Load();
  bake::BakeRunner runner(opt.out.string(), cache);
  bake::BakeStats stats = runner.Run(jobs, opt.threads);
  cache.Save();
  chars.WriteDocuments(jobs, opt.out.string(), errors);
  BakeSounds(opt.art / "sounds.json", opt.out, errors);
  CopyFont(opt.font, opt.out, errors);

  if (!opt.contactSheet.empty()) {
    std::string err;
    if (!chars.WriteContactSheet(opt.contactSheet.string(), err))
      errors.push_back("contact sheet: " + err);
  }
  if (!opt.preview.empty()) {
    std::string err;
    if (!chars.WritePreviews(opt.preview.string(), err)) errors.push_back("previews: " + err);
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("bake: %d pictures rendered, %d up to date, %d failed, %zu characters, %.2f s\n",
              stats.baked, stats.skipped, stats.failed, chars.names().size(), secs);
  for (auto& e : errors)
    std::fprintf(stderr, "bake: %s\n", e.c_str());
  return errors.empty() && stats.failed == 0 ? 0 : 1;
}
