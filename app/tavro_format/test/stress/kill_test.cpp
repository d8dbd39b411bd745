#include "../test_support.hpp"
#include "stress_documents.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/project_folder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace tavro::format {
namespace {

using namespace testing;

// What sha256sum says of the files, by path relative to root.
std::map<std::string, std::string> sha256sumOf(const std::string& root, const std::vector<std::string>& paths) {
  std::string command = "cd '" + root + "' && sha256sum";
  for (const std::string& path : paths) command += " '" + path + "'";
  std::map<std::string, std::string> sums;
  FILE* pipe = ::popen(command.c_str(), "r");
  char hash[65], name[4096];
  while (std::fscanf(pipe, "%64s %4095s", hash, name) == 2) sums[name] = hash;
  ::pclose(pipe);
  return sums;
}

// Starts the rewriter, lets it finish `writes` writes, waits `delay` and
// kills it at whatever point of a write it has reached. `finished` is the
// number of writes it reported done before it died.
void runAndKill(const std::string& root, int writes, std::chrono::microseconds delay, int& finished) {
  int progress[2];
  ASSERT_EQ(::pipe(progress), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(progress[1], STDOUT_FILENO);
    ::close(progress[0]);
    ::execl(TAVRO_FORMAT_REWRITER, TAVRO_FORMAT_REWRITER, root.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(progress[1]);
  char byte;
  finished = 0;
  while (finished < writes && ::read(progress[0], &byte, 1) == 1) ++finished;
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The reports of writes finished during the delay.
  while (::read(progress[0], &byte, 1) == 1) ++finished;
  ::close(progress[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the rewriter stopped by itself";
}

TEST(CrashSafety, EveryKillLeavesOldOrNewTextsAndAnAgreeingRecord) {
  // A killed process loses nothing the kernel already has, so the writes'
  // syncs show nothing here: the project lives in memory where the system
  // has a memory file system, since on a disk the syncs took a fifth of
  // the time.
  if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
  TempFolder temp;
  // sha256sum reads every round's files at the end, from copies, in one run.
  TempFolder copies;
  struct Recorded {
    int round;
    std::string path;
    std::string copy;
    std::string hash;
  };
  std::vector<Recorded> recorded;
  long version[stress::documentCount];
  {
    ProjectFolder folder(std::make_shared<LocalFsBackend>(temp.path()));
    for (int k = 0; k < stress::documentCount; ++k) {
      waitUntilDone(folder.writeText(stress::documentPath(k), stress::documentFor(k, 0)));
      version[k] = 0;
    }
  }
  // How many of `count` writes reach document k: the rewriter writes the
  // documents in turn from the first.
  const auto writesOf = [](int k, int count) {
    return count / stress::documentCount + (k < count % stress::documentCount ? 1 : 0);
  };
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    int writes = std::uniform_int_distribution<int>(0, 6)(random);
    std::chrono::microseconds delay{std::uniform_int_distribution<int>(0, 5000)(random)};
    int finished = 0;
    runAndKill(temp.path(), writes, delay, finished);

    // Opening the folder again, as the application does.
    ProjectFolder folder(std::make_shared<LocalFsBackend>(temp.path()));
    EXPECT_TRUE(waitUntilDone(folder.externalChanges()).empty()) << "round " << round;
    for (int k = 0; k < stress::documentCount; ++k) {
      auto found = stress::versionOf(k, waitUntilDone(folder.readText(stress::documentPath(k))));
      ASSERT_TRUE(found) << "document " << k << " holds a text never written, round " << round;
      ASSERT_GE(*found, version[k] + writesOf(k, finished))
          << "document " << k << " went back past a finished write, round " << round;
      // One more write may have been under way when it was killed.
      ASSERT_LE(*found, version[k] + writesOf(k, finished + 1)) << "round " << round;
      version[k] = *found;
    }
    auto record = nlohmann::json::parse(readFile(temp.file(ProjectFolder::writtenRecordPath)));
    std::size_t listed = 0;
    for (const auto& [path, hash] : record.items()) {
      EXPECT_FALSE(path.ends_with(".tavro-tmp")) << path;
      const std::string copy = "round" + std::to_string(round) + "/" + path;
      std::filesystem::create_directories(std::filesystem::path(copies.file(copy)).parent_path());
      std::filesystem::copy_file(temp.file(path), copies.file(copy));
      recorded.push_back({round, path, copy, hash.get<std::string>()});
      ++listed;
    }
    ASSERT_EQ(listed, static_cast<std::size_t>(stress::documentCount));
  }
  std::vector<std::string> copied;
  for (const Recorded& r : recorded) copied.push_back(r.copy);
  auto sums = sha256sumOf(copies.path().string(), copied);
  for (const Recorded& r : recorded) EXPECT_EQ(sums[r.copy], r.hash) << r.path << ", round " << r.round;
  long total = 0;
  for (long v : version) total += v;
  EXPECT_GT(total, 200) << "the rewriter made too little progress to test anything";
}

}  // namespace
}  // namespace tavro::format
