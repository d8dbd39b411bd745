#pragma once

#include <unistd.h>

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

}  // namespace tavro::zezuz::testing
