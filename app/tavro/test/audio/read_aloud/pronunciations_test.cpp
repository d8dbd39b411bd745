/*
 * Checks how a list of words and their spoken forms changes text before it is read aloud. The
 * first tests build a list in place and compare what it makes of short texts. The later ones write
 * through a repository, or straight into the project's JSON, and load the list again, so they show
 * what survives storage. Nothing can be stored until the test has created a project.
 */
#include <tavro/audio/read_aloud/pronunciations.hpp>

#include "../../generated_project.hpp"

#include <tavro/data/project_session.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

using tavro::testing::awaitTask;
using tavro::testing::GeneratedLibrary;

TEST(Pronunciations, ReplacesWholeWordsOnly) {
  // The entries share one list so that they compete. "York" comes before "New York", yet the
  // longer word has to win where both could match. " Dr. " carries blanks that must not count in
  // matching, and the blank word must match nothing.
  const Pronunciations list({{"Aelith", "Ay-lith"},
                             {"York", "Yoik"},
                             {"New York", "Noo Yoik"},
                             {" Dr. ", "Doctor"},
                             {"R&D", "research"},
                             {"Ümlaut", "Oomlaut"},
                             {"Quiet", ""},
                             {"   ", "never"}});
  // Case is ignored beyond ASCII too, as "ümlaut" shows. A letter or digit touching the word
  // blocks it ("Aelithan", "Aelith2", "éYork"), but an apostrophe does not. An empty replacement
  // removes the word and leaves the space after it, hence " now".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"AELITH's ring", "Ay-lith's ring"},
      {"Aelithan came", "Aelithan came"},
      {"Aelith2 came", "Aelith2 came"},
      {"aelith, Aelith.", "Ay-lith, Ay-lith."},
      {"New York and York", "Noo Yoik and Yoik"},
      {"Dr. Who at R&D", "Doctor Who at research"},
      {"DrX", "DrX"},
      {"ümlaut", "Oomlaut"},
      {"éYork", "éYork"},
      {"Quiet now", " now"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(list.apply(text), expected) << text;
  EXPECT_EQ(Pronunciations().apply("Aelith"), "Aelith");
}

// A word listed with a straight apostrophe is read where the text has a
// curly one, as typing quotes makes it; one listed curly reads only curly.
TEST(Pronunciations, AStraightApostropheStandsForACurlyOne) {
  const Pronunciations list({{"O'Dwyer", "Oh-dwire"}, {"Ma\u2019at", "Mah-aht"}, {"d'Arcy's", "Darcy's"}});
  // U+2019 matches a listed straight apostrophe at every place in the word, as in "d'Arcy's" with
  // two. The opening quote U+2018 does not.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"O\u2019Dwyer came", "Oh-dwire came"},
      {"O'Dwyer and o\u2019dwyer", "Oh-dwire and Oh-dwire"},
      {"Ma\u2019at and Ma'at", "Mah-aht and Ma'at"},
      {"D\u2019Arcy\u2019s horse", "Darcy's horse"},
      {"O\u2018Dwyer", "O\u2018Dwyer"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(list.apply(text), expected) << text;
}

// A word from the project's list may be of any length: one of 39,000
// letters is replaced where it stands whole, beside the other words.
TEST(Pronunciations, AWordOfAnyLengthIsReplaced) {
  // Six letters are added at a time, so the loop ends at exactly 39,000.
  std::string word = "Tobias";
  while (word.size() < 39000) word += "tobias";
  const Pronunciations list({{"Aelith", "Ay-lith"}, {word, "Toby"}});
  // The second copy has an "s" attached, so it is no whole word and must stay.
  EXPECT_EQ(list.apply("Aelith met " + word + ", not " + word + "s."), "Ay-lith met Toby, not " + word + "s.");
}

// The list read aloud comes from the project's one pronunciations file.
class LoadPronunciationsTest : public ::testing::Test {
 protected:
  Pronunciations loaded() { return awaitTask(loadPronunciations(repository)); }

  GeneratedLibrary library;
  // Built from the library's session, so it has to be declared after the library.
  data::PronunciationRepository repository{*library.session};
};

TEST_F(LoadPronunciationsTest, WithoutAProjectLoadingIsEmptyAndWritingFails) {
  EXPECT_TRUE(loaded().entries().empty());
  EXPECT_THROW(awaitTask(repository.set("Aelith", "Ay-lith")), data::NoProjectOpen);
}

TEST_F(LoadPronunciationsTest, SetReplacesAnyCaseAndSortsAndRemoveKeepsOrder) {
  library.create("Names", format::ProjectType::novel);
  awaitTask(repository.set("Aelith", "Ay-lith"));
  awaitTask(repository.set("Bram", "Braam"));
  // Blanks are trimmed and case is ignored in finding the old entry, whose spelling is then
  // replaced as well: "Aelith" becomes "aelith".
  awaitTask(repository.set("  aelith ", " Ay-leeth "));
  // A blank word is dropped without an error, so two entries remain.
  awaitTask(repository.set("", "nothing"));
  EXPECT_EQ(loaded().entries(), (std::vector<data::Pronunciation>{{"aelith", "Ay-leeth"}, {"Bram", "Braam"}}));
  awaitTask(repository.remove("ZED"));
  awaitTask(repository.remove(" BRAM"));
  EXPECT_EQ(loaded().entries(), (std::vector<data::Pronunciation>{{"aelith", "Ay-leeth"}}));
}

TEST_F(LoadPronunciationsTest, MalformedEntriesAreSkippedAndValuesReadAsTheyStand) {
  library.create("Names", format::ProjectType::novel);
  // Written past the repository's set, which would have trimmed " Aelith ". Of the four items, 7
  // is no object, one lacks "say" and one has a number for its word, so one is left.
  awaitTask(library.folder().writeMetaJson(
      "pronunciations", nlohmann::json::parse(R"({"entries": [{"word": " Aelith ", "say": "Ay-lith"}, 7,
                                                  {"word": "Bram"}, {"word": 3, "say": "x"}]})")));
  EXPECT_EQ(loaded().entries(), (std::vector<data::Pronunciation>{{" Aelith ", "Ay-lith"}}));
  // The entry keeps its blanks, yet matching ignores them.
  EXPECT_EQ(loaded().apply("Aelith!"), "Ay-lith!");
  // A value that is no list reads as an empty list and does not throw.
  awaitTask(library.folder().writeMetaJson("pronunciations", nlohmann::json::parse(R"({"entries": 3})")));
  EXPECT_TRUE(loaded().entries().empty());
}

}  // namespace
}  // namespace tavro::audio
