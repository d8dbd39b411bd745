// The project's pronunciations file: read leniently, written trimmed and
// sorted, one entry per word whatever its case.
#include "tavro/data/pronunciation_repository.hpp"

#include "../generated_project.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <fstream>

namespace tavro::data {
namespace {

using tavro::testing::awaitTask;

class PronunciationRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override { library.create("Book", format::ProjectType::novel); }
  std::string file() { return library.projectPath() + "/meta/pronunciations.json"; }
  // Parses the file itself instead of asking the repository, so the assertions see the order and
  // trimming that reached the disk.
  nlohmann::json stored() { return nlohmann::json::parse(std::ifstream(file())); }
  void write(const std::string& text) { std::ofstream(file()) << text; }

  // Must stay above repository, whose initializer dereferences library.session.
  tavro::testing::GeneratedLibrary library;
  PronunciationRepository repository{*library.session};
};

TEST_F(PronunciationRepositoryTest, SetReplacesTheWordIgnoringCaseAndSortsTheList) {
  EXPECT_TRUE(awaitTask(repository.load()).empty()) << "no file yet";
  awaitTask(repository.set("Aelith", "Ay-lith"));
  awaitTask(repository.set(" zed ", " zee "));
  awaitTask(repository.set("Bram", "Brahm"));
  // Once trimmed, this matches "Aelith" without regard to case, so the entry is replaced and takes
  // the new spelling. The order ignores case too: by byte value "Bram" would come before "aelith".
  awaitTask(repository.set("  aelith ", "Eye-lith"));
  EXPECT_EQ(stored(), nlohmann::json::parse(R"({"entries": [
      {"word": "aelith", "say": "Eye-lith"}, {"word": "Bram", "say": "Brahm"}, {"word": "zed", "say": "zee"}]})"));
  awaitTask(repository.remove("BRAM"));
  awaitTask(repository.remove("nobody"));
  const auto left = awaitTask(repository.load());
  EXPECT_EQ(left, (std::vector<Pronunciation>{{"aelith", "Eye-lith"}, {"zed", "zee"}}));
}

TEST_F(PronunciationRepositoryTest, MalformedEntriesAreSkippedAndEmptyWordsNeverWritten) {
  std::filesystem::create_directories(library.projectPath() + "/meta");
  // One entry has two strings. The others have a numeric word, are no object, or lack "say".
  // Loading keeps the spaces of " Kai ".
  write(R"({"entries": [{"word": " Kai ", "say": "Ky"}, {"word": 3, "say": "x"}, "loose", {"word": "Lone"}]})");
  EXPECT_EQ(awaitTask(repository.load()), (std::vector<Pronunciation>{{" Kai ", "Ky"}}));
  // The empty word adds no entry, yet the file is rewritten: "Kai" comes out trimmed and the
  // malformed entries are gone.
  awaitTask(repository.set("", "nothing"));
  EXPECT_EQ(stored(), nlohmann::json::parse(R"({"entries": [{"word": "Kai", "say": "Ky"}]})"));
  // An object where the list belongs reads as no entries instead of throwing.
  write(R"({"entries": {}})");
  EXPECT_TRUE(awaitTask(repository.load()).empty());
}

TEST_F(PronunciationRepositoryTest, WithoutAnOpenProjectLoadIsEmptyAndSetFails) {
  library.session->close();
  platform::testing::runUntilIdle();
  EXPECT_TRUE(awaitTask(repository.load()).empty());
  EXPECT_THROW(awaitTask(repository.set("Aelith", "Ay-lith")), NoProjectOpen);
}

}  // namespace
}  // namespace tavro::data
