// Figures a benchmark reports beside its time: a ratio against a baseline measured in the same
// run, and a limit that the figure is checked against.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bbbench {

// Sets the "limit" counter and reports the benchmark as an error when counter figure is above it:
// a figure nothing compares is only a number in a table.
inline void CheckLimit(benchmark::State& state, const char* figure, double limit) {
  state.counters["limit"] = limit;
  const double value = state.counters[figure].value;
  if (value <= limit) return;
  static thread_local std::string message;
  char text[160];
  std::snprintf(text, sizeof text, "%s %.3g is over its limit %.3g", figure, value, limit);
  message = text;
  state.SkipWithError(message.c_str());
}

// Runs the baseline and the measured work in turn, each once per iteration (the two take turns
// going first), and reports their mean times in microseconds ("base_us", "measured_us") and
// "ratio", the median of the iterations' measured / baseline: a pair that another process
// interrupted does not move it.
template <class Baseline, class Measured>
void PairedRatio(benchmark::State& state, Baseline&& baseline, Measured&& measured) {
  using Clock = std::chrono::steady_clock;
  auto timed = [](auto& work) {
    auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  };
  double base = 0, meas = 0;
  std::vector<double> ratios;
  bool measuredFirst = false;
  for (auto _ : state) {
    double b, m;
    if (measuredFirst) {
      m = timed(measured);
      b = timed(baseline);
    } else {
      b = timed(baseline);
      m = timed(measured);
    }
    measuredFirst = !measuredFirst;
    base += b;
    meas += m;
    ratios.push_back(m / std::max(b, 1e-3));
  }
  if (ratios.empty()) return;
  const double n = double(ratios.size());
  state.counters["base_us"] = base / n;
  state.counters["measured_us"] = meas / n;
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
}

}  // namespace bbbench
