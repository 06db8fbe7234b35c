// blushbox_bake: turns the text sources under art/ into the build's generated assets.
//
//   blushbox_bake --art DIR --out DIR [--font FILE] [--threads N] [--contact-sheet FILE]
//                 [--preview DIR] [--montage PREFIX=FILE]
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

// Paths and strings left empty mean that the optional output is not made; only art and out are
// required.
struct Options {
  fs::path art, out, font, contactSheet, preview;
  std::string montage;  // "<resource prefix>=<file>"
  int threads = 4;
};

// Reads flags in pairs of name and value. An unknown name fails the whole parse, and a repeated
// flag keeps its last value. Thread counts are raised to at least 1, which also covers text that
// atoi reads as 0.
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
    else if (k == "--montage")
      o.montage = v;
    else if (k == "--threads")
      o.threads = std::max(1, std::atoi(v.c_str()));
    else
      return false;
  }
  return !o.art.empty() && !o.out.empty();
}

// A file that cannot be opened yields an empty string. The JSON readers below then report it as
// not being an object or array, so they need no check of their own for a missing file.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Parsing is set not to throw and to allow comments. Malformed text becomes a discarded value,
// which fails the object test and is recorded as an error. The caller then continues with an empty
// palette, so later faults are reported in the same run. Values that are not strings are skipped.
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
  // With an error code the iterator treats a missing folder as empty instead of throwing.
  std::error_code ec;
  for (auto& f : fs::recursive_directory_iterator(dir, ec))
    if (f.path().extension() == ".svg") files.push_back(f.path());
  // Directory order is unspecified; sorting gives the jobs and their error messages the same order
  // on each run.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    std::string text = ReadFile(f);
    bake::BakeJob j;
    // The name is the path below dir without its extension and with forward slashes:
    // dir/UI/Back.svg becomes UI/Back.
    j.name = fs::relative(f, dir).replace_extension().generic_string();
    // Faults are gathered per picture first, so that each message can be prefixed with the
    // picture's name.
    std::vector<std::string> errs;
    j.svg = tmpl.Expand(text, vars, errs);
    for (auto& e : errs)
      errors.push_back(j.name + ": " + e);
    // The sidecar is cut from the text as read, so palette variables inside it are not expanded.
    // The offset 10 is the length of the opening marker, and what follows up to the closing marker
    // is kept. Without a closing marker there is no sidecar.
    if (auto a = text.find("<!--sprite"); a != std::string::npos) {
      auto b = text.find("-->", a);
      if (b != std::string::npos) j.sidecar = text.substr(a + 10, b - a - 10) + "\n";
    }
    jobs.push_back(std::move(j));
  }
}

// Families of pictures that share one drawing: art/sheets.json lists, per family, a name pattern,
// the items ("each": strings or objects whose fields become variables), the part that draws one
// item, the picture size and an optional sprite sidecar.
void AddSheetJobs(const fs::path& file, const bake::Template& tmpl, const bake::Vars& globals,
                  std::vector<bake::BakeJob>& jobs, std::vector<std::string>& errors) {
  Json doc = Json::parse(ReadFile(file), nullptr, false, true);
  if (!doc.is_array()) {
    errors.push_back(file.string() + " is not a JSON array");
    return;
  }
  for (auto& sheet : doc) {
    // A missing size, or one that does not have exactly two numbers, becomes 200 by 200.
    auto size = sheet.value("size", std::vector<int>{200, 200});
    if (size.size() != 2) size = {200, 200};
    // Held in a named object because items() only refers to the JSON it is called on, and a
    // temporary would be gone before the inner loop reads it.
    const Json sheetVars = sheet.value("vars", Json::object());
    for (auto& item : sheet.value("each", Json::array())) {
      // Variables are layered from general to specific: the palette, then the sheet's vars, then
      // the item's fields. A later layer replaces an equal name from an earlier one. An item that
      // is a plain string sets only the variable t.
      bake::Vars vars = globals;
      for (auto& [k, v] : sheetVars.items())
        if (v.is_string()) vars[k] = v.get<std::string>();
      if (item.is_object()) {
        for (auto& [k, v] : item.items())
          if (v.is_string()) vars[k] = v.get<std::string>();
      } else if (item.is_string()) {
        vars["t"] = item.get<std::string>();
      }
      std::vector<std::string> errs;
      bake::BakeJob j;
      // The name is expanded before id exists, so a name pattern cannot use id, while the part
      // can.
      j.name = tmpl.Expand(sheet.value("name", ""), vars, errs);
      // The id is the picture's name with characters other than letters and digits replaced:
      // UI/Icon-1 becomes UI_Icon_1.
      vars["id"] = j.name;
      for (auto& ch : vars["id"])
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      std::string part = tmpl.Expand(sheet.value("part", ""), vars, errs);
      std::string w = std::to_string(size[0]), h = std::to_string(size[1]);
      // The view box repeats the picture size, so one drawing unit equals one unit of the declared
      // width and height.
      j.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
              "\" viewBox=\"0 0 " + w + " " + h + "\">" + tmpl.ExpandPart(part, vars, errs) +
              "</svg>";
      if (sheet.contains("sidecar")) j.sidecar = sheet["sidecar"].dump() + "\n";
      for (auto& e : errs)
        errors.push_back(j.name + ": " + e);
      jobs.push_back(std::move(j));
    }
  }
}

