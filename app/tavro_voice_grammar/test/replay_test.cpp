/*
 * Feeds a small case file through replayDictation from one string stream to another and compares
 * the complete report.
 */
#include <tavro_voice_grammar/replay.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace tavro::voice {
namespace {

TEST(DictationReplay, RunsEachLineThroughParserAndEditsCarryingQuotes) {
  std::istringstream cases(
      "# comment lines and blank lines are skipped\n"
      "\n"
      "He said\tquote hi\n"
      "He said “Hi\tthere quote\n"
      "Hello.\tcomma\n"
      "The quick fox \tedit delete word\n"
      "abc\tedit select dog\n");
  std::ostringstream out;
  replayDictation(cases, out, GrammarConfig());
  // The second utterance closes its quotation because the open state is carried over from the
  // first. A message line appears for the two editing commands but not for the insertions.
  EXPECT_EQ(out.str(),
            "quote hi\n  actions: Insert[0]: “Hi\n  text:    He said “Hi\n"
            "there quote\n  actions: Insert[0]: there”\n  text:    He said “Hi there”\n"
            "comma\n  actions: Insert[1]:,\n  text:    Hello,\n"
            "edit delete word\n  actions: Run:DeleteUnit(word)\n  text:    The quick\n  message: Deleted word\n"
            "edit select dog\n  actions: Run:Select(dog)\n  text:    abc\n  message: Couldn't find 'dog'\n");
}

}  // namespace
}  // namespace tavro::voice
