#include "tavro_tinyvoca/dizione/align.hpp"
#include "phone_text.hpp"

#include <gtest/gtest.h>

namespace tavro::tinyvoca {
namespace {

using test::words;

std::string shown(const std::optional<std::vector<std::u16string>>& chunks) {
  if (!chunks) return "none";
  std::string out;
  for (const std::u16string& chunk : *chunks) out += (out.empty() ? "" : "|") + platform::toUtf8(chunk);
  return out;
}

// Scores as a dictionary count would give them: the usual spellings score
// high, so the alignment has to prefer them over one letter per symbol.
Aligner fixtureAligner() {
  return Aligner(AlignScores{
      {u"K", {{u"c", -1}, {u"k", -1}, {u"x", -2}}},
      {u"AE", {{u"a", -1}}},
      {u"T", {{u"t", -1}, {u"tt", -1.5}}},
      {u"N", {{u"kn", -2}, {u"n", -1}}},
      {u"AY", {{u"igh", -2}, {u"i", -3}}},
      {u"S", {{u"", -2}, {u"s", -1}}},
      {u"R", {{u"r", -1}}},
      {u"EY", {{u"\u00e9", -1}}},
  });
}

TEST(Align, SplitsWordsIntoTheLikeliestChunks) {
  const Aligner aligner = fixtureAligner();
  const struct {
    const char* word;
    const char* symbols;
    const char* chunks;
  } cases[] = {
      {"cat", "K AE1 T", "c|a|t"},
      {"knight", "N AY1 T", "kn|igh|t"},
      // Stress digits do not change a vowel's scores.
      {"knight", "N AY0 T", "kn|igh|t"},
      {"knight", "N AY2 T", "kn|igh|t"},
      // A symbol may be silent, and every letter still lands in a chunk.
      {"x", "K S", "x|"},
      {"catt", "K AE1 T", "c|a|tt"},
      // Characters are code points: é is one letter.
      {"ré", "R EY1", "r|é"},
      // Unseen pairs and equal scores: the first symbol takes the fewest letters
      // that reach the best total.
      {"abc", "B1 B2", "ab|c"},
      {"ab", "Q Q", "a|b"},
      {"", "S", ""},
      // More than four letters per symbol, or no symbols, give none.
      {"abcdefghi", "B D", "none"},
      {"cat", "", "none"},
      {"", "", "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(aligner.align(platform::toUtf16(c.word), words(c.symbols))), c.chunks)
        << c.word << " " << c.symbols;
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
