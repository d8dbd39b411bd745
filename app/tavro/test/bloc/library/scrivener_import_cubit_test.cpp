// The Scrivener import's state holder over the real service, a real project
// library in a temporary folder, and file choosers the tests answer.
#include "tavro/bloc/library/scrivener_import_cubit.hpp"

#include "../shell_test_library.hpp"
#include "package_fixture.hpp"
#include "zip_maker.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_scriv_import/wording.hpp>

#include "../fake_file_service.hpp"

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using scriv::test::item;
using testing::await;
namespace fs = std::filesystem;
using Phase = ScrivImportPhase;

// Draft holds one text and one folder, so a whole import reports one document and one folder; the
// three top-level folders are not counted. With withTrash false the Trash folder is missing, which
// the check reports as a warning, and the import then stops to ask.
std::string binder(bool withTrash = true) {
  return scriv::test::binderXml(
      item("DraftFolder", "D", "Draft",
           "<Children>" + item("Text", "A", "Chapter") + item("Folder", "F", "Part") + "</Children>") +
      item("ResearchFolder", "R", "Research") + (withTrash ? item("TrashFolder", "T", "Trash") : ""));
}

class ScrivenerImportCubitTest : public ::testing::Test {
 protected:
  // The package written here imports without a question. A test that needs another one writes
  // Novel.scrivx again, or adds files, before it lets the cubit choose.
  ScrivenerImportCubitTest() {
    package.write("Novel.scrivx", binder()).write("Files/Data/A/content.rtf", "{\\rtf1 Words}");
    // The listener is in place before a test acts, so seen begins with the first change of phase.
    // The subscription is the last member and so is destroyed first, while seen and the cubit
    // still exist.
    subscription = cubit.stream().listen([this](const ScrivImportState& state) { seen.push_back(state.phase); });
  }

