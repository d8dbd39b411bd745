#include "tavro_format/beneath.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/project_folder.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

// A pipe, a socket or a device where a project expects a file. One thread
// does the file work of every project and of the preferences, so opening
// one such file and waiting on it would stall them all. Should a refusal
// ever wait instead, waitUntilDone gives up after its limit and the test
// fails rather than hangs.
namespace tavro::format {
namespace {

using testing::TempFolder;
using testing::waitUntilDone;

enum class Kind { fifo, socket };

void makeSpecial(const std::string& path, Kind kind) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (kind == Kind::fifo) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    return;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ::close(fd);  // the socket file stays
}

struct OddFileCase {
  const char* name;
  const char* path;
  Kind kind;
  std::function<void(ProjectFolder&, const std::string&)> run;
};

class OddFileInAProject : public ::testing::TestWithParam<OddFileCase> {
 protected:
  void SetUp() override {
    auto created = waitUntilDone(ProjectFolder::create(backend, "Moon", ProjectType::novel));
    folder = std::move(created.folder);
  }

  TempFolder temp;
  std::shared_ptr<LocalFsBackend> backend = std::make_shared<LocalFsBackend>(temp.path());
  std::unique_ptr<ProjectFolder> folder;
};

TEST_P(OddFileInAProject, isRefusedByNameAndTheFileThreadGoesOn) {
  const OddFileCase& c = GetParam();
  std::filesystem::remove(temp.file(c.path));
  makeSpecial(temp.file(c.path), c.kind);
  try {
    c.run(*folder, c.path);
    ADD_FAILURE() << "the special file was read";
  } catch (const NotAFileException& e) {
    EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("not an ordinary file"), std::string::npos) << e.what();
  }
  // The next request on the shared file thread is served.
  EXPECT_EQ(waitUntilDone(folder->readMeta()).title, "Moon");
}

INSTANTIATE_TEST_SUITE_P(
    Places, OddFileInAProject,
    ::testing::Values(OddFileCase{"pipeAsADocument", "text/pipe.md", Kind::fifo,
                                  [](ProjectFolder& f, const std::string& path) { waitUntilDone(f.readText(path)); }},
                      OddFileCase{"socketAsADocument", "text/socket.md", Kind::socket,
                                  [](ProjectFolder& f, const std::string& path) { waitUntilDone(f.readText(path)); }},
                      OddFileCase{"pipeAsTheBinder", "structure.json", Kind::fifo,
                                  [](ProjectFolder& f, const std::string&) { waitUntilDone(f.readStructure()); }},
                      OddFileCase{"pipeInARun", "text/pipe.md", Kind::fifo,
                                  [](ProjectFolder& f, const std::string& path) {
                                    waitUntilDone(f.backend().readRun({"structure.json", path}, FileRun())).bytes(1);
                                  }},
                      OddFileCase{
                          "pipeHashed", "notes/pipe.md", Kind::fifo,
                          [](ProjectFolder& f, const std::string& path) { waitUntilDone(f.backend().digest(path)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What opening a project does with its tracked files: hash them against
// the written record, snapshot what changed, take the new record. A pipe or
// socket among them is no file of the project and holds none of it up.
TEST(SpecialFilesAmongTrackedOnes, doNotHoldUpOpeningAProject) {
  TempFolder temp;
  auto created =
      waitUntilDone(ProjectFolder::create(std::make_shared<LocalFsBackend>(temp.path()), "Moon", ProjectType::novel));
  ProjectFolder& folder = *created.folder;
  waitUntilDone(folder.acknowledgeExternalChanges());
  makeSpecial(temp.file("notes/pipe.md"), Kind::fifo);
  makeSpecial(temp.file("text/socket.md"), Kind::socket);

  EXPECT_EQ(waitUntilDone(folder.externalChanges()), std::vector<std::string>{});
  SnapshotManifest snapshot = waitUntilDone(folder.snapshots().create(SnapshotReason::externalChange));
  EXPECT_FALSE(snapshot.files.contains("notes/pipe.md"));
  EXPECT_FALSE(snapshot.files.contains("text/socket.md"));
  EXPECT_TRUE(snapshot.files.contains("structure.json"));
  waitUntilDone(folder.acknowledgeExternalChanges());
  EXPECT_EQ(waitUntilDone(folder.readMeta()).title, "Moon");
}

// A pipe or socket where a file is to be made is refused at once, whether
// the file would replace what is there or refuse it.
TEST(SpecialFileWhereOneIsMade, isRefusedWithoutWaiting) {
  for (const Kind kind : {Kind::fifo, Kind::socket}) {
    for (const beneath::Existing existing : {beneath::Existing::replace, beneath::Existing::refuse}) {
      SCOPED_TRACE(std::string(kind == Kind::fifo ? "fifo" : "socket") +
                   (existing == beneath::Existing::replace ? ", replacing" : ", refusing"));
      TempFolder temp;
      makeSpecial(temp.file("notes/odd.md"), kind);
      EXPECT_THROW(beneath::createFile(temp.path().string(), "notes/odd.md", existing), NotAFileException);
    }
  }
}

}  // namespace
}  // namespace tavro::format
