#pragma once

#include "tavro_rtf/utf.hpp"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// LibreOffice as the reference reader: its text conversion of a file is
// what the RTF reader's text is checked against.
namespace tavro::rtf::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline bool isWhiteSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x00A0 || c == 0x2028 || c == 0x2029 || c == 0xFEFF;
}

inline std::u16string withoutWhiteSpace(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (!isWhiteSpace(c)) out += c;
  }
  return out;
}

inline bool officeInstalled() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// A fresh folder for one suite's files, named after the process.
inline fs::path officeFolder(const std::string& suite) {
  const fs::path folder = fs::temp_directory_path() / ("tavro-rtf-" + suite + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Converts each file into folder as the given filter; true when LibreOffice
// succeeded. A profile of its own, so runs never meet a user's LibreOffice
// or each other.
inline bool officeConvert(const fs::path& folder, const std::string& filter, const std::vector<fs::path>& files) {
  std::string command = "soffice -env:UserInstallation=file://" + (folder / "profile").string() +
                        " --headless --convert-to '" + filter + "' --outdir '" + folder.string() + "'";
  for (const fs::path& file : files) command += " '" + file.string() + "'";
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// LibreOffice's plain text of the file converted into folder, as UTF-8.
inline constexpr const char* kOfficeText = "txt:Text (encoded):UTF8";

}  // namespace tavro::rtf::test
