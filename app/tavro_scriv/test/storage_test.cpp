#include "tavro_scriv/storage.hpp"

#include "package_fixture.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using platform::testing::runUntilDone;
using Paths = std::vector<std::string>;

TEST(LocalStorage, ListsFilesSortedAndSkipsFolders) {
  test::PackageFolder folder;
  folder.write("b.txt", "b").write("Files/Data/X/content.rtf", "x").write("A.scrivx", "a");
  std::filesystem::create_directories(folder.root() / "Empty/Folder");
  const auto storage = folder.storage();
  EXPECT_EQ(runUntilDone(storage->list()), (Paths{"A.scrivx", "Files/Data/X/content.rtf", "b.txt"}));
}

TEST(LocalStorage, MissingOrEmptyPackageListsNothing) {
  test::PackageFolder folder;
  EXPECT_TRUE(runUntilDone(folder.storage()->list()).empty());
  LocalScrivStorage missing(folder.root() / "nowhere");
  EXPECT_TRUE(runUntilDone(missing.list()).empty());
}

TEST(LocalStorage, StatAndReadExactPathsOnly) {
  test::PackageFolder folder;
  folder.write("Files/a.rtf", "12345");
  const auto storage = folder.storage();
  const auto stat = runUntilDone(storage->stat("Files/a.rtf"));
  ASSERT_TRUE(stat.has_value());
  EXPECT_EQ(stat->size, 5);
  EXPECT_FALSE(runUntilDone(storage->stat("Files")).has_value());
  EXPECT_FALSE(runUntilDone(storage->read("Files/b.rtf")).has_value());
  EXPECT_EQ(runUntilDone(storage->read("Files/a.rtf")), (Bytes{'1', '2', '3', '4', '5'}));
}

TEST(LocalStorage, PathsNeverLeaveThePackage) {
  test::PackageFolder folder;
  std::ofstream(folder.root().parent_path() / "secret.txt") << "private";
  folder.write("Files/a.rtf", "a");
  std::filesystem::create_directory_symlink(folder.root().parent_path(), folder.root() / "Out");
  std::filesystem::create_symlink(folder.root().parent_path() / "secret.txt", folder.root() / "Files/link.rtf");
  std::filesystem::create_symlink(folder.root() / "Files/a.rtf", folder.root() / "Files/inside.rtf");
  LocalScrivStorage storage(folder.root());
  EXPECT_EQ(runUntilDone(storage.list()), (Paths{"Files/a.rtf", "Files/inside.rtf"}));
  EXPECT_EQ(storage.skippedLinks(), (Paths{"Files/link.rtf", "Out"}));
  for (const char* path : {"../secret.txt", "Out/secret.txt", "Files/link.rtf", "Files/./a.rtf", "/etc/passwd"}) {
    EXPECT_FALSE(runUntilDone(storage.read(path)).has_value()) << path;
    EXPECT_FALSE(runUntilDone(storage.stat(path)).has_value()) << path;
  }
}

TEST(PackageIndexLookups, ResolveIgnoresCaseFirstSpellingWins) {
  const PackageIndex index(Paths{"Files/Data/ABC/content.rtf", "files/data/abc/notes.rtf", "Files/Docs/1.rtf",
                                 "Files/Docs2/x.rtf", "Files/Data/loose.txt", "Files/Data//empty.rtf",
                                 "Files/Data/Ünï/content.rtf"});
  EXPECT_EQ(index.resolve("files/data/abc/CONTENT.rtf"), "Files/Data/ABC/content.rtf");
  EXPECT_EQ(index.resolve("FILES/DATA/ÜNÏ/content.rtf"), "Files/Data/Ünï/content.rtf");
  EXPECT_FALSE(index.contains("Files/Data/ABC"));
  EXPECT_EQ(index.filesUnder("Files/Docs"), (Paths{"Files/Docs/1.rtf"}));
  EXPECT_EQ(index.directChildDirs("Files/Data"), (Paths{"Files/Data/ABC", "Files/Data/Ünï"}));
  EXPECT_EQ(index.directChildDirs(""), (Paths{"Files"}));
}

TEST(PackageIndexLookups, SortsByUtf16CodeUnits) {
  Paths paths{"\xef\xbd\x81", "\xf0\x9f\x98\x80", "a"};  // U+FF41 sorts after U+1F600 in UTF-16
  sortByCodeUnits(paths);
  EXPECT_EQ(paths, (Paths{"a", "\xf0\x9f\x98\x80", "\xef\xbd\x81"}));
}

}  // namespace
}  // namespace tavro::scriv
