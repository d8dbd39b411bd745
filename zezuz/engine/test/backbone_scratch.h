#pragma once

#include "zezuz3/model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavro::zezuz::testing {

// A path for a generated file in a folder of this test process's own, so
// tests running side by side never write one file at once.
inline std::string backbone_scratch(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::path(TAVRO_TEST_SCRATCH) / ("backbone-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Loads a written backbone on one thread, keeping what the loader prints
// for the failure message.
inline ::testing::AssertionResult load_backbone(Zezuz3Model& model, const std::string& path) {
  const int32_t threads = 1;
  ::testing::internal::CaptureStderr();
  const bool loaded = zezuz3_model_load(model, path, false, &threads);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  if (loaded) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << printed;
}

}  // namespace tavro::zezuz::testing
