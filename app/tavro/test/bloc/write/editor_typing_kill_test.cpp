// A process typing steadily on the real clock is killed mid-word: the text
// it typed up to 300 ms before its death is offered again at the next open.
#include "../editor_bloc_fixture.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <optional>
#include <thread>

namespace tavro::bloc::testing {
namespace {

using Steady = std::chrono::steady_clock;

// What the typing process tells the test of each key, through a pipe.
struct KeyTyped {
  int index;
  Steady::rep at;  // steady time, shared by every process of the machine
};

char letterFor(int index) { return static_cast<char>('a' + index % 26); }

struct KillCase {
  std::chrono::milliseconds interval;
  std::chrono::milliseconds killAfter;  // from the first key
  // The key after which the author saves, as the save that steady typing
  // holds back does at last: the kill then finds the typing since journalled
  // over a saved file.
  std::optional<int> savedAfterKey;
};

// The child: opens the first scene and types one letter per interval until
// it is killed.
[[noreturn]] void typeUntilKilled(const fs::path& root, const KillCase& c, int report) {
  EditorOverLibrary process(root, &platform::systemClock());
  auto summary = await(process.projects.create("Steady", format::ProjectType::novel));
  await(process.session.open(summary));
  process.bloc.add(EditorOpenRequested(*summary.lastDocId));
  if (!eventually([&] { return process.bloc.state().status == EditorStatus::ready; })) _exit(2);
  auto next = Steady::now();
  for (int index = 0;; ++index) {
    editor::EditorOps& ops = *process.bloc.state().ops;
    const auto at = ops.caret();
    ops.editor().execute(
        {std::make_shared<kit::InsertTextRequest>(at, std::u16string(1, letterFor(index))),
         std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed({at.nodeId, at.offset + 1}),
                                                       kit::SelectionReason::userInteraction)});
    const KeyTyped key{index, Steady::now().time_since_epoch().count()};
    if (write(report, &key, sizeof key) != sizeof key) _exit(3);
    if (index == c.savedAfterKey) process.bloc.add(EditorFlushRequested());
    next += c.interval;
    platform::testing::waitUntil([&] { return Steady::now() >= next; }, std::chrono::seconds(5));
  }
}

// The text the library offers for the scene after the crash: the journal's
// when there is one, else the file's.
std::string reopenedText(const fs::path& root) {
  EditorOverLibrary process(root);
  const auto summary = await(process.projects.lastOpened());
  EXPECT_TRUE(summary);
  if (!summary) return {};
  await(process.session.open(*summary));
  process.bloc.add(EditorOpenRequested(*summary->lastDocId));
  EXPECT_TRUE(eventually([&] { return process.bloc.state().status == EditorStatus::ready; }));
  const auto& state = process.bloc.state();
  const std::u16string text = state.recovery ? state.recovery->plainText() : state.ops->flatten().text;
  await(process.bloc.close());
  await(process.database.close());
  return platform::toUtf8(text);
}

// A memory file system where the machine has one. A kill, unlike a power
// cut, loses nothing the system already holds, so the disk's flushes, which
// other programs' writes can stretch to a second, are not what the journal
// promises here and stay out of the allowance below.
fs::path memoryFolderOrTemporary() {
  const fs::path memory = "/dev/shm";
  std::error_code error;
  if (fs::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0) return memory;
  return fs::temp_directory_path();
}

class EditorTypingKillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(EditorTypingKillTest, everyKeyOlderThan300MsSurvivesAKill) {
  const KillCase& c = GetParam();
  TempFolder temp(memoryFolderOrTemporary());
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(report[0]);
    typeUntilKilled(temp.path(), c, report[1]);
  }
  close(report[1]);
  std::vector<KeyTyped> keys;
  KeyTyped key{};
  ASSERT_EQ(read(report[0], &key, sizeof key), static_cast<ssize_t>(sizeof key)) << "the child never typed";
  keys.push_back(key);
  const Steady::time_point killAt = Steady::time_point(Steady::duration(key.at)) + c.killAfter;
  std::this_thread::sleep_until(killAt);  // the kill must come on the real clock, as a crash would
  ASSERT_EQ(kill(child, SIGKILL), 0);
  const Steady::time_point killed = Steady::now();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
  while (read(report[0], &key, sizeof key) == static_cast<ssize_t>(sizeof key)) keys.push_back(key);
  close(report[0]);

  std::string typed;
  for (const KeyTyped& k : keys) typed += letterFor(k.index);
  // Keys older than the journal delay when the kill came must be in the
  // journal; the allowance covers the journal's own write to the database.
  const auto allowance = std::chrono::milliseconds(100);
  std::size_t mustSurvive = 0;
  for (const KeyTyped& k : keys) {
    if (Steady::time_point(Steady::duration(k.at)) + EditorBloc::kJournalDelay + allowance <= killed) ++mustSurvive;
  }
  const std::string survived = reopenedText(temp.path());
  RecordProperty("keysTyped", static_cast<int>(keys.size()));
  RecordProperty("keysThatMustSurvive", static_cast<int>(mustSurvive));
  RecordProperty("keysSurvived", static_cast<int>(survived.size()));
  EXPECT_EQ(typed.substr(0, survived.size()), survived) << "what survived is not what was typed";
  EXPECT_GE(survived.size(), mustSurvive) << keys.size() << " keys typed, " << survived.size() << " survived";
}

// A key starts the journal's delay when none is pending, so its cycle is the
// first multiple of the interval past the delay: 400 ms at 200 ms a key,
// 500 ms at 250 and 360 ms at 120. The kills come at a key that starts the
// delay, 100 and 150 ms into it, and 30 ms before it ends.
INSTANTIATE_TEST_SUITE_P(Steady, EditorTypingKillTest,
                         ::testing::Values(KillCase{200ms, 2000ms, 5}, KillCase{250ms, 1600ms, std::nullopt},
                                           KillCase{200ms, 1350ms, std::nullopt}, KillCase{120ms, 1350ms, 2}),
                         [](const auto& info) {
                           const KillCase& c = info.param;
                           const std::string saved =
                               c.savedAfterKey ? "SavedAfterKey" + std::to_string(*c.savedAfterKey) : "";
                           return "every" + std::to_string(c.interval.count()) + "ms" + saved + "KilledAt" +
                                  std::to_string(c.killAfter.count()) + "ms";
                         });

}  // namespace
}  // namespace tavro::bloc::testing
