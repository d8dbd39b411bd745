#pragma once

#include "tavro/data/db_time.hpp"

#include <tavro_format/document_text.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder per test, removed afterwards.
namespace tavro::data::testing {

namespace fs = std::filesystem;

using platform::testing::TempFolder;

// Runs a task that waits on worker threads to its end.
using platform::testing::await;

// A time the given number of seconds after the epoch.
inline DbTime at(std::int64_t seconds) { return DbTime(std::chrono::seconds(seconds)); }

// The names in a folder, sorted; none if it does not exist.
inline std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs of text: plain, italic, bold.
inline format::Run plain(std::u16string text) { return format::Run{std::move(text)}; }
inline format::Run italic(std::u16string text) { return format::Run{std::move(text), true, false}; }
inline format::Run bold(std::u16string text) { return format::Run{std::move(text), false, true}; }

}  // namespace tavro::data::testing
