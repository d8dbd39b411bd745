#include "../speech_rig.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavro::bloc {
namespace {

using platform::testing::waitUntil;
using testing::SpeechRig;
namespace fs = std::filesystem;

using testing::finish;
using testing::kLimit;

// A model file of the size given, sparse, as the converter leaves it.
void sparseFile(const std::string& path, std::int64_t size) {
  fs::create_directories(fs::path(path).parent_path());
  const std::string command = "truncate -s " + std::to_string(size) + " '" + path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Stands in for the download and conversion: reports what the test gives,
// then waits until the test lets it go on or the install is cancelled.
class FakeInstaller {
 public:
  std::vector<std::pair<std::int64_t, std::int64_t>> reports;
  std::optional<std::string> failWith;
  std::int64_t modelSize = ming::MingPackFiles::modelBytes;
  // Set: a cancelled install writes its part file only once this opens.
  std::optional<platform::Completer<>> slowToStop;
  int calls = 0;
  bool ended = false;

  MingInstallCubit::Installer installer(const ming::MingPackFiles& files) {
    return
        [this, files](platform::CancellationToken cancel, MingInstallCubit::Progress progress) -> platform::Task<void> {
          ++calls;
          ended = false;
          for (const auto& [done, total] : reports) progress(done, total);
          platform::Completer<> go;
          gates_.push_back(go);
          auto registration = cancel.onCancel([go] { go.complete(); });
          platform::Task<void> waiting = go.task();
          co_await waiting;
          if (cancel.isCancelled()) {
            if (slowToStop) {
              platform::Task<void> stopping = slowToStop->task();
              co_await stopping;
            }
            sparseFile(files.modelPath() + ".part", 4096);
            ended = true;
            throw ming::MingPackCancelled();
          }
          ended = true;
          if (failWith) {
            sparseFile(files.modelPath() + ".part", 4096);
            throw ming::MingDownloadError(*failWith);
          }
          sparseFile(files.tokenizerPath(), 100);
          sparseFile(files.modelPath(), modelSize);
        };
  }
  void proceed() {
    for (const auto& gate : std::exchange(gates_, {})) gate.complete();
  }
  bool waiting() const { return !gates_.empty(); }

 private:
  std::vector<platform::Completer<>> gates_;
};

class MingInstallCubitTest : public ::testing::Test {
 protected:
  MingInstallCubit& start() {
    return rig.mingInstall(fake.installer(MingInstallCubit::packOf(*rig.studio)), [this]() -> platform::Task<void> {
      ++changes;
      co_return;
    });
  }
  const MingInstallState& state() { return rig.ming->state(); }

  SpeechRig rig;
  FakeInstaller fake;
  int changes = 0;
};

TEST_F(MingInstallCubitTest, AFinishedInstallCountsOnlyAtTheModelsExactSize) {
  const std::vector<std::pair<std::int64_t, bool>> cases = {
      {1'972'698'752, true},
      {1'972'698'751, false},
      {1'972'698'753, false},
  };
  for (const auto& [size, installed] : cases) {
    SCOPED_TRACE(size);
    fs::remove_all(MingInstallCubit::packOf(*rig.studio).folder());
    fake.modelSize = size;
    MingInstallCubit& ming = start();
    EXPECT_FALSE(state().installed);
    auto installing = ming.download();
    ASSERT_TRUE(waitUntil([&] { return fake.waiting(); }, kLimit));
    EXPECT_EQ(state().progress, 0.0);
    fake.proceed();
    finish(std::move(installing));
    EXPECT_EQ(state().installed, installed);
    EXPECT_EQ(state().progress, std::nullopt);
    EXPECT_EQ(state().error, std::nullopt);
    EXPECT_FALSE(state().partial);
  }
  EXPECT_EQ(changes, 3);
}

TEST_F(MingInstallCubitTest, ProgressIsTheShareDoneAndNothingOfAnEmptyTotal) {
  const std::vector<std::tuple<std::int64_t, std::int64_t, double>> cases = {
      {0, 0, 0.0}, {7, 0, 0.0}, {0, 200, 0.0}, {50, 200, 0.25}, {200, 200, 1.0}};
  for (const auto& [done, total, shown] : cases) {
    SCOPED_TRACE(std::to_string(done) + " of " + std::to_string(total));
    fake.reports = {{done, total}};
    MingInstallCubit& ming = start();
    auto installing = ming.download();
    ASSERT_TRUE(waitUntil([&] { return fake.waiting(); }, kLimit));
    ASSERT_TRUE(state().progress);
    EXPECT_DOUBLE_EQ(*state().progress, shown);
    ming.cancel();
    finish(std::move(installing));
  }
}

TEST_F(MingInstallCubitTest, ASecondDownloadWhileOneRunsDoesNothing) {
  MingInstallCubit& ming = start();
  auto installing = ming.download();
  ASSERT_TRUE(waitUntil([&] { return fake.waiting(); }, kLimit));
  finish(ming.download());
  EXPECT_EQ(fake.calls, 1);
  fake.proceed();
  finish(std::move(installing));
  EXPECT_TRUE(state().installed);
  EXPECT_EQ(changes, 1);
}

TEST_F(MingInstallCubitTest, CancellingShowsNoErrorAndOffersToContinue) {
  MingInstallCubit& ming = start();
  auto installing = ming.download();
  ASSERT_TRUE(waitUntil([&] { return fake.waiting(); }, kLimit));
  ming.cancel();
  finish(std::move(installing));
  EXPECT_EQ(state(), (MingInstallState{false, true, std::nullopt, std::nullopt}));
  EXPECT_EQ(changes, 1);
}

TEST_F(MingInstallCubitTest, AFailureSaysTheDownloadDidNotFinishAndKeepsThePart) {
  fake.failWith = "the model hub stopped answering";
  MingInstallCubit& ming = start();
  auto installing = ming.download();
  ASSERT_TRUE(waitUntil([&] { return fake.waiting(); }, kLimit));
  fake.proceed();
  finish(std::move(installing));
  EXPECT_EQ(state().error,
            "The download didn\u2019t finish. Check your connection and try again. "
            "(the model hub stopped answering)");
  EXPECT_TRUE(state().partial);
  EXPECT_FALSE(state().installed);

  // The next try starts without the old error.
  fake.failWith.reset();
  auto again = ming.download();
  EXPECT_EQ(state().error, std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return fake.waiting(); }, kLimit));
  fake.proceed();
  finish(std::move(again));
  EXPECT_TRUE(state().installed);
}

// The installer writes until it has seen the cancel: files deleted before it
// ended would come back as a stray part file.
TEST_F(MingInstallCubitTest, RemovingDuringAnInstallWaitsForItsEndThenDeletesEveryFile) {
  fake.slowToStop.emplace();
  MingInstallCubit& ming = start();
  const ming::MingPackFiles files = ming.files();
  sparseFile(files.tokenizerPath(), 100);
  auto installing = ming.download();
  ASSERT_TRUE(waitUntil([&] { return fake.waiting(); }, kLimit));

  auto removing = ming.remove();
  platform::testing::runUntilIdle();
  EXPECT_FALSE(removing.isDone());
  EXPECT_FALSE(fake.ended);
  EXPECT_TRUE(fs::exists(files.tokenizerPath()));  // nothing deleted yet

  fake.slowToStop->complete();
  finish(std::move(removing));
  finish(std::move(installing));
  EXPECT_TRUE(fake.ended);
  for (const auto& path : {files.modelPath(), files.modelPath() + ".part", files.tokenizerPath()}) {
    EXPECT_FALSE(fs::exists(path)) << path;
  }
  EXPECT_EQ(state(), (MingInstallState{false, false, std::nullopt, std::nullopt}));
}

TEST_F(MingInstallCubitTest, RemovingAnInstalledPackDeletesItsFiles) {
  const ming::MingPackFiles files = MingInstallCubit::packOf(*rig.studio);
  sparseFile(files.modelPath(), ming::MingPackFiles::modelBytes);
  sparseFile(files.modelPath() + ".progress", 10);
  sparseFile(files.tokenizerPath(), 100);
  MingInstallCubit& ming = start();
  EXPECT_TRUE(state().installed);
  finish(ming.remove());
  EXPECT_FALSE(state().installed);
  EXPECT_FALSE(fs::exists(files.folder()) && !fs::is_empty(files.folder()));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(fake.calls, 0);
}

TEST_F(MingInstallCubitTest, WithoutTheLibraryFolderTheInstallFailsWithoutTouchingTheNetwork) {
  audio::StudioParts parts;
  parts.basicVoice = rig.basic.get();
  parts.voicePacks = &rig.packs;
  parts.liveSpeed = rig.liveSpeed.get();
  parts.zezuzSpeed = rig.zezuzSpeed.get();
  audio::VoiceStudio bare(std::move(parts), rig.clock);
  MingInstallCubit ming(bare, []() -> platform::Task<void> { co_return; });
  finish(ming.download());
  EXPECT_EQ(ming.state().error,
            "The download didn\u2019t finish. Check your connection and try again. "
            "(this version of Tavro has no Ming library)");
  finish(ming.close());
}

}  // namespace
}  // namespace tavro::bloc
