/*
 * Runs tables of sample texts through three functions that ready text for speech: one cuts it into
 * sentences, one gives a sentence its final mark, and one splits a piece further. The samples are
 * UTF-8 literals, turned into UTF-16 for the call and back for the comparison, so a failed row
 * prints readable text.
 */
#include <tavro_tinyvoca/frontend/sentences.hpp>

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

namespace tavro::tinyvoca {
namespace {

using platform::toUtf16;
using platform::toUtf8;

std::vector<std::string> utf8(const std::vector<std::u16string>& texts) {
  std::vector<std::string> out;
  for (const auto& text : texts) out.push_back(toUtf8(text));
  return out;
}

struct Cut {
  const char* text;
  std::vector<std::string> pieces;
};

// A full stop alone does not cut: "Mr.", an initial, "no." and a small letter after the stop keep
// the text together. Leading dots are dropped when a sentence follows them, yet stay when no cut
// is found, as in the row with two dashes.
TEST(Sentences, CutWhereASentenceEnds) {
  const std::vector<Cut> cases{
      {"It rained. We stayed in.", {"It rained.", "We stayed in."}},
      {"Mr. Smith came. Dr. J. Watson left.", {"Mr. Smith came.", "Dr. J. Watson left."}},
      {"He said no. Then he went.", {"He said no. Then he went."}},
      {"She asked why. and went", {"She asked why. and went"}},
      {"\"Stop!\" Nobody did.", {"\"Stop!\"", "Nobody did."}},
      {"Wait… 3 more. (Then) go.", {"Wait…", "3 more.", "(Then) go."}},
      {"... Then it ended. (3) --", {"Then it ended.", "(3) --"}},
      {"... -- \"Then\"", {"... -- \"Then\""}},
      {"Go. ... Stop. --- then.", {"Go. ...", "Stop. --- then."}},
      {"... Then. ---", {"Then. ---"}},
      {"a\t\tb\n\ufeffc.", {"a b c."}},
      {"   ", {}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(utf8(sentences(toUtf16(text))), pieces) << text;
}

// Closing quotes and brackets are looked through, so a stop inside them counts. A text that gets a
// mark loses its trailing blanks first; one that needs none comes back unchanged, blanks included.
TEST(Sentences, FinishedGivesAFinalMarkOnlyWhereNoneIs) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"Hello there  ", "Hello there."},
      {"He said (yes)", "He said (yes)."},
      {"\"Come in\"", "\"Come in\"."},
      {"Are you there?  ", "Are you there?  "},
      {"He said \"yes.\"", "He said \"yes.\""},
      {"first, ", "first, "},
      {"Wait …", "Wait …"},
      {"wait ;", "wait ;"},
      {"wait --", "wait --."},
      {" \t", " \t"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(toUtf8(finished(toUtf16(text))), expected) << text;
}

// Clause marks stay with the piece on their left. Without one the words are halved with the odd
// word on the left, five giving three and two; a single word gives no pieces.
TEST(Sentences, ShorterSplitsAtClausesElseInHalves) {
  const std::vector<Cut> cases{
      {"When it rained, we stayed in", {"When it rained,", "we stayed in"}},
      {"one; two: three — four", {"one;", "two:", "three —", "four"}},
      {"one two three four five", {"one two three", "four five"}},
      {"one two", {"one", "two"}},
      {"antidisestablishmentarianism", {}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(utf8(shorter(toUtf16(text))), pieces) << text;
}

}  // namespace
}  // namespace tavro::tinyvoca
