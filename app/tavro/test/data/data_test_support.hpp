#pragma once

#include <tavro_platform/testing/temp_folder.hpp>

#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// A fresh folder per test, removed afterwards.
namespace tavro::data::testing {

namespace fs = std::filesystem;

using platform::testing::TempFolder;

// Runs a task that waits on worker threads to its end.
template <typename T>
T await(platform::Task<T> task) {
  return platform::testing::waitUntilDone(task);
}

}  // namespace tavro::data::testing
