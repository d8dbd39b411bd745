/*
 * Checks small services on their own: picked and saved file names, speech text, the placeholder
 * dictation engine and time limits on tasks. The text rules are tables of input and expected
 * output, while the reading rules run against real files, links and a pipe in a temporary folder.
 * The asynchronous tests start a task, move a fake clock or complete a gate, and then run the loop
 * until the task ends. Each test builds its own objects, so they can run in any order.
 */
#include "services_test_support.hpp"

#include <tavro/services/file_service.hpp>
#include <tavro/services/model_required_engine.hpp>
#include <tavro/services/speech_gate.hpp>
#include <tavro/services/speech_markup.hpp>
#include <tavro/services/timing.hpp>
#include <tavro/services/voice_models_repository.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/collected_errors.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace tavro::services {
namespace {

TEST(PickedFiles, TheExtensionMustBeAllowed) {
  const std::vector<std::string> documents{"md", "markdown", "txt", "docx", "fountain"};
  EXPECT_NO_THROW(requireAllowedExtension("Notes.DOCX", documents));
  // An empty list of extensions means no restriction, so even a name without an extension passes.
  EXPECT_NO_THROW(requireAllowedExtension("cover.png", {}));
  EXPECT_NO_THROW(requireAllowedExtension("README", {}));
  // The last suffix decides: archive.md.zip counts as zip although md appears in it, and README
  // has no suffix that could match.
  for (const std::string name : {"cover.png", "README", "archive.md.zip"}) {
    try {
      requireAllowedExtension(name, documents);
      ADD_FAILURE() << name << " was allowed";
    } catch (const PickedFileFormatError& error) {
      // The message lists the extensions in the order given, so reordering the list above changes
      // this text.
      EXPECT_STREQ(error.what(), "Choose a .md, .markdown, .txt, .docx, .fountain file");
      EXPECT_EQ(error.source(), name);
    }
  }
  EXPECT_EQ(extensionOf("Draft.Final.MD"), "md");
  EXPECT_EQ(extensionOf("Makefile"), "");
}

// A picked link to /dev/zero was once read without end on the main loop.
TEST(SavedFiles, ATypedNameKeepsOneExtension) {
  struct Case {
    const char* chosen;
    const char* suggested;
    const char* saved;
  };
  // The suggested name supplies the extension. A repeated one shrinks to one, a different case is
  // kept as typed, and any other ending counts as part of the name: novel.doc becomes
  // novel.doc.docx and "Dr. Who" becomes "Dr. Who.docx". With "Untitled" there is no extension to
  // add.
  const Case cases[] = {
      {"novel.docx", "Harbour Lights.docx", "novel.docx"},    {"novel.docx.docx", "Harbour Lights.docx", "novel.docx"},
      {"novel.DOCX", "Harbour Lights.docx", "novel.DOCX"},    {"novel", "Harbour Lights.docx", "novel.docx"},
      {"novel.doc", "Harbour Lights.docx", "novel.doc.docx"}, {"Dr. Who", "Harbour Lights.docx", "Dr. Who.docx"},
      {"backup", "Harbour Lights.zip", "backup.zip"},         {"notes", "Untitled", "notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(savedFileName(c.chosen, c.suggested), c.saved);
  }
}

TEST(PickedFiles, OnlyARegularFileWithinTheLimitIsRead) {
  TempFolder folder;
  std::ofstream(folder / "notes.md") << "# Notes";
  // One file of 101 bytes serves both sides of the limit: it is read with a limit of 101 and
  // refused with 100.
  std::ofstream(folder / "big.md") << std::string(101, 'x');
  // A size check alone would not stop this link: a device reports no length, yet /dev/zero can be
  // read for ever.
  std::filesystem::create_symlink("/dev/zero", folder / "zero.md");
  std::filesystem::create_symlink(folder / "notes.md", folder / "link.md");
  std::filesystem::create_directory(folder / "folder.md");
  // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
  // reader that opened it plainly would hang the test.
  ASSERT_EQ(::mkfifo((folder / "pipe.md").c_str(), 0600), 0);

  const PickedFile notes = readPickedFile(folder / "notes.md", 100);
  EXPECT_EQ(notes.name, "notes.md");
  EXPECT_EQ(std::string(notes.bytes.begin(), notes.bytes.end()), "# Notes");
  // The link is followed to its regular target, whose text "# Notes" is 7 bytes long. Being a link
  // is therefore no reason for refusal; what it leads to is.
  EXPECT_EQ(readPickedFile(folder / "link.md", 100).bytes.size(), 7u);
  EXPECT_EQ(readPickedFile(folder / "big.md", 101).bytes.size(), 101u);

  const std::pair<std::string, std::string> refused[] = {
      {"zero.md", "The file zero.md is not a regular file, so Tavro does not open it."},
      {"folder.md", "The file folder.md is not a regular file, so Tavro does not open it."},
      {"pipe.md", "The file pipe.md is not a regular file, so Tavro does not open it."},
      {"big.md", "The file big.md is too large to open."},
      {"missing.md", "The file missing.md could not be read: No such file or directory."},
  };
  for (const auto& [name, message] : refused) {
    try {
      readPickedFile(folder / name, 100);
      ADD_FAILURE() << name << " was read";
    } catch (const PickedFileUnreadable& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

TEST(SpeechMarkup, PlainDropsMarkersAndSoundTags) {
  // Markers vanish without a trace, so a and b around one join to "ab", while a sound tag leaves a
  // word break, as between "laughed" and "and". Tags match in either case, an unknown one such as
  // [grunt] stays as text, and outer spaces are trimmed.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Just words", "Just words"},
      {"\uE000e=happy;g=zezuz\uE001Hello there", "Hello there"},
      {"She laughed[Laughs]and left", "She laughed and left"},
      {"  [cough] [SIGH]  ", ""},
      {"[grunt] stays", "[grunt] stays"},
      {"a\uE000g=x\uE001b", "ab"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(SpeechMarkup::plain(text), plain) << text;
}

TEST(ModelRequiredEngine, IsNeverAvailableAndAsksForAModel) {
  ModelRequiredEngine engine;
  EXPECT_EQ(engine.id(), "system");
  EXPECT_EQ(engine.state(), EngineState::unavailable);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      // The first round prepares and the second starts, so each call has to refuse without help
      // from the other.
      platform::testing::runUntilDone(attempt == 0 ? engine.prepare() : engine.start());
      ADD_FAILURE() << "the placeholder engine ran";
    } catch (const DictationException& error) {
      EXPECT_EQ(error.message(), ModelRequiredEngine::kMessage);
      EXPECT_TRUE(error.needsModel());
      EXPECT_FALSE(error.permissionDenied());
    }
  }
  EXPECT_EQ(engine.state(), EngineState::unavailable);
}

TEST(DictationEngines, TheRegistryFallsBackToThePlaceholderWithNoModelInstalled) {
  auto placeholder = std::make_shared<ModelRequiredEngine>();
  DictationEngineRegistry registry({placeholder});
  // This id belongs to no registered engine, so the choice falls through to the placeholder
  // instead of coming back empty.
  registry.chosen = "moonshine-small";
  EXPECT_EQ(registry.choose(), placeholder);
  registry.preferred = {"moonshine-tiny", "system"};
  EXPECT_EQ(registry.choose(), placeholder);
  // The placeholder is the only engine registered, and an engine is not its own fallback.
  EXPECT_EQ(registry.fallbackFor(*placeholder), nullptr);
}

platform::Task<int> answer(int value) { co_return value; }

// The co_return after the throw is never reached but makes this a coroutine. Without it the
// exception would leave the call itself instead of travelling through the task.
platform::Task<int> failing() {
  throw std::runtime_error("no");
  co_return 0;
}

TEST(Timed, PassesResultsAndFailuresThrough) {
  EXPECT_EQ(platform::testing::runUntilDone(timed([] { return answer(42); })), 42);
  EXPECT_THROW(platform::testing::runUntilDone(timed([] { return failing(); })), std::runtime_error);
}

}  // namespace
}  // namespace tavro::services

namespace tavro::services {
namespace {

platform::Task<void> waitFor(platform::Task<void> gate) { co_await gate; }

TEST(FinishedWithin, TellsWhetherTheWorkEndedBeforeTheLimit) {
  platform::testing::FakeClock clock;
  platform::Completer<void> quick;
  auto inTime = finishedWithin(waitFor(quick.task()), std::chrono::seconds(10), clock);
  // Nine of the ten seconds pass before the work ends, so the limit has not been reached. The
  // clock is shared with the second half, whose ten seconds count from here.
  clock.advance(std::chrono::seconds(9));
  quick.complete();
  EXPECT_TRUE(platform::testing::runUntilDone(inTime));

  platform::Completer<void> slow;
  auto late = finishedWithin(waitFor(slow.task()), std::chrono::seconds(10), clock);
  // Running the loop without moving the clock shows that the wait ends through time or completion,
  // not by itself.
  platform::testing::runUntilIdle();
  EXPECT_FALSE(late.isDone());
  clock.advance(std::chrono::seconds(10));
  EXPECT_FALSE(platform::testing::runUntilDone(late));
  // The work is still waiting after the limit gave its answer, so its gate is opened and the loop
  // drained before the completer goes out of scope.
  slow.complete();
  platform::testing::runUntilIdle();
}

TEST(FinishedWithin, AFailureCountsAsEnded) {
  platform::testing::FakeClock clock;
  // Gathers errors that are reported rather than thrown: the result below is true, and "disk full"
  // arrives here instead of at the caller.
  platform::testing::CollectedErrors errors;
  // The lambda captures nothing, so its coroutine may outlive the closure object, which is gone at
  // the end of this statement.
  auto failed = finishedWithin(
      []() -> platform::Task<void> {
        throw std::runtime_error("disk full");
        co_return;
      }(),
      std::chrono::seconds(10), clock);
  EXPECT_TRUE(platform::testing::runUntilDone(failed));
  EXPECT_EQ(errors.messages(), std::vector<std::string>{"disk full"});
}

}  // namespace
}  // namespace tavro::services
