#include "tavro_scriv_import/fresh_folder_backend.hpp"

#include "package_fixture.hpp"

#include <tavro_format/errors.hpp>

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using platform::testing::waitUntilDone;
namespace fs = std::filesystem;

TEST(FreshFolderBackend, WritesStraightToTheTargetCreatingFolders) {
  test::PackageFolder folder;  // an empty folder removed afterwards
  FreshFolderBackend backend(folder.root().string());
  waitUntilDone(backend.write("text/abc.md", format::bytesOf("first")));
  waitUntilDone(backend.write("text/abc.md", format::bytesOf("second")));
  EXPECT_EQ(test::readFile(folder.root() / "text/abc.md"), "second");
  // No temporary file was left beside it, and reading goes through the local backend.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.root() / "text"), fs::directory_iterator()), 1);
  EXPECT_EQ(waitUntilDone(backend.read("text/abc.md")), format::bytesOf("second"));
  EXPECT_EQ(waitUntilDone(backend.list()), std::vector<std::string>{"text/abc.md"});
}

TEST(FreshFolderBackend, RefusesPathsLeavingTheFolder) {
  test::PackageFolder folder;
  FreshFolderBackend backend(folder.root().string());
  EXPECT_THROW(waitUntilDone(backend.write("../escape.md", format::bytesOf("x"))), std::invalid_argument);
  EXPECT_FALSE(fs::exists(folder.root().parent_path() / "escape.md"));
}

// A link already in the new folder (planted, or raced in) leads nowhere: the
// write fails naming it, and the folder it points at gains nothing.
TEST(FreshFolderBackend, WritesThroughNoLink) {
  test::PackageFolder folder;
  test::PackageFolder outside;
  fs::create_directories(folder.root() / "text");
  fs::create_directory_symlink(outside.root(), folder.root() / "autostart");
  fs::create_symlink(outside.root() / "abc.md", folder.root() / "text/abc.md");
  FreshFolderBackend backend(folder.root().string());
  for (const char* path : {"autostart/evil.desktop", "autostart/deeper/evil.desktop", "text/abc.md"}) {
    EXPECT_THROW(waitUntilDone(backend.write(path, format::bytesOf("x"))), format::SymbolicLinkException) << path;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(outside.root()), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace tavro::scriv
