#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh, uniquely named folder under the system's temporary folder for one
// test, removed with everything in it at the end (even folders a test made
// unwritable).
namespace tavro::platform::testing {

class TempFolder {
 public:
  TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
  // Under another folder than the system's temporary one.
  explicit TempFolder(const std::filesystem::path& under) {
    std::string pattern = (under / "tavro-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Could not make a temporary folder.");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
      }
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a file or folder inside, as text.
  std::string file(const std::string& relative) const { return (path_ / relative).string(); }
  std::string operator/(const std::string& relative) const { return file(relative); }

 private:
  std::filesystem::path path_;
};

}  // namespace tavro::platform::testing