// Every baked picture under a resource prefix side by side on a grey-checked ground, to look at
// a family of icons or tool sprites at once.
bool WriteMontage(const std::vector<bake::BakeJob>& jobs, const bake::BakeRunner& runner,
                  const std::string& request) {
  // Split at the first equals sign, so the prefix cannot contain one but the file name can.
  auto eq = request.find('=');
  if (eq == std::string::npos) return false;
  std::string prefix = request.substr(0, eq), file = request.substr(eq + 1);
  std::vector<cairo_surface_t*> pics;
  for (auto& j : jobs)
    if (j.name.rfind(prefix, 0) == 0) {
      // Cairo returns a surface object even when loading fails, so the status decides, and a
      // failed surface must be destroyed as well. Such pictures are simply left out of the
      // montage.
      cairo_surface_t* p = cairo_image_surface_create_from_png(runner.PathOf(j.name).c_str());
      if (cairo_surface_status(p) == CAIRO_STATUS_SUCCESS)
        pics.push_back(p);
      else
        cairo_surface_destroy(p);
    }
  const int cell = 220, cols = 8;
  // Rounds up to whole rows: 17 pictures give (17 + 7) / 8 = 3. With no pictures one row remains,
  // so the image never has zero height.
  int rows = std::max(1, static_cast<int>((pics.size() + cols - 1) / cols));
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, rows * cell);
  cairo_t* cr = cairo_create(out);
  for (int y = 0; y < rows * cell; y += 20)
    for (int x = 0; x < cols * cell; x += 20) {
      double g = ((x + y) / 20) % 2 ? 0.86 : 0.93;
      cairo_set_source_rgb(cr, g, g, g);
      cairo_rectangle(cr, x, y, 20, 20);
      cairo_fill(cr);
    }
  for (size_t i = 0; i < pics.size(); ++i) {
    double w = cairo_image_surface_get_width(pics[i]), h = cairo_image_surface_get_height(pics[i]);
    // Shrinks a picture to at most 210 on its longer side and never enlarges it. One of 420 by 210
    // gets k = 0.5 and is drawn as 210 by 105, with margins of 5 at the sides and 57.5 above and
    // below.
    double k = std::min(1.0, (cell - 10) / std::max(w, h));
    // Save and restore undo the translation and scale, which would otherwise add up from picture
    // to picture.
    cairo_save(cr);
    cairo_translate(cr, (i % cols) * cell + (cell - w * k) / 2,
                    (i / cols) * cell + (cell - h * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, pics[i], 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pics[i]);
  }
  cairo_destroy(cr);
  bool ok = bake::SvgRender::WritePng(out, file);
  cairo_surface_destroy(out);
  return ok;
}

// Sounds and music go into the same folder as name.wav, so a name must not occur in both groups. A
// failed write is recorded and the remaining files are still attempted.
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
  // An existing copy counts as current when its size equals the source's; the contents are not
  // compared. A missing source has no matching size, so it goes on to the copy and is reported
  // there.
  if (fs::exists(target, ec) && fs::file_size(target, ec) == fs::file_size(font, ec)) return;
  // The error code is overwritten by the copy below. A folder that could not be created still
  // shows up, because the copy into it then fails.
  fs::create_directories(target.parent_path(), ec);
  fs::copy_file(font, target, fs::copy_options::overwrite_existing, ec);
  if (ec) errors.push_back("cannot copy the font " + font.string() + ": " + ec.message());
}

}  // namespace

// Faults are collected rather than ending the run, so one run reports as many as it can. The exit
// code is 2 for wrong arguments, 1 for a recorded fault or failed picture, and 0 otherwise.
int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: blushbox_bake --art DIR --out DIR [--font FILE] [--threads N] "
                 "[--contact-sheet FILE] [--preview DIR] [--montage PREFIX=FILE]\n");
    return 2;
  }
  auto started = std::chrono::steady_clock::now();
  std::vector<std::string> errors;
  bake::Vars globals = LoadPalette(opt.art / "palette.json", errors);
  bake::Template tmpl(opt.art / "parts");
  bake::CharacterBaker chars(opt.art, tmpl, globals);
  chars.Load(errors);

  // Static pictures, sheets and characters add to one list, so a single run of the runner renders
  // them together.
  std::vector<bake::BakeJob> jobs;
  AddStaticJobs(opt.art / "static", tmpl, globals, jobs, errors);
  AddSheetJobs(opt.art / "sheets.json", tmpl, globals, jobs, errors);
  chars.AddJobs(jobs, errors);

  bake::BakeCache cache((opt.out / ".bake-cache").string());
  // The cache is loaded before the run that consults it and saved straight after, so the next
  // start knows what was rendered.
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
  // Has to come after the run, since the montage reads the baked PNG files back from the output
  // folder.
  if (!opt.montage.empty() && !WriteMontage(jobs, runner, opt.montage))
    errors.push_back("cannot write the montage " + opt.montage);
  if (!opt.preview.empty()) {
    std::string err;
    if (!chars.WritePreviews(opt.preview.string(), err)) errors.push_back("previews: " + err);
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("bake: %d pictures rendered, %d up to date, %d failed, %zu characters, %.2f s\n",
              stats.baked, stats.skipped, stats.failed, chars.names().size(), secs);
  for (auto& e : errors)
    std::fprintf(stderr, "bake: %s\n", e.c_str());
  // Failed renders are counted in the statistics and not in errors, so both are checked.
  return errors.empty() && stats.failed == 0 ? 0 : 1;
}
