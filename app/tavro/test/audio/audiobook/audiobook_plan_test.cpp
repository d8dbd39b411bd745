/*
 * Plans a small fixture book and compares the sections line by line: text, voice and the pause
 * after it. The full plan is held against the segments that reading aloud produces for the same
 * scenes, so both ask for audio under the same text and voice. The titles-only plan and
 * spokenTitles are then checked against the same headings, and the last test covers a missing
 * author and a closed session.
 */
#include <tavro/audio/audiobook/audiobook_plan.hpp>

#include "audiobook_book.hpp"

#include <tavro/audio/read_aloud/pronunciations.hpp>
#include <tavro/audio/rendered/audio_segments.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::audio {
namespace {

using tavro::testing::awaitTask;
using testing::kZezuzMarker;

class AudiobookPlanning : public ::testing::Test {
 protected:
  testing::AudiobookBook book;
  // Refers into book, so it has to be declared after it.
  data::ProjectSession& session = book.session;
};

std::vector<std::string> titlesOf(const std::vector<AudiobookSection>& plan) {
  std::vector<std::string> titles;
  for (const auto& section : plan) titles.push_back(section.title);
  return titles;
}

TEST_F(AudiobookPlanning, MakesASectionPerTopLevelPartOpenedByItsHeading) {
  const Cast cast = book.cast();
  const auto plan = awaitTask(planAudiobook(session, cast));
  // Loose documents gather under the book's title; the excluded folder and
  // the folder of blank documents give no section.
  ASSERT_EQ(titlesOf(plan), (std::vector<std::string>{"The Lantern", "Dedication", "The Lantern", "Chapter 1: Aelith",
                                                      "Chapter 2", "Chapter 3", "The Lantern"}));
  const std::optional<std::string> mara = book.maraVoice;
  // The opening pauses 0.8 after the title and 2.0 after the author, the last line before the book
  // begins.
  EXPECT_EQ(plan[0].lines, (std::vector<AudiobookLine>{{"The Lantern.", mara, 0.8}, {"By Ann Lee.", mara, 2.0}}));
  EXPECT_EQ(plan[1].lines.front(), (AudiobookLine{"Dedication", mara, 1.2}));
  // A section of loose documents has no heading line, so the document's own text is its only line.
  ASSERT_EQ(plan[2].lines.size(), 1u);
  EXPECT_EQ(plan[2].lines[0].text, "Dusk came early.");
  EXPECT_EQ(plan[6].lines.size(), 1u);

  // Headings are spoken with the pronunciations; an empty sub-folder keeps its heading.
  const auto& one = plan[3].lines;
  EXPECT_EQ(one.front(), (AudiobookLine{"Chapter 1: Ay-lith", mara, 1.2}));
  EXPECT_EQ(one.back(), (AudiobookLine{"Notes on Ay-lith", mara, 1.2}));
  // Between them, exactly the segments reading aloud stores audio under.
  std::vector<AudiobookLine> segments;
  data::PronunciationRepository repository(session);
  const auto pronunciations = awaitTask(loadPronunciations(repository));
  // Scene order matters, because the segments are compared as one sequence with the chapter's
  // lines.
  for (const auto& scene : {book.book.scenes[0], book.book.scenes[1]}) {
    const auto* node = session.current()->structure.find(scene);
    for (const auto& segment : awaitTask(documentSegments(session, *node, cast.at(scene), pronunciations))) {
      segments.push_back({segment.text, segment.voice, segment.pauseAfter});
    }
  }
  // Leaving out the first and last line removes the chapter heading and the empty sub-folder's
  // heading checked above.
  EXPECT_EQ(std::vector<AudiobookLine>(one.begin() + 1, one.end() - 1), segments);
  // Makes sure the comparison covered a voice other than the narrator's; with one voice
  // throughout, a plan that ignored the cast could pass.
  EXPECT_TRUE(std::any_of(segments.begin(), segments.end(),
                          [&](const AudiobookLine& line) { return line.voice == book.tomVoice; }));

  // Each heading is read by its own folder's narration: nobody's voice for
  // the chapter narrated from outside, Tom's voice and engine for his.
  EXPECT_EQ(plan[4].lines.front(), (AudiobookLine{"Chapter 2", std::nullopt, 1.2}));
  // The marker is part of the line's text, in front of the heading, so it also belongs to what is
  // looked up or spoken.
  EXPECT_EQ(plan[5].lines.front(), (AudiobookLine{std::string(kZezuzMarker) + "Chapter 3", book.tomVoice, 1.2}));
  // The excluded sub-folder gives neither heading nor lines.
  EXPECT_EQ(plan[5].lines.size(), 2u);
}

TEST_F(AudiobookPlanning, TitlesOnlyKeepsHeadingsAndOnePlaceholderPerDocument) {
  const auto plan = awaitTask(planAudiobook(session, book.cast(), true));
  ASSERT_EQ(plan.size(), 7u);
  // Stands for a whole document, however many segments it has: no text, no voice, and a pause of
  // 0.35.
  const AudiobookLine placeholder{"", std::nullopt, 0.35};
  const std::optional<std::string> mara = book.maraVoice;
  // The chapter's two scenes give two placeholders between the headings.
  EXPECT_EQ(plan[3].lines,
            (std::vector<AudiobookLine>{
                {"Chapter 1: Ay-lith", mara, 1.2}, placeholder, placeholder, {"Notes on Ay-lith", mara, 1.2}}));
  EXPECT_EQ(plan[2].lines, std::vector<AudiobookLine>{placeholder});

  const auto titles = awaitTask(spokenTitles(session, book.cast()));
  // The same headings in plan order, without placeholders. The seven sections give 2, 1, 0, 2, 1,
  // 1 and 0 titles, as loose documents add none.
  EXPECT_EQ(titles, (std::vector<std::pair<std::string, std::optional<std::string>>>{
                        {"The Lantern.", mara},
                        {"By Ann Lee.", mara},
                        {"Dedication", mara},
                        {"Chapter 1: Ay-lith", mara},
                        {"Notes on Ay-lith", mara},
                        {"Chapter 2", std::nullopt},
                        {std::string(kZezuzMarker) + "Chapter 3", book.tomVoice}}));
}

TEST_F(AudiobookPlanning, ABookWithoutAuthorOpensWithItsTitleAlone) {
  awaitTask(session.updateMeta(
      [](const format::ProjectMeta& meta) {
        format::ProjectMeta changed = meta;
        // An author of blanks only counts as no author.
        changed.author = "  ";
        return changed;
      },
      "test"));
  const auto plan = awaitTask(planAudiobook(session, book.cast()));
  // The title is now the last opening line, so it takes the pause of 2.0 in place of 0.8.
  EXPECT_EQ(plan[0].lines, (std::vector<AudiobookLine>{{"The Lantern.", book.maraVoice, 2.0}}));

  // The cast is made while the session is open, so the exception can only come from planning.
  const Cast cast = book.cast();
  session.close();
  EXPECT_THROW(awaitTask(planAudiobook(session, cast)), data::NoProjectOpen);
}

}  // namespace
}  // namespace tavro::audio
