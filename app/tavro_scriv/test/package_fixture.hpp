#pragma once

#include "tavro_platform/testing/loop.hpp"
#include "tavro_scriv/package.hpp"
#include "tavro_scriv/storage.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavro::scriv::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// A package folder on disk that a test fills file by file; removed afterwards.
class PackageFolder {
 public:
  PackageFolder() {
    static std::atomic<int> counter = 0;
    root_ = fs::temp_directory_path() /
            ("tavro-scriv-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)) / "Novel.scriv";
    // A process that died before its destructor ran may have left a folder
    // under this name, and process ids come round again.
    fs::remove_all(root_.parent_path());
    fs::create_directories(root_);
  }
  ~PackageFolder() { fs::remove_all(root_.parent_path()); }
  PackageFolder(const PackageFolder&) = delete;
  PackageFolder& operator=(const PackageFolder&) = delete;

  const fs::path& root() const { return root_; }

  PackageFolder& write(const std::string& path, std::string_view bytes) {
    const fs::path full = root_ / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return *this;
  }
  // A symbolic link at path; its target may lie outside the package.
  PackageFolder& link(const std::string& path, const fs::path& target) {
    const fs::path full = root_ / path;
    fs::create_directories(full.parent_path());
    fs::create_symlink(target, full);
    return *this;
  }
  // A file beside the package folder (removed with it), for links to leave by.
  fs::path writeOutside(const std::string& name, std::string_view bytes) const {
    const fs::path full = root_.parent_path() / name;
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
  }
  PackageFolder& remove(const std::string& path) {
    fs::remove_all(root_ / path);
    return *this;
  }
  // Moves a file's modification time by the given number of seconds.
  PackageFolder& age(const std::string& path, int seconds) {
    const fs::path full = root_ / path;
    fs::last_write_time(full, fs::last_write_time(full) + std::chrono::seconds(seconds));
    return *this;
  }

  std::shared_ptr<LocalScrivStorage> storage() const { return std::make_shared<LocalScrivStorage>(root_); }

  ScrivOpenResult open(const std::string& name = "Novel.scriv", PreflightOptions options = {}) const {
    return platform::testing::runUntilDone(ScrivPackage::open(storage(), name, std::move(options)));
  }

 private:
  fs::path root_;
};

// A binder file in the Scrivener 3 format around the given binder items.
inline std::string binderXml(std::string_view items, std::string_view rootAttributes = "Version=\"2.0\"",
                             std::string_view extra = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<ScrivenerProject " +
         std::string(rootAttributes) + ">\n<Binder>\n" + std::string(items) + "</Binder>\n" + std::string(extra) +
         "</ScrivenerProject>\n";
}

inline std::string item(std::string_view type, std::string_view uuid, std::string_view title,
                        std::string_view inner = "") {
  return "<BinderItem UUID=\"" + std::string(uuid) + "\" Type=\"" + std::string(type) + "\"><Title>" +
         std::string(title) + "</Title>" + std::string(inner) + "</BinderItem>\n";
}

// The three root folders, the draft holding one text A with its content.
inline std::string standardItems(std::string_view extraDraftChildren = "", std::string_view extraTopLevel = "") {
  return item("DraftFolder", "D", "Draft",
              "<Children>" + item("Text", "A", "Chapter") + std::string(extraDraftChildren) + "</Children>") +
         item("ResearchFolder", "R", "Research") + item("TrashFolder", "T", "Trash") + std::string(extraTopLevel);
}

inline void writeCleanPackage(PackageFolder& folder) {
  folder.write("Novel.scrivx", binderXml(standardItems()));
  folder.write("Files/Data/A/content.rtf", "{\\rtf1 Hello}");
}

inline std::vector<PreflightCode> codesOf(const PreflightReport& report) {
  std::vector<PreflightCode> codes;
  for (const PreflightIssue& issue : report.issues) codes.push_back(issue.code);
  return codes;
}

inline const PreflightIssue* issueOf(const PreflightReport& report, PreflightCode code) {
  for (const PreflightIssue& issue : report.issues) {
    if (issue.code == code) return &issue;
  }
  return nullptr;
}

}  // namespace tavro::scriv::test
