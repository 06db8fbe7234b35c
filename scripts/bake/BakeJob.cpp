/*
 * Bakes a list of jobs on several threads and fills in each job's rectangle. Run hands out list
 * indexes through an atomic counter, and RunOne hashes the inputs, asks the cache, and renders,
 * crops and writes only when needed. A skipped job gets its rectangle from the cache, so callers
 * can place it like a freshly baked one.
 */
#include "BakeJob.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace bake {
namespace {
std::mutex gStatsMutex;
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      if (ss.str() == text) return true;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

void BakeRunner::RunOne(BakeJob& job, BakeStats& stats) {
  uint64_t hash = BakeCache::Hash(job.svg, BakeCache::Hash(job.crop ? "crop" : "whole"));
  hash = BakeCache::Hash(std::to_string(job.scale), hash);
  std::string path = PathOf(job.name);
  // Written before the cache check because the hash does not cover the sidecar, so a changed pivot
  // needs no new picture.
  if (job.sidecar) WriteIfChanged(PathOf(job.name, ".sprite.json"), *job.sidecar);
  if (cache_.UpToDate(job.name, hash, path, job.rect)) {
    std::lock_guard lock(gStatsMutex);
    ++stats.skipped;
    return;
  }
  std::string error;
  cairo_surface_t* surface = SvgRender::Render(job.svg, job.scale, error);
  bool ok = surface != nullptr;
  if (ok) {
    job.rect = {0, 0, cairo_image_surface_get_width(surface),
                cairo_image_surface_get_height(surface)};
    if (job.crop) {
      Rect r = SvgRender::OpaqueBounds(surface);
      // A layer with nothing drawn still gets a tiny transparent picture so that its sprite
      // exists; the content check reports it.
      if (r.empty()) r = {job.rect.w / 2, job.rect.h / 2, 2, 2};
      cairo_surface_t* cropped = SvgRender::Crop(surface, r);
      cairo_surface_destroy(surface);
      surface = cropped;
      job.rect = r;
    }
    ok = SvgRender::WritePng(surface, path);
    if (!ok) error = "cannot write " + path;
    cairo_surface_destroy(surface);
  }
  std::lock_guard lock(gStatsMutex);
  if (!ok) {
    std::fprintf(stderr, "bake: %s: %s\n", job.name.c_str(), error.c_str());
    job.failed = true;
    ++stats.failed;
    return;
  }
  // Only successful jobs reach the cache, so a failed one is not recorded as current under its new
  // hash.
  cache_.Store(job.name, hash, job.rect);
  ++stats.baked;
}

BakeStats BakeRunner::Run(std::vector<BakeJob>& jobs, int threads) {
  BakeStats stats;
  std::atomic<size_t> next{0};
  auto work = [&] {
    // fetch_add gives each index to one thread, so jobs need no lock, but the vector must not be
    // resized meanwhile.
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
      RunOne(jobs[i], stats);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t)
    pool.emplace_back(work);
  // The calling thread works too: with threads at 4, three more are started.
  work();
  for (auto& t : pool)
    t.join();
  return stats;
}

}  // namespace bake
