/*
 * Gives the service tests an environment made from a map and helpers that write and read whole
 * files byte for byte.
 */
#pragma once

#include <tavro_platform/testing/temp_folder.hpp>

#include <tavro/services/app_folders.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace tavro::services::testing {

namespace fs = std::filesystem;

using platform::testing::TempFolder;

// An environment of exactly these variables.
inline Environment fakeEnvironment(std::map<std::string, std::string> variables) {
  // The closure owns the map. A name mapped to an empty string counts as set; only an absent name
  // gives nullopt.
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

inline void writeFile(const std::string& path, const std::string& text) {
  // An ofstream does not create missing folders, so they come first.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a task that waits on worker threads or processes to its end.
using platform::testing::await;

}  // namespace tavro::services::testing
