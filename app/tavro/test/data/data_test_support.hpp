#pragma once

#include "tavro/data/db_time.hpp"

#include <tavro_format/document_text.hpp>
#include <tavro_format/sha256.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// What a file holds; nothing if it does not exist.
inline std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under root with its sha256, for comparing before and after.
inline std::map<std::string, std::string> hashesOf(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      const std::string bytes = contentOf(entry.path());
      files[fs::relative(entry.path(), root).string()] = format::sha256Hex(format::Bytes(bytes.begin(), bytes.end()));
    }
  }
  return files;
}

// The file's bytes, none when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A document of one paragraph of these words.
inline format::DocumentText saidAs(const std::string& words) {
  return format::DocumentText({format::Paragraph("a00001", {format::Run{platform::toUtf16(words)}})});
}

// Runs of text: plain, italic, bold.
inline format::Run plain(std::u16string text) { return format::Run{std::move(text)}; }
inline format::Run italic(std::u16string text) { return format::Run{std::move(text), true, false}; }
inline format::Run bold(std::u16string text) { return format::Run{std::move(text), false, true}; }

}  // namespace tavro::data::testing
