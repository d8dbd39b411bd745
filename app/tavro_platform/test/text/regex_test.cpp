/*
 * Pins down what a regex finds, counts, replaces and rejects. Spans are half open and count UTF-16
 * code units, or bytes where the search runs over UTF-8. Two helpers reduce matches to their texts
 * or spans, so that tables can state plain expectations. Some tests hold one way of searching to
 * another: countMatches to the number of matches allMatches returns, and repeated firstMatchUtf8
 * calls to the allMatches spans converted to bytes.
 */
#include "tavro_platform/text/regex.hpp"

#include "tavro_platform/text/utf16.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::platform {
namespace {

// Prose with characters above U+FFFF before and inside the matches, so that
// every span is checked in UTF-16 code units.
const std::u16string kCorpus = u"\U0001F600 Zoë met \U0001D4D0nna at 9:30; \U0001F600\U0001F600 Émile said “ja”.";

std::vector<std::u16string> matchedTexts(const Regex& regex, std::u16string_view text) {
  std::vector<std::u16string> found;
  for (const auto& match : regex.allMatches(text))
    found.emplace_back(text.substr(match.span.start, match.span.length()));
  return found;
}

std::vector<TextSpan> spans(const std::vector<RegexMatch>& matches) {
  std::vector<TextSpan> result;
  for (const auto& match : matches) result.push_back(match.span);
  return result;
}

TEST(Regex, SpansCountUtf16CodeUnitsAroundNonBmpCharacters) {
  const Regex word(u"\\p{L}+");
  // The emoji fills units 0 and 1 and the space unit 2, so "Zoë" is {3, 6}. The name at {11, 16}
  // has four letters but five units, as its first letter is a surrogate pair.
  const std::vector<TextSpan> expected{{3, 6}, {7, 10}, {11, 16}, {17, 19}, {31, 36}, {37, 41}, {43, 45}};
  EXPECT_EQ(spans(word.allMatches(kCorpus)), expected);
  EXPECT_EQ(spans(Regex(u"\U0001F600+").allMatches(kCorpus)), (std::vector<TextSpan>{{0, 2}, {26, 30}}));
  EXPECT_EQ(spans(Regex(u".").allMatches(u"a\U0001F600")), (std::vector<TextSpan>{{0, 1}, {1, 3}}))
      << "a dot takes the whole pair";
}

TEST(Regex, FollowsEcmaScriptWhereItMatters) {
  struct Case {
    const char16_t* pattern;
    RegexOptions options;
    std::u16string text;
    std::vector<std::u16string> expected;
  };
  const RegexOptions plain;
  const RegexOptions caseless{.caseInsensitive = true};
  const RegexOptions multiline{.multiline = true};
  // \w, \d and \b know ASCII only, so "Zo" counts as a whole word inside "Zoë", while \s also
  // takes the no-break space and U+FEFF. Without multiline, $ matches only at the very end.
  // Ignoring case pairs É with é but does not stretch ß to "ss". [^] takes any character and []
  // none.
  const std::vector<Case> cases{
      {u"\\w+", plain, u"Zoë café", {u"Zo", u"caf"}},
      {u"\\d+", plain, u"\u0663 42", {u"42"}},
      {u"\\bZo\\b", plain, u"Zoë", {u"Zo"}},
      {u"\\s+", plain, u"a\u00A0b\u2003c\td\uFEFFe", {u"\u00A0", u"\u2003", u"\t", u"\uFEFF"}},
      {u"\\S+", plain, u"a\u00A0b\u2003c", {u"a", u"b", u"c"}},
      {u"[^\\s]+", plain, u"a\u00A0b\u2003c", {u"a", u"b", u"c"}},
      {u"[\\s\\S]+", plain, u"a\nb\u00A0", {u"a\nb\u00A0"}},
      {u"\\s+|[^\\s]+", plain, u"Hi  there\u3000!", {u"Hi", u"  ", u"there", u"\u3000", u"!"}},
      {u"[^]", plain, u"\U0001F600", {u"\U0001F600"}},
      {u"a[]b", plain, u"ab a[]b", {}},
      {u"\\v", plain, u"\x0b\n", {u"\x0b"}},
      {u"a$", plain, u"a\na", {u"a"}},
      {u"a$", multiline, u"a\na", {u"a", u"a"}},
      {u"^\\w", multiline, u"one\r\ntwo\u2028three", {u"o", u"t", u"t"}},
      {u"\\u0041\\u{1F600}", plain, u"A\U0001F600", {u"A\U0001F600"}},
      {u"\\p{Lu}", plain, u"aÉbΣc", {u"É", u"Σ"}},
      {u"(?<![\\p{L}\\p{N}])ann(?![\\p{L}\\p{N}])", caseless, u"Ann, Anna, ANN, 2ann.", {u"Ann", u"ANN"}},
      {u"émile σ \U00010428", caseless, u"ÉMILE Σ \U00010400", {u"ÉMILE Σ \U00010400"}},
      {u"ss", caseless, u"ß", {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(matchedTexts(Regex(c.pattern, c.options), c.text), c.expected) << "case " << i;
  }
}

TEST(Regex, GroupsAndNamedGroups) {
  // Groups are numbered by their opening parentheses, named ones included: hours is 1, the minutes
  // 2 and the optional x 3.
  const Regex time(u"(?<hours>\\d+):(\\d+)(x)?");
  EXPECT_EQ(time.groupCount(), 3u);
  EXPECT_EQ(time.groupNumber(u"hours"), 1u);
  EXPECT_FALSE(time.groupNumber(u"minutes"));
  const auto match = time.firstMatch(kCorpus);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->span, (TextSpan{20, 24}));
  // A group that took no part keeps its slot, so group n is always at index n - 1.
  ASSERT_EQ(match->groups.size(), 3u);
  EXPECT_EQ(match->groups[0], (TextSpan{20, 21}));
  EXPECT_EQ(match->groups[1], (TextSpan{22, 24}));
  EXPECT_FALSE(match->groups[2]) << "a group that took no part";
}

TEST(Regex, SearchingFromAnOffsetStillSeesWhatComesBefore) {
  const Regex afterA(u"(?<=a)b");
  // The offset says where a match may start but does not cut the text: from 1, the "a" at 0 still
  // satisfies the lookbehind.
  EXPECT_EQ(afterA.firstMatch(u"abab", 1)->span, (TextSpan{1, 2}));
  EXPECT_EQ(afterA.firstMatch(u"abab", 2)->span, (TextSpan{3, 4}));
  // An offset beyond the end, here 9 in a text of 4 units, means no match rather than an error.
  EXPECT_FALSE(afterA.firstMatch(u"abab", 9));
  EXPECT_EQ(Regex(u".").firstMatch(u"\U0001F600", 1)->span, (TextSpan{0, 2}))
      << "an offset inside a pair moves back to the pair's start";
}

TEST(Regex, EmptyMatchesMoveOnByAWholeCharacter) {
  // After the empty match at 0 the search steps over both units of the emoji to 2; a step of one
  // unit would land inside the pair. In "baa" the empty match at 3 counts although {1, 3} ends
  // there.
  EXPECT_EQ(spans(Regex(u"x*").allMatches(u"\U0001F600a")), (std::vector<TextSpan>{{0, 0}, {2, 2}, {3, 3}}));
  EXPECT_EQ(spans(Regex(u"a*").allMatches(u"baa")), (std::vector<TextSpan>{{0, 0}, {1, 3}, {3, 3}}));
}

TEST(Regex, CountsTheMatchesThatAllMatchesFinds) {
  struct Case {
    const char16_t* pattern;
    RegexOptions options;
    std::u16string text;
    std::size_t count;
  };
  // Surrogates without a partner have no UTF-8 form, so the UTF-8 count below leaves this text
  // out.
  const std::u16string loneSurrogates{u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
  // Matches do not overlap: "aa" in "aaaaa" gives {0, 2} and {2, 4}, and the last "a" is left
  // over. In the last row the first é, the x at 1, the x at 3 and the final é count, while the x
  // at 4 follows another x and does not.
  const std::vector<Case> cases{
      {u"aa", {}, u"aaaaa", 2},
      {u"x*", {}, u"\U0001F600a", 3},
      {u"a*", {}, u"baa", 3},
      {u".", {}, loneSurrogates, 2},
      {u"stra\u00dfe", {.caseInsensitive = true}, u"STRA\u00DFE Stra\u00dfe strasse", 2},
      {u"\\p{L}+", {}, kCorpus, 7},
      {u"(?<![\\p{L}\\p{N}])cat(?![\\p{L}\\p{N}])", {.caseInsensitive = true}, u"Cat cats cat. concat CAT2 cat", 3},
      {u"q", {}, u"", 0},
      {u"\\C", {}, u"\u00e9a", 2},
      {u"\\C", {}, u"\U0001F600a", 2},
      {u"\u212Aelvin|\u00e9t\u00e9",
       {.caseInsensitive = true},
       u"KELVIN kelvin \u00c9T\u00c9 \u00e9t\u00e9\U0001F600",
       4},
      {u"\\s+", {}, u"a\u00a0\u2028 b\u3000c", 2},
      {u"(?<=\u00e9)x|^\u00e9|\u00e9$", {}, u"\u00e9x\u00e9xx\u00e9", 4},
  };
  for (const Case& c : cases) {
    const Regex regex(c.pattern, c.options);
    EXPECT_EQ(regex.countMatches(c.text), c.count) << toUtf8(c.pattern);
    EXPECT_EQ(regex.countMatches(c.text), regex.allMatches(c.text).size()) << toUtf8(c.pattern);
    // Counted over UTF-8, text without lone surrogates counts the same.
    if (c.text != loneSurrogates) {
      EXPECT_EQ(regex.countMatchesUtf8(toUtf8(c.text)), c.count) << toUtf8(c.pattern);
    }
  }
}

// Walking the matches in UTF-8 from each one's end gives allMatches' spans
// in bytes; a lookbehind sees the text before the offset.
TEST(Regex, FindsInUtf8TheMatchesItFindsInUtf16) {
  struct Case {
    const char16_t* pattern;
    RegexOptions options;
    std::u16string text;
  };
  const std::vector<Case> cases{
      {u"aa", {}, u"aaaaa"},
      {u"(?<![\\p{L}\\p{N}])cat(?![\\p{L}\\p{N}])",
       {.caseInsensitive = true},
       u"\u00e9cat Cat cats cat. \U0001F600cat"},
      {u"\u212Aelvin", {.caseInsensitive = true}, u"KELVIN \u00e9 kelvin \u212Aelvin"},
      {u"(?<=\u00e9)x", {}, u"\u00e9x\u00e9xx\u00e9x"},
  };
  // Turns a UTF-16 offset into a byte offset by encoding the text before it and taking the size.
  // In "éxéxxéx" the x at unit 1 starts at byte 2. The offset must not split a surrogate pair.
  const auto bytes = [](std::u16string_view text, std::size_t units) { return toUtf8(text.substr(0, units)).size(); };
  for (const Case& c : cases) {
    const Regex regex(c.pattern, c.options);
    const std::string utf8 = toUtf8(c.text);
    std::vector<TextSpan> found;
    // Each search starts where the last match ended. An empty match could be found again at the
    // same offset without end, so patterns in this table must match at least one character.
    for (std::optional<TextSpan> span = regex.firstMatchUtf8(utf8, 0); span;
         span = regex.firstMatchUtf8(utf8, span->end)) {
      found.push_back(*span);
    }
    std::vector<TextSpan> expected;
    for (const TextSpan& span : spans(regex.allMatches(c.text))) {
      expected.push_back({bytes(c.text, span.start), bytes(c.text, span.end)});
    }
    EXPECT_EQ(found, expected) << toUtf8(c.pattern);
  }
  // é takes two bytes, so the search starts at the first x, which the lookbehind rejects; the next
  // one is {3, 4}.
  EXPECT_EQ(Regex(u"(?<!\u00e9)x").firstMatchUtf8("\u00e9xx", 2), (TextSpan{3, 4}));
  EXPECT_EQ(Regex(u"x").firstMatchUtf8("ax", 3), std::nullopt);
  // Counting accepts \C over UTF-8, as the test above shows, but finding spans with it throws.
  EXPECT_THROW(Regex(u"\\C").firstMatchUtf8("a", 0), RegexError);
}

TEST(Regex, LoneSurrogatesInTheTextAreNeverPartOfAMatch) {
  const std::u16string text{u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
  // The two halves have "b" between them and so form no pair; the dot passes over both.
  EXPECT_EQ(spans(Regex(u".").allMatches(text)), (std::vector<TextSpan>{{0, 1}, {2, 3}}));
}

TEST(Regex, ReplacementTemplates) {
  const Regex time(u"(?<h>\\d+):(\\d+)");
  const std::u16string text = u"\U0001F600 9:30 or 10:05";
  // $$ gives one dollar sign, $01 is group 1 written with two digits, and $9 stays as written
  // because there is no such group. $` gives the original text before the match, not the text
  // replaced so far: for 10:05 it still contains "9:30".
  const std::vector<std::pair<std::u16string, std::u16string>> cases{
      {u"$2h$1", u"\U0001F600 30h9 or 05h10"},
      {u"[$&]", u"\U0001F600 [9:30] or [10:05]"},
      {u"$<h>", u"\U0001F600 9 or 10"},
      {u"$$1", u"\U0001F600 $1 or $1"},
      {u"$9$", u"\U0001F600 $9$ or $9$"},
      {u"$01", u"\U0001F600 9 or 10"},
      {u"$`|", u"\U0001F600 \U0001F600 | or \U0001F600 9:30 or |"},
  };
  for (const auto& [replacement, expected] : cases) {
    EXPECT_EQ(time.replaceAll(text, replacement), expected) << std::string(replacement.begin(), replacement.end());
  }
  // The only match is the empty one at {2, 2}. $' stands for the text after it, which is empty, so
  // just the two plain quotes are added.
  EXPECT_EQ(Regex(u"$").replaceAll(u"ab", u"'$''"), u"ab''");
}

TEST(Regex, ReplacementByFunctionSeesEachMatch) {
  const Regex word(u"\\p{L}+");
  // The function returns one underscore for each code unit, so the four-letter name that starts
  // with a surrogate pair becomes five.
  const std::u16string replaced =
      word.replaceAll(kCorpus, [](const RegexMatch& match) { return std::u16string(match.span.length(), u'_'); });
  EXPECT_EQ(replaced, u"\U0001F600 ___ ___ _____ __ 9:30; \U0001F600\U0001F600 _____ ____ “__”.");
}

TEST(Regex, EscapedTextMatchesOnlyItself) {
  const std::u16string literal = u"a.b*c(d)[e]{f}|g\\h^$?+/-#_ \U0001F600 \\s";
  const Regex escaped(Regex::escape(literal));
  const std::u16string text = u"x" + literal + u"y";
  const auto match = escaped.firstMatch(text);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->span, (TextSpan{1, 1 + literal.size()}));
  // If the dot and the star kept their special meaning, "aXbbbc" would pass for "a.b*c".
  EXPECT_FALSE(escaped.hasMatch(u"aXbbbc(d)[e]{f}|g\\h^$?+/-#_ \U0001F600 \\s"));
}

TEST(Regex, BadPatternsThrowAClearError) {
  // In turn: an unclosed group, an unclosed class, a lone backslash, a range that runs backwards,
  // a group name used twice and an unknown property.
  for (const char16_t* pattern : {u"(", u"[a", u"\\", u"a{2,1}", u"(?<n>a)(?<n>b)", u"\\p{Nope}"}) {
    try {
      Regex bad(pattern);
      ADD_FAILURE() << "accepted a bad pattern";
    } catch (const RegexError& e) {
      EXPECT_NE(std::string(e.what()).find("is not a valid regular expression"), std::string::npos) << e.what();
    }
  }
  const std::u16string loneSurrogate{u'a', char16_t(0xD83D)};
  // A lone surrogate in a pattern is an error, while one in the text is only passed over. The
  // braces matter: with parentheses the statement would declare a variable called loneSurrogate
  // instead of compiling the pattern.
  EXPECT_THROW(Regex{loneSurrogate}, RegexError);
}

TEST(Regex, AnErrorQuotesALongPatternByItsStart) {
  // Each round adds seven units to the first six, which ends at 100001. The syntax is valid, so
  // only the size can make it fail.
  std::u16string pattern = u"Tobias";
  while (pattern.size() < 100000) pattern += u"\u00e9tobias";
  try {
    Regex tooLarge(pattern);
    ADD_FAILURE() << "compiled a pattern that is to fail";
  } catch (const RegexError& e) {
    const std::string said = e.what();
    EXPECT_TRUE(said.starts_with("The pattern \"Tobias\u00e9tobias\u00e9")) << said.substr(0, 200);
    // The message must stay short however long the pattern is, so it can hold only the pattern's
    // start.
    EXPECT_LT(said.size(), 300u) << said.substr(0, 200);
    EXPECT_NE(said.find("is not a valid regular expression: regular expression is too large"), std::string::npos)
        << said.substr(0, 200);
    // The length named in the message is the pattern's count of UTF-16 units, not of UTF-8 bytes,
    // which would be higher because each é takes two.
    EXPECT_NE(said.find(std::to_string(pattern.size()) + " characters"), std::string::npos) << said.substr(0, 200);
  }
}

}  // namespace
}  // namespace tavro::platform