  // Looks at the disk and not at the repository's list, so a project folder left behind by a
  // stopped import would show up. Directory order is unspecified, which does no harm while the
  // tests expect no name or just one.
  std::vector<std::string> projectFolders() const {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload a missing projects folder gives an end iterator instead of an
    // exception, so "nothing was ever created" reads as an empty list.
    for (const auto& entry : fs::directory_iterator(library.folder / "projects", error)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Runs the loop until nothing is left to do. Tests call it before reading seen, and to bring a
  // task they have not awaited as far as its next wait.
  void settle() { platform::testing::runUntilIdle(); }

  // The order of these members is the order of construction: the service needs the library's
  // repository, and the cubit needs the service and the file choosers.
  testing::TestLibrary library;
  data::ScrivenerImportService service{library.repository};
  testing::FakeFileService files;
  ScrivenerImportCubit cubit{service, files};
  scriv::test::PackageFolder package;
  std::vector<Phase> seen;
  platform::Subscription subscription;
};

TEST_F(ScrivenerImportCubitTest, ACleanPackageIsImportedWithoutAsking) {
  files.scrivenerProject = package.root().string();
  // With nothing to confirm, this one task covers the choice, the check and the import, so the
  // state is already done when it ends.
  await(cubit.chooseFolder());
  settle();
  const ScrivImportState& state = cubit.state();
  ASSERT_EQ(state.phase, Phase::done) << state.message.value_or("");
  EXPECT_EQ(state.packageName, "Novel.scriv");
  ASSERT_TRUE(state.report.has_value());
  EXPECT_EQ(state.report->documents, 1);
  EXPECT_EQ(state.report->folders, 1);
  const auto listed = await(library.repository.list());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(state.projectId, listed[0].id);
  // Checking, importing and done make three; the bound is a minimum, so an import that sends
  // several states in one phase still passes.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), Phase::checking);
  EXPECT_NE(std::find(seen.begin(), seen.end(), Phase::importing), seen.end());
  EXPECT_EQ(seen.back(), Phase::done);
}

// The fake choosers are given no answer here. Comparing with a default state covers the package
// name, message and lines as well as the phase.
TEST_F(ScrivenerImportCubitTest, NothingChosenGoesBackToIdle) {
  await(cubit.chooseFolder());
  EXPECT_EQ(cubit.state(), ScrivImportState{});
  await(cubit.chooseZip());
  EXPECT_EQ(cubit.state(), ScrivImportState{});
  EXPECT_TRUE(projectFolders().empty());
}

// The first file is refused for its name, the second for its content: it is called .zip, but its
// two bytes are no archive. An empty message in a case means that the exact sentence is not fixed
// and only the mention of .zip is looked for.
TEST_F(ScrivenerImportCubitTest, FailuresOfPickingAndCheckingSpeakToTheAuthor) {
  struct Case {
    std::string name;
    scriv::Bytes bytes;
    std::string message;
  };
  for (const Case& c :
       {Case{"Novel.txt", {'x'}, ""}, Case{"Novel.zip", {'n', 'o'}, "Novel.zip isn’t a zip file Tavro can read."}}) {
    files.pickedFile = services::PickedFile{c.name, c.bytes};
    await(cubit.chooseZip());
    EXPECT_EQ(cubit.state().phase, Phase::failed) << c.name;
    const std::string message = cubit.state().message.value_or("");
    if (c.message.empty()) {
      EXPECT_NE(message.find(".zip"), std::string::npos) << message;  // the chooser's complaint names the kind
    } else {
      EXPECT_EQ(message, c.message);
    }
    // Clears the failure, so the next case starts from idle and cannot pass on the message of the
    // one before.
    cubit.reset();
    EXPECT_EQ(cubit.state(), ScrivImportState{});
  }
}

// Blocked differs from failed: the folder could be read and the check gave its verdict, so the
// sentence stands in lines and not in message. The fixture's own package plays no part here.
TEST_F(ScrivenerImportCubitTest, AFolderWithoutAProjectIsBlocked) {
  scriv::test::PackageFolder empty;
  empty.write("notes.txt", "no project here");
  files.scrivenerProject = empty.root().string();
  await(cubit.chooseFolder());
  ASSERT_EQ(cubit.state().phase, Phase::blocked);
  EXPECT_EQ(cubit.state().lines,
            std::vector<std::string>{"This folder isn’t a Scrivener project: it has no .scrivx file inside. Choose "
                                     "the folder whose name ends in .scriv."});
  EXPECT_TRUE(projectFolders().empty());
}

TEST_F(ScrivenerImportCubitTest, WarningsAreConfirmedBeforeImporting) {
  package.write("Files/user.lock", "host=Studio\nproject_path=/Users/a/Novel.scriv\n");
  files.scrivenerProject = package.root().string();
  await(cubit.chooseFolder());
  ASSERT_EQ(cubit.state().phase, Phase::confirm);
  ASSERT_EQ(cubit.state().lines.size(), 1u);
  EXPECT_TRUE(cubit.state().lines[0].starts_with("Scrivener may have this project open on Studio."));
  // A copy, because the state is replaced once the import runs, and the report is compared with
  // these sentences afterwards.
  const std::vector<std::string> warnings = cubit.state().lines;
  EXPECT_TRUE(projectFolders().empty());
  await(cubit.continueImport());
  ASSERT_EQ(cubit.state().phase, Phase::done) << cubit.state().message.value_or("");
  EXPECT_EQ(cubit.state().report->preflightWarnings, warnings);  // kept among the report's warnings
  // The project folder takes its name from the package: Novel.scriv becomes Novel.tavro.
  EXPECT_EQ(projectFolders(), std::vector<std::string>{"Novel.tavro"});
  // A second continue has nothing to import.
  await(cubit.continueImport());
  EXPECT_EQ(cubit.state().phase, Phase::done);
}

TEST_F(ScrivenerImportCubitTest, WarningsWithoutImportWordingAreNotAsked) {
  // An item of a type the reader does not know is a warning of the check,
  // but nothing an author must confirm.
  package.write("Novel.scrivx",
                scriv::test::binderXml(item("DraftFolder", "D", "Draft",
                                            "<Children>" + item("Text", "A", "Chapter") +
                                                item("Hologram", "H", "Odd one") + "</Children>") +
                                       item("ResearchFolder", "R", "Research") + item("TrashFolder", "T", "Trash")));
  // Proves the premise first: the report does hold a warning, and importWarnings has no sentence
  // for it. If the reader came to know the Hologram type, this would fail here instead of the test
  // passing without testing anything.
  const scriv::ScrivOpenResult opened = package.open();
  ASSERT_FALSE(opened.report.warnings().empty());
  ASSERT_TRUE(scriv::importWarnings(opened.report).empty());
  files.scrivenerProject = package.root().string();
  await(cubit.chooseFolder());
  settle();
  EXPECT_EQ(cubit.state().phase, Phase::done) << cubit.state().message.value_or("");
  // The last phase alone would not show that the question was skipped, so the whole run of phases
  // is searched for confirm.
  EXPECT_EQ(std::find(seen.begin(), seen.end(), Phase::confirm), seen.end());
}

TEST_F(ScrivenerImportCubitTest, CancellingTheConfirmationImportsNothing) {
  package.write("Novel.scrivx", binder(false));  // no Trash folder: a warning
  files.scrivenerProject = package.root().string();
  await(cubit.chooseFolder());
  ASSERT_EQ(cubit.state().phase, Phase::confirm);
  // Reset drops the import that was waiting for an answer, so the continue after it finds nothing
  // to import and the state stays idle.
  cubit.reset();
  await(cubit.continueImport());
  EXPECT_EQ(cubit.state(), ScrivImportState{});
  EXPECT_TRUE(projectFolders().empty());
}

TEST_F(ScrivenerImportCubitTest, AResetWhileChoosingLeavesNothingBehind) {
  // Holds the folder chooser open: chooseFolder stays in checking until the test completes this.
  files.heldScrivenerProject.emplace();
  platform::Task<void> choosing = cubit.chooseFolder();
  settle();
  EXPECT_EQ(cubit.state().phase, Phase::checking);
  cubit.reset();
  EXPECT_EQ(cubit.state(), ScrivImportState{});
  // The late answer names a package that would import without a question, so only the earlier
  // reset keeps a project from appearing.
  files.heldScrivenerProject->complete(package.root().string());
  await(std::move(choosing));
  settle();
  EXPECT_EQ(cubit.state(), ScrivImportState{});
  EXPECT_TRUE(projectFolders().empty());
  EXPECT_TRUE(await(library.repository.list()).empty());
}

TEST_F(ScrivenerImportCubitTest, ACancelledImportEndsIdleWithoutAProject) {
  package.write("Novel.scrivx", binder(false));
  files.scrivenerProject = package.root().string();
  await(cubit.chooseFolder());
  ASSERT_EQ(cubit.state().phase, Phase::confirm);
  // Not awaited, so that the test can act in the middle of the import. The phase is importing as
  // soon as the call returns, before the loop has run.
  platform::Task<void> importing = cubit.continueImport();
  ASSERT_EQ(cubit.state().phase, Phase::importing);
  cubit.reset();  // ignored while importing
  EXPECT_EQ(cubit.state().phase, Phase::importing);
  // The way out of a running import, unlike reset. The state is compared only after the import's
  // own task has ended, and by then the project is gone from the disk and from the list.
  cubit.cancelImport();
  await(std::move(importing));
  EXPECT_EQ(cubit.state(), ScrivImportState{});
  EXPECT_TRUE(projectFolders().empty());
  EXPECT_TRUE(await(library.repository.list()).empty());
}

// A zip whose comments entry is damaged passes the check and fails the import.
services::PickedFile damagedZip(bool withTrash) {
  // The entries are stored uncompressed, so DAMAGEHERE stands literally in the bytes and can be
  // found there. Only the comments entry is hit; the binder stays readable, which is why the check
  // passes.
  const auto zip = scriv::test::ZipMaker()
                       .stored()
                       .add("Novel.scriv/Novel.scrivx", binder(withTrash))
                       .add("Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 Words}")
                       .add("Novel.scriv/Files/Data/A/content.comments", "<Comments>DAMAGEHERE</Comments>")
                       .bytes();
  // The zip and the folder inside it have different names, so a test can tell which one is used:
  // messages name Damaged.zip, while packageName is Novel.scriv.
  return services::PickedFile{"Damaged.zip", scriv::test::damagedAt(zip, "DAMAGEHERE")};
}

TEST_F(ScrivenerImportCubitTest, AFailedImportSaysSoAndLeavesNoProject) {
  // Straight from the choice, the zip's own sentence; after a confirmation,
  // the import's sentence around the error.
  files.pickedFile = damagedZip(true);
  // With a Trash folder there is nothing to confirm, so the choice runs straight into the import
  // and meets the damaged entry there.
  await(cubit.chooseZip());
  ASSERT_EQ(cubit.state().phase, Phase::failed);
  EXPECT_EQ(cubit.state().message, "Damaged.zip isn’t a zip file Tavro can read.");
  EXPECT_EQ(cubit.state().packageName, "Novel.scriv");
  cubit.reset();

  // Without the Trash folder the same damage is met only after the confirmation, in
  // continueImport, whose message puts the zip's sentence in brackets.
  files.pickedFile = damagedZip(false);
  await(cubit.chooseZip());
  ASSERT_EQ(cubit.state().phase, Phase::confirm);
  await(cubit.continueImport());
  ASSERT_EQ(cubit.state().phase, Phase::failed);
  EXPECT_EQ(cubit.state().message,
            "Something went wrong while importing, so nothing was imported. (Damaged.zip "
            "isn’t a zip file Tavro can read.)");
  EXPECT_TRUE(projectFolders().empty());
  EXPECT_TRUE(await(library.repository.list()).empty());
}

}  // namespace
}  // namespace tavro::bloc
