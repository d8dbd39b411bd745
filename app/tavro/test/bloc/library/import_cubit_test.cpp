/*
 * Drives the import cubit from a picked path to its final state, over a generated library and a
 * fake file service. A test sets what the fake hands back, starts an import into the open project
 * or as a new one, waits for the task, and reads the state the cubit ends in. Where the steps on
 * the way matter, it listens to the stream during the run as well. One cubit serves several runs
 * within a test, so a later run starts from whatever state the earlier one left.
 */
#include "tavro/bloc/library/import_cubit.hpp"

#include "../../generated_project.hpp"
#include "../fake_file_service.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::bloc {
namespace {

using tavro::testing::awaitTask;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

class ImportCubitTest : public ::testing::Test {
 protected:
  ImportCubitTest() { library.create("Open book", format::ProjectType::novel); }

  tavro::testing::GeneratedLibrary library;
  // Member order matters: the service is built from the library's session and projects, and the
  // cubit from the service and files, so what is referred to comes first and is destroyed last.
  data::ImportService service{*library.session, *library.projects};
  testing::FakeFileService files;
  ImportCubit cubit{service, files};
};

TEST_F(ImportCubitTest, OutcomesOfEachRun) {
  struct Case {
    const char* name;
    // Nullopt stands for a picker closed without a choice.
    std::optional<std::string> picked;
    std::string content;
    bool intoCurrent;
    std::optional<std::string> message;
    // Whether the final state carries an id to open; the id itself is not compared.
    bool opensDocument, opensProject;
  };
  const Case cases[] = {
      {"cancelled", std::nullopt, "", true, std::nullopt, false, false},
      {"refused by the picker", "/home/a/story.odt", "x", true, "Choose a .md, .markdown, .txt, .docx, .fountain file",
       false, false},
      {"empty", "/home/a/empty.txt", " \n", true, "Nothing to import in this file", false, false},
      {"into the open project", "/home/a/One.md", "# Only\n\nText.\n", true, "Imported 1 documents from One.md", true,
       false},
      {"as a new project", "/home/a/Notes.TXT", "Words.\n", false, "Made \"Notes\" from Notes.TXT", false, true},
      // A name from elsewhere is said on one line, reading as it is, and
      // one of dots alone titles nothing.
      {"into the open project from an odd name", "/home/a/\u202eOne\nTwo.md", "Text.\n", true,
       "Imported 1 documents from One Two.md", true, false},
      {"as a new project from an odd name", "/home/a/a\u200fb\u200erl\x1b.md", "Words.\n", false,
       "Made \"abrl\" from abrl .md", false, true},
      {"as a new project from dots alone", "/home/a/..md", "Words.\n", false, "Made \"Untitled\" from ..md", false,
       true},
      // A comment never closed takes the rest of a Markdown file; the
      // author is told what it took.
      {"into the open project with a comment never closed", "/home/a/Left.md",
       "Kept.\n\n<!-- a note\nLost one.\n\nLost two.\n", true,
       "Imported 1 documents from Left.md. A comment (\"<!--\") opened on line 3 never closes, so the 2 lines of text "
       "after it were not imported.",
       true, false},
      {"as a new project with a comment never closed", "/home/a/Left.md", "Kept.\n<!-- a note\nLost.\n", false,
       "Made \"Left\" from Left.md. A comment (\"<!--\") opened on line 2 never closes, so the line of text after it "
       "was not imported.",
       false, true},
  };
  for (const auto& c : cases) {
    files.pickedPath = c.picked;
    files.pickedBytes = bytesOf(c.content);
    // Declared before the subscription, whose listener holds it by reference, and made anew for
    // each case so that earlier runs leave nothing in it.
    std::vector<ImportState> seen;
    auto subscription = cubit.stream().listen([&](const ImportState& state) { seen.push_back(state); });
    awaitTask(c.intoCurrent ? cubit.importIntoCurrent() : cubit.importAsNewProject());
    // Lets deliveries still queued reach the listener before the list is judged.
    platform::testing::runUntilIdle();
    // An assertion that ends the test, as front() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty()) << c.name;
    // Even a cancelled pick passes through running. A stream that first replayed the previous
    // run's finished state would fail here.
    EXPECT_TRUE(seen.front().running) << c.name;
    const ImportState& last = cubit.state();
    EXPECT_FALSE(last.running) << c.name;
    EXPECT_EQ(last.message, c.message) << c.name;
    EXPECT_EQ(last.openDocumentId.has_value(), c.opensDocument) << c.name;
    EXPECT_EQ(last.openProjectId.has_value(), c.opensProject) << c.name;
  }
  EXPECT_EQ(files.suggestedNames.size(), 0u);
}

TEST_F(ImportCubitTest, OtherFailuresBecomeAMessage) {
  // With no project open the import fails for a reason other than the file, and the failure has to
  // end up in the state instead of escaping the task.
  library.session->close();
  platform::testing::runUntilIdle();
  files.pickedPath = "/home/a/One.md";
  files.pickedBytes = bytesOf("# Only\n\nText.\n");
  awaitTask(cubit.importIntoCurrent());
  ASSERT_TRUE(cubit.state().message.has_value());
  // The start alone is compared, which leaves the wording of the cause free.
  EXPECT_TRUE(cubit.state().message->starts_with("Couldn't import “One.md”")) << *cubit.state().message;
  EXPECT_FALSE(cubit.state().running);
}

// The import shows how far it got, and Cancel stops it with a sentence
// saying nothing was imported.
TEST_F(ImportCubitTest, AnImportShowsItsProgressAndCancelStopsIt) {
  std::string text;
  // 20,000 paragraphs of 20 bytes make 400,000 bytes, enough work for progress to be reported
  // between start and end.
  for (int line = 0; line < 20000; ++line) text += "Rain on the glass.\n\n";
  files.pickedPath = "/home/a/Long.md";
  files.pickedBytes = bytesOf(text);
  const auto projects = awaitTask(library.projects->list()).size();
  // The finished run has to come first: it adds one project, and the stopped run is then measured
  // against that count.
  for (const bool stopped : {false, true}) {
    std::vector<double> progress;
    auto subscription = cubit.stream().listen([&](const ImportState& state) {
      if (state.importing) progress.push_back(state.progress);
      // Cancels from inside the listener, at the first progress above 0, so the import is already
      // under way.
      if (stopped && state.importing && state.progress > 0) cubit.cancel();
    });
    awaitTask(cubit.importAsNewProject());
    platform::testing::runUntilIdle();
    ASSERT_FALSE(progress.empty()) << stopped;
    // Holds for the second run too, so the 1.0 the first one ended on must not carry over.
    EXPECT_EQ(progress.front(), 0.0) << stopped;
    EXPECT_FALSE(cubit.state().importing) << stopped;
    EXPECT_FALSE(cubit.state().running) << stopped;
    if (stopped) {
      EXPECT_EQ(cubit.state().message, "Nothing was imported: the import was stopped.");
      EXPECT_FALSE(cubit.state().openProjectId.has_value());
      EXPECT_EQ(awaitTask(library.projects->list()).size(), projects + 1);  // only the first run's
    } else {
      EXPECT_EQ(progress.back(), 1.0);
      EXPECT_EQ(cubit.state().message, "Made \"Long\" from Long.md");
    }
  }
}

// A file far past what any import reads is refused by its size: it was once
// read whole (half a gigabyte held) before the import turned it down.
TEST_F(ImportCubitTest, AFileFarPastTheImportBoundIsRefusedBeforeItIsRead) {
  platform::testing::TempFolder folder;
  const std::string path = (folder.path() / "big.md").string();
  // Creates the empty file, as resize_file needs one that exists.
  std::ofstream(path).close();
  // 500 << 20 is 524,288,000 bytes.
  std::filesystem::resize_file(path, std::uintmax_t{500} << 20);  // sparse: nothing is written
  files.pickedPath = path;
  files.readsPickedPath = true;
  awaitTask(cubit.importIntoCurrent());
  EXPECT_EQ(cubit.state().message, "The file big.md is too large to open.");
  EXPECT_FALSE(cubit.state().running);
}

}  // namespace
}  // namespace tavro::bloc
