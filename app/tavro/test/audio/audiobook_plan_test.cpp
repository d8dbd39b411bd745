/*
 * Plans the fixture's project and checks which sections come out, what is spoken in them, with
 * which voice and with what pause after it. The fixture writes a real project folder and reloads
 * the session, and planAudiobook reads that session together with the cast, which picks the
 * narration for each document. The tests cover the full plan, the variant with titles only and the
 * cases of a blank author and a closed project.
 */
#include <tavro/audio/audiobook_plan.hpp>

#include "audiobook_fixture_book.hpp"

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

using testing::kZezuzMarker;
using tavro::testing::awaitTask;

class AudiobookPlanning : public ::testing::Test {
 protected:
  // Has to stand before session, which is bound to the session inside it when the fixture is
  // built.
  testing::FixtureBook book;
  data::ProjectSession& session = *book.library.session;
  AudiobookCast cast() { return book.cast(); }
};

std::vector<std::string> titlesOf(const std::vector<AudiobookSection>& plan) {
  std::vector<std::string> titles;
  for (const auto& section : plan) titles.push_back(section.title);
  return titles;
}

TEST_F(AudiobookPlanning, MakesASectionPerTopLevelPartWithItsHeading) {
  const auto plan = awaitTask(planAudiobook(session, cast()));
  // The title trimmed of its spaces names the opening section and the sections of loose documents.
  // The excluded folder "Cut" and "Empty", whose one document is blank, give no section.
  EXPECT_EQ(titlesOf(plan), (std::vector<std::string>{"The Harbour", "Dedication", "The Harbour", "Chapter One",
                                                       "Chapter Two", "Chapter Three", "The Harbour", "Afterword"}));
  const std::optional<std::string> narrator = "narrator-voice";
  // The author's spaces are trimmed as well, and both lines get a full stop. The pause after the
  // last opening line is 2.0, so the title has 0.8 when an author follows.
  EXPECT_EQ(plan[0].lines, (std::vector<AudiobookLine>{{"The Harbour.", narrator, 0.8}, {"By Ann Lee.", narrator, 2.0}}));
  ASSERT_EQ(plan[1].lines.size(), 2u);
  EXPECT_EQ(plan[1].lines[0], (AudiobookLine{"Dedication", narrator, 1.2}));
  EXPECT_EQ(plan[1].lines[1].text, "For Ben.");
  // Loose documents have no heading; names are spoken as pronounced.
  ASSERT_EQ(plan[2].lines.size(), 1u);
  EXPECT_EQ(plan[2].lines[0].text, "Rain fell on Marra.");
  // A sub-folder keeps its heading though nothing follows it.
  ASSERT_EQ(plan[3].lines.size(), 3u);
  EXPECT_EQ(plan[3].lines[1].text, "The ship came in.");
  EXPECT_EQ(plan[3].lines[2], (AudiobookLine{"Notes for Marra", narrator, 1.2}));
  // The narrating character's voice and engine read the heading and the scene.
  ASSERT_EQ(plan[4].lines.size(), 2u);
  // The marker stands in the spoken line alone; the section's title above is plain.
  EXPECT_EQ(plan[4].lines[0], (AudiobookLine{std::string(kZezuzMarker) + "Chapter Two", "mara-voice", 1.2}));
  EXPECT_EQ(plan[4].lines[1].voice, "mara-voice");
  // The excluded sub-folder gives neither heading nor lines.
  ASSERT_EQ(plan[5].lines.size(), 2u);
  EXPECT_EQ(plan[5].lines[1].text, "Gulls woke the town.");
  EXPECT_EQ(plan[6].lines.size(), 1u);
  EXPECT_EQ(plan[7].lines[1].text, "Thanks.");
}

TEST_F(AudiobookPlanning, TitlesOnlyHoldsHeadingsAndOnePlaceholderPerDocument) {
  const auto plan = awaitTask(planAudiobook(session, cast(), true));
  // Still eight sections: the folder with the blank document is left out here too.
  ASSERT_EQ(plan.size(), 8u);
  const AudiobookLine placeholder{"", std::nullopt, 0.35};
  // A document stands as one line with no text and no voice, so the number of lines is the same as
  // in the full plan for these one-paragraph scenes.
  EXPECT_EQ(plan[2].lines, std::vector<AudiobookLine>{placeholder});
  EXPECT_EQ(plan[3].lines.size(), 3u);
  EXPECT_EQ(plan[3].lines[1], placeholder);

  const auto titles = awaitTask(spokenTitles(session, cast()));
  std::vector<std::string> texts;
  for (const auto& title : titles) texts.push_back(title.text);
  // The placeholders are gone, and the sections of loose documents add nothing since they have no
  // heading.
  EXPECT_EQ(texts, (std::vector<std::string>{"The Harbour.", "By Ann Lee.", "Dedication", "Chapter One",
                                             "Notes for Marra", std::string(kZezuzMarker) + "Chapter Two",
                                             "Chapter Three", "Afterword"}));
  EXPECT_EQ(titles[5].voice, "mara-voice");
}

TEST_F(AudiobookPlanning, ABookWithoutAuthorOpensWithItsTitleAlone) {
  auto meta = awaitTask(book.library.folder().readMeta());
  meta.author = "  ";
  awaitTask(book.library.folder().writeMeta(meta));
  // The author was changed in the folder, behind the session's back; without reloading, the plan
  // would still be made from the old one.
  awaitTask(session.reload());
  const auto plan = awaitTask(planAudiobook(session, cast()));
  // The title is now the last opening line and so takes the long pause of 2.0 instead of 0.8.
  EXPECT_EQ(plan[0].lines, (std::vector<AudiobookLine>{{"The Harbour.", "narrator-voice", 2.0}}));

  session.close();
  EXPECT_THROW(awaitTask(planAudiobook(session, cast())), data::NoProjectOpen);
}

}  // namespace
}  // namespace tavro::audio
