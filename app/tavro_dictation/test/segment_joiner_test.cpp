/*
 * Checks with tables of inputs and expected texts how a recognised segment is fitted to the text
 * before it, covering capitals, spacing and punctuation. The joining function and the punctuation
 * clean-up are tested directly, then the joiner object that carries its own context.
 */
#include <tavro_dictation/segment_joiner.hpp>

#include <gtest/gtest.h>

namespace tavro::dictation {
namespace {

struct JoinCase {
  const char* preceding;
  const char* segment;
  const char* expected;
  // Left empty by the cases in which no word has a protected spelling.
  std::set<std::string> vocabulary = {};
};

TEST(JoinMoonshineSegment, FitsTheSegmentToWhatPrecedesIt) {
  // After a comma the first letter is lowered, unless the segment starts with a vocabulary term,
  // "I" or a word with further capitals such as "TV". After a full stop it is raised, and after
  // "..." it stays as it is. Inside a segment, "then. . next?." becomes "then. Next?", but the
  // stops in "e.g." and "p.m." start no new sentence.
  const JoinCase cases[] = {
      {"She nodded,", "The door opened.", "the door opened."},
      {"Ask,", "Mara Quint came.", "Mara Quint came.", {"Mara Quint"}},
      {"Ask,", "Mara Quint came.", "mara Quint came."},
      {"Ask,", "Mara Quinton came.", "Mara Quinton came.", {"Mara Quint"}},  // no word boundary is tested
      {"Ask,", "Mara's hat.", "Mara's hat.", {"Mara"}},
      {"It was late.", "the end", "The end"},
      {"It was late.  ", "the end", "The end"},
      {"and then", "the end", "the end"},
      {"Wait...", "the end", "the end"},
      {"Wait...", "The end", "The end"},
      {"", "hello , world , , then. . next?.", "Hello, world, then. Next?"},
      {"", ". . then", ". Then"},
      {"", "e.g. this works. and that", "E.g. this works. And that"},
      {"", "it was 5 p.m. then. so", "It was 5 p.m. then. So"},
      {"It was late.", ", and then", "And then"},
      {"so,", "I", "I"},
      {"so,", "I’m here", "I’m here"},
      {"so,", "TV tonight", "TV tonight"},
      {"so,", "MacLeod said", "MacLeod said"},
      {"so,", "A dog", "a dog"},
      {"He said “no”—", "Then left", "then left"},
      {"“Stop!”", "“why”", "“Why”"},
      {"", "   ", ""},
      {"", ", ", ""},
      {"", "élan vital", "Élan vital"},
      {"", "42 cats", "42 cats"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joinMoonshineSegment(c.segment, c.vocabulary, c.preceding), c.expected)
        << "after \"" << c.preceding << "\": \"" << c.segment << "\"";
  }
}

TEST(CollapseDoubledPunctuation, KeepsOneMarkAndEllipses) {
  // A stronger mark replaces a comma, so "a, ." gives "a.", while in "why?. no" the question mark
  // stays. Three dots are left whole.
  const std::pair<const char*, const char*> cases[] = {
      {"a,, b", "a, b"},    {"a ,;: b", "a, b"},     {"a, .", "a."},      {"a. . b", "a. b"},
      {"a... b", "a... b"}, {"why?. no", "why? no"}, {"wow ! .", "wow!"}, {"a .", "a."},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(collapseDoubledPunctuation(in), out) << in;
}

TEST(MoonshineSegmentJoiner, PreviewUsesItsPrecedingTextAndVocabulary) {
  MoonshineSegmentJoiner joiner;
  // Empty preceding text counts as the start of a sentence, hence the capital.
  EXPECT_EQ(joiner.preview("mara came"), "Mara came");
  joiner.precedingText = "Ask,";
  EXPECT_EQ(joiner.preview("Mara Quint came"), "mara Quint came");
  // The fields are read at each preview, so the same input now keeps its capital.
  joiner.vocabulary = {"Mara Quint"};
  EXPECT_EQ(joiner.preview("Mara Quint came"), "Mara Quint came");
}

}  // namespace
}  // namespace tavro::dictation
