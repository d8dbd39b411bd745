#include "tavro/bloc/plan/plan_notes_cubit.hpp"

#include "../../generated_project.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace tavro::bloc {
namespace {

using tavro::testing::awaitTask;
using tavro::testing::eventually;

class PlanNotesCubitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Book", format::ProjectType::novel);
    ASSERT_TRUE(eventually([&] { return !cubit.state().loading; }));
  }
  void TearDown() override { awaitTask(cubit.close()); }

  tavro::testing::GeneratedLibrary library;
  data::PlanRepository plan{*library.session};
  PlanNotesCubit cubit{plan, *library.session};
};

TEST_F(PlanNotesCubitTest, AProjectWithoutAPlanLoadsEmpty) {
  EXPECT_EQ(cubit.state(), (PlanNotesState{false, {}, {}, std::nullopt, std::nullopt}));
  EXPECT_TRUE(cubit.state().isEmpty());
}

TEST_F(PlanNotesCubitTest, NewCharactersTakeThePaletteInOrderAndNotesShowOnceCreated) {
  for (const char* name : {"Mara", "Tomas", "Ilse"}) awaitTask(cubit.createCodexEntry("character", name));
  awaitTask(cubit.createCodexEntry("place", "The river"));
  const auto characters = cubit.state().codexOf("character");
  ASSERT_EQ(characters.size(), 3u);
  std::map<std::string, std::optional<format::Argb>> colours;
  for (const auto& entry : characters) colours[entry.name] = entry.color;
  EXPECT_EQ(colours["Mara"], format::characterPalette[0]);
  EXPECT_EQ(colours["Tomas"], format::characterPalette[1]);
  EXPECT_EQ(colours["Ilse"], format::characterPalette[2]);
  EXPECT_FALSE(cubit.state().codexOf("place").front().color);

  const std::string id = awaitTask(cubit.createNote("Ideas"));
  ASSERT_EQ(cubit.state().notes.size(), 1u) << "the id comes after the state that shows the note";
  EXPECT_EQ(cubit.state().notes.front().id, id);
}

// One damaged codex file once made the whole plan unreadable.
TEST_F(PlanNotesCubitTest, ADamagedCodexFileIsLeftOutAndNamedAndTheRestLoads) {
  awaitTask(cubit.createNote("Ideas"));
  awaitTask(cubit.createCodexEntry("character", "Mara"));
  std::ofstream(library.projectPath() + "/codex/broken.md") << "Just a name\n";
  awaitTask(cubit.load());
  EXPECT_EQ(cubit.state().error, std::nullopt);
  EXPECT_EQ(cubit.state().skipped,
            "One codex entry could not be read and is left out: codex/broken.md: Codex entry has no front matter.");
  EXPECT_EQ(cubit.state().notes.size(), 1u);
  ASSERT_EQ(cubit.state().codex.size(), 1u);
  EXPECT_EQ(cubit.state().codex[0].name, "Mara");

  std::ofstream(library.projectPath() + "/codex/colour.md") << "---\nid: c9\nname: Ilse\ncolor: \"#zzzzzz\"\n---\n";
  awaitTask(cubit.load());
  ASSERT_TRUE(cubit.state().skipped);
  EXPECT_TRUE(cubit.state().skipped->starts_with("2 codex entries could not be read and are left out: "));
  EXPECT_NE(cubit.state().skipped->find("codex/colour.md: Not a colour: #zzzzzz"), std::string::npos);
  EXPECT_EQ(cubit.state().codex.size(), 1u);

  // Thousands of damaged files, each with a long colour, make a short line.
  for (int i = 0; i < 300; ++i) {
    std::ofstream(library.projectPath() + "/codex/long" + std::to_string(i) + ".md")
        << "---\nid: d" << i << "\nname: Long\ncolor: \"#" << std::string(1000, 'z') << "\"\n---\n";
  }
  awaitTask(cubit.load());
  ASSERT_TRUE(cubit.state().skipped);
  EXPECT_TRUE(cubit.state().skipped->starts_with("302 codex entries could not be read and are left out: "));
  EXPECT_TRUE(cubit.state().skipped->ends_with("; and 299 more.")) << *cubit.state().skipped;
  EXPECT_LT(cubit.state().skipped->size(), 400u) << *cubit.state().skipped;
  EXPECT_EQ(cubit.state().codex.size(), 1u);
}

// The first load is held at the notes index while a plan change starts a
// second; the first, overtaken, must not put its older result back.
TEST_F(PlanNotesCubitTest, AnOvertakenLoadPublishesNothing) {
  awaitTask(cubit.createNote("Ideas"));
  std::vector<PlanNotesState> seen;
  auto listening = cubit.stream().listen([&](const PlanNotesState& s) { seen.push_back(s); });
  library.gate->holdPrefix = "plan/notes.json";
  platform::Task<void> first = cubit.load();
  ASSERT_TRUE(eventually([&] { return library.gate->held.size() == 1; }));
  library.gate->holdPrefix.reset();
  awaitTask(plan.renameNote(cubit.state().notes.front().id, "Renamed"));
  ASSERT_TRUE(eventually([&] { return !seen.empty() && seen.back().notes.front().title == "Renamed"; }));
  library.gate->release();
  awaitTask(std::move(first));
  platform::testing::runUntilIdle();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(cubit.state().notes.front().title, "Renamed");
}

TEST_F(PlanNotesCubitTest, ClosingAndReopeningTheProjectLoadsAgain) {
  awaitTask(cubit.createNote("Ideas"));
  const data::ProjectSummary summary = library.session->current()->summary;
  library.session->close();
  ASSERT_TRUE(eventually([&] { return cubit.state().notes.empty(); }));
  EXPECT_FALSE(cubit.state().loading);
  awaitTask(library.session->open(summary));
  EXPECT_TRUE(eventually([&] { return cubit.state().notes.size() == 1; }));
}

TEST_F(PlanNotesCubitTest, MovingTheFirstNoteUpChangesNothingButReloads) {
  awaitTask(cubit.createNote("One"));
  awaitTask(cubit.createNote("Two"));
  const auto snapshots = awaitTask(library.folder().snapshots().list()).size();
  awaitTask(cubit.moveNote(cubit.state().notes.front().id, -1));
  EXPECT_EQ(cubit.state().notes.front().title, "One");
  EXPECT_EQ(awaitTask(library.folder().snapshots().list()).size(), snapshots);
}

}  // namespace
}  // namespace tavro::bloc
