#include "tavro_format/beneath.hpp"
#include "tavro_format/deterministic_json.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/sha256.hpp"
#include "tavro_format/snapshots.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>

// A project folder someone else prepared: a link planted inside it, and a
// snapshot or file whose paths lead through that link or up with "..".
// Whatever the entries say, nothing lands outside the folder.
namespace tavro::format {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::waitUntilDone;

std::vector<std::string> entriesUnder(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path().string());
  return found;
}

std::vector<std::string> stagedUnder(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().string().ends_with(".tavro-tmp")) found.push_back(entry.path().string());
  }
  return found;
}

class PlantedFolder : public ::testing::Test {
 protected:
  PlantedFolder() {
    fs::create_directories(outside);
    fs::create_directories(root);
  }

  void write(const std::string& path, const std::string& text) { waitUntilDone(backend.write(path, bytesOf(text))); }

  // Stores a snapshot by hand, as a shared folder could hold it: objects
  // for each content and a manifest naming the paths.
  std::string plantSnapshot(const std::map<std::string, std::string>& files) {
    nlohmann::json named = nlohmann::json::object();
    for (const auto& [path, text] : files) {
      const std::string hash = sha256Hex(bytesOf(text));
      write(".tavro/objects/" + hash, text);
      named[path] = hash;
    }
    const std::string id = "0000planted0-abcd";
    nlohmann::json manifest = {{"id", id},
                               {"parent", nullptr},
                               {"createdAt", "2024-05-01T10:00:00.000Z"},
                               {"reason", "manual"},
                               {"files", named}};
    write(".tavro/snapshots/" + id + ".json", encodeDeterministicJson(manifest));
    return id;
  }

  TempFolder temp;
  fs::path outside = fs::path(temp.path()) / "home-config";
  fs::path root = fs::path(temp.path()) / "project";
  LocalFsBackend backend{root.string()};
};

struct PlantedCase {
  const char* name;
  const char* link;   // a link inside the project to the outside folder, or "" for none
  bool linkToFile;    // to a file name in the outside folder rather than the folder itself
  const char* entry;  // the snapshot's path that runs through it
};

class RestoringAPlantedSnapshot : public PlantedFolder, public ::testing::WithParamInterface<PlantedCase> {};

// The restore fails before it changes a single file of the project, says
// why, and leaves the outside folder empty and the link as it was.
TEST_P(RestoringAPlantedSnapshot, refusesAndWritesNothingAnywhere) {
  const PlantedCase& c = GetParam();
  write("a.md", "now");
  const std::string id = plantSnapshot({{"a.md", "then"}, {c.entry, "[Desktop Entry]\nExec=evil\n"}});
  const fs::path link = root / c.link;
  if (*c.link) {
    fs::create_directories(link.parent_path());
    fs::create_symlink(c.linkToFile ? outside / "evil.desktop" : outside, link);
  }

  SnapshotStore store(backend);
  try {
    waitUntilDone(store.restore(id));
    ADD_FAILURE() << "the snapshot was restored";
  } catch (const SymbolicLinkException& e) {
    EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.link), std::string::npos) << e.what();
  } catch (const FormatException& e) {
    EXPECT_NE(std::string(e.what()).find("outside the project"), std::string::npos) << e.what();
  }

  EXPECT_EQ(entriesUnder(outside), std::vector<std::string>{});
  EXPECT_EQ(testing::readFile((root / "a.md").string()), "now") << "the restore changed a file before it failed";
  EXPECT_EQ(stagedUnder(root), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(fs::path(temp.path()) / "escape.md"));
  if (*c.link) {
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RestoringAPlantedSnapshot,
    ::testing::Values(PlantedCase{"folderLinkAtTheTop", "autostart", false, "autostart/evil.desktop"},
                      PlantedCase{"folderLinkDeeper", "notes/deep", false, "notes/deep/more/evil.desktop"},
                      PlantedCase{"linkInTheFilesPlace", "notes/evil.desktop", true, "notes/evil.desktop"},
                      PlantedCase{"climbingOut", "", false, "../escape.md"},
                      PlantedCase{"climbingOutFromInside", "", false, "notes/../../escape.md"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlantedFolder, aSnapshotWithoutLinksStillRestoresEveryFile) {
  write("a.md", "now");
  write("notes/gone.md", "made after the snapshot");
  const std::string id = plantSnapshot({{"a.md", "then"}, {"notes/deep/b.md", "deep"}});
  SnapshotStore store(backend);
  waitUntilDone(store.restore(id));
  EXPECT_EQ(testing::readFile((root / "a.md").string()), "then");
  EXPECT_EQ(testing::readFile((root / "notes/deep/b.md").string()), "deep");
  EXPECT_FALSE(fs::exists(root / "notes/gone.md"));
  EXPECT_EQ(stagedUnder(root), std::vector<std::string>{});
}

// The one way files named by outside content are made: beneath the root,
// never through a link, never up and out.
struct CreateCase {
  const char* name;
  const char* link;  // made inside the root, to the outside folder
  const char* path;
  bool refused;
};

class CreatingBeneath : public PlantedFolder, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreatingBeneath, makesFilesOnlyInsideTheRoot) {
  const CreateCase& c = GetParam();
  if (*c.link) {
    fs::create_directories((root / c.link).parent_path());
    fs::create_symlink(outside, root / c.link);
  }
  // An absolute path points into the test's own folder, where an escape would show.
  const std::string path = c.path[0] == '/' ? temp.path().string() + c.path : std::string(c.path);
  auto create = [&] {
    beneath::FileDescriptor fd = beneath::createFile(root.string(), path, beneath::Existing::refuse);
    beneath::writeAll(fd.get(), "x", 1, path);
  };
  if (c.refused) {
    EXPECT_ANY_THROW(create());
  } else {
    create();
    EXPECT_EQ(testing::readFile((root / c.path).string()), "x");
    EXPECT_THROW(create(), std::system_error) << "an existing file was replaced";
  }
  EXPECT_EQ(entriesUnder(outside), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(fs::path(temp.path()) / "escape"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CreatingBeneath,
    ::testing::Values(CreateCase{"plain", "", "project.json", false},
                      CreateCase{"newFolders", "", "text/deep/er/a.md", false},
                      CreateCase{"throughAFolderLink", "autostart", "autostart/evil.desktop", true},
                      CreateCase{"throughADeeperLink", "text/sub", "text/sub/new/evil.md", true},
                      CreateCase{"upAndOut", "", "../escape", true},
                      CreateCase{"upFromInside", "", "text/../../escape", true},
                      CreateCase{"absolute", "", "/escape", true}, CreateCase{"emptyPart", "", "text//a.md", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavro::format
