#pragma once

#include "tavro_platform/async/task.hpp"

#include <chrono>

// Long work that must run on the main loop, done in slices: a slice ends once
// it has run for its budget, and the next begins on a later turn of the loop,
// after the input, timers and frame that came meanwhile, so the window never
// waits long on the work.
namespace tavro::platform {

class LoopSlices {
 public:
  static constexpr std::chrono::milliseconds kBudget{15};

  LoopSlices() : started_(std::chrono::steady_clock::now()) {}

  // True once this slice has run for its budget.
  bool spent() const { return std::chrono::steady_clock::now() - started_ >= kBudget; }
  // Waits for a later turn of the loop and begins the next slice there.
  Task<void> next();

 private:
  std::chrono::steady_clock::time_point started_;
};

}  // namespace tavro::platform
