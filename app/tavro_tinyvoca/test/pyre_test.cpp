/*
 * Tests a regular-expression class that reads Python's pattern syntax, first against python3
 * itself and then against hand-written expectations. The oracle test writes patterns and texts as
 * hex to two files, lets a script list the spans python3 finds, and compares each line with the
 * spans found here. The remaining tests need no python3: they cover meanings, character classes,
 * refused patterns, the matching operations and escaping. Hex is also used in failure messages, so
 * that control characters and unpaired surrogates stay readable.
 */
#include "tavro_tinyvoca/dizione/pyre.hpp"
#include "pattern_corpus.hpp"
#include "python_oracle.hpp"
#include "rule_patterns.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <gtest/gtest.h>
#include <tavro_text/utf.hpp>

#include "tavro_testing/required_tool.hpp"

#include <unistd.h>
#include <fstream>
#include <map>
#include <sstream>

namespace tavro::tinyvoca {
namespace {

using namespace test;

// Writes four digits for each UTF-16 unit, highest first and with no separator, so a pattern
// holding spaces or newlines still fits on one line of a file. For example u"k" becomes "006b",
// and an empty text becomes an empty string.
std::string hexUnits(std::u16string_view text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (char16_t unit : text) {
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
  }
  return out;
}

// Lists each match as start and end, followed by the same pair for each group, with matches joined
// by "; ". A group that took no part gives -1 -1, the span Python reports for it. The pattern
// (\d)?- gives "0 2 0 1" over "4-" and "1 2 -1 -1" over "a-b".
std::string spansOf(const PyRe& re, std::u16string_view text) {
  std::string out;
  for (const PyMatch& m : re.finditer(text)) {
    if (!out.empty()) out += "; ";
    out += std::to_string(m.start()) + " " + std::to_string(m.end());
    for (std::size_t g = 1; g <= m.groupCount(); ++g) {
      const bool took = m.group(g).has_value();
      out += took ? " " + std::to_string(m.start(g)) + " " + std::to_string(m.end(g)) : " -1 -1";
    }
  }
  return out;
}

struct OraclePattern {
  std::string name;
  std::u16string pattern;
  // Initialised by position throughout these tests: the ASCII flag first, then the case-blind
  // flag.
  PyReOptions options;
};

// The rule patterns, the unit patterns over a few unit names, and the
// case-blind cases where Python's equivalences differ from plain folding.
std::vector<OraclePattern> oraclePatterns() {
  std::vector<OraclePattern> out;
  for (const auto& p : detail::rulePatterns()) out.push_back({p.name, p.pattern, p.options});
  // Alternation takes the first branch that fits, so longer names stand before their own
  // beginnings: km/h before km, and mi before m.
  const auto units = detail::unitPatterns(u"km/h|km|m\\.|mi|m");
  out.push_back({"unit", units.unit, {false, true}});
  out.push_back({"dotTimesFollowing", units.dotTimesFollowing, {false, true}});
  out.push_back({"unitAhead", units.unitAhead, {false, true}});
  // The flag in each pair is the ASCII one; ignoring case is on for the whole list. The letter k
  // appears under both settings because the Kelvin sign U+212A equals it only without ASCII.
  for (const auto& [pattern, ascii] : std::vector<std::pair<std::u16string, bool>>{{u"k", false},
                                                                                   {u"k", true},
                                                                                   {u"i", false},
                                                                                   {u"[i-k]+", false},
                                                                                   {u"[a-c]", false},
                                                                                   {u"[^k]+", false},
                                                                                   {u"ss|\u00df", false},
                                                                                   {u"\u00b5", false},
                                                                                   {u"(?-i:k)K", false},
                                                                                   {u"\\bw/o\\b", false}}) {
    out.push_back({"case-blind " + hexUnits(pattern), pattern, {ascii, true}});
  }
  return out;
}

TEST(PyReOracle, RulePatternsMatchAsPythonDoes) {
  TAVRO_REQUIRE_TOOL(pythonAvailable("re"), "python3 is needed as the reference for Python's patterns");
  const auto patterns = oraclePatterns();
  const auto& texts = patternCorpus();
  // The process id keeps test programs running at the same time apart, and clearing the folder
  // first drops what an earlier process with the same id may have left.
  const auto folder = std::filesystem::temp_directory_path() / ("tinyvoca-patterns-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    // Both streams live in this inner block so that they are flushed and closed before python3
    // opens the files.
    std::ofstream patternFile(folder / "patterns.txt");
    for (const auto& p : patterns) {
      const std::string flags = p.options.ascii ? "ai" : p.options.ignoreCase ? "i" : "-";
      patternFile << flags << ' ' << hexUnits(p.pattern) << '\n';
    }
    std::ofstream textFile(folder / "texts.txt");
    for (const auto& t : texts) textFile << hexUnits(t) << '\n';
  }
  const auto dump =
      pythonDump("pattern_spans.py", {(folder / "patterns.txt").string(), (folder / "texts.txt").string()});
  ASSERT_FALSE(dump.empty()) << "python3 could not run the patterns";
  const auto lines = splitLines(readWholeFile(dump));
  // The dump has one line for each pairing of pattern and text, with the texts varying fastest.
  // The loops below advance a single line index in that order, so a wrong count has to stop the
  // test here, before lines are indexed.
  ASSERT_EQ(lines.size(), patterns.size() * texts.size());
  std::size_t line = 0;
  int differences = 0;
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    const PyRe re(patterns[p].pattern, patterns[p].options);
    for (std::size_t t = 0; t < texts.size(); ++t, ++line) {
      // Keeps what follows the first colon. Without a colon, find gives npos, and adding 1 wraps
      // to 0, so the whole line is compared.
      const std::string expected = lines[line].substr(lines[line].find(':') + 1);
      const std::string ours = spansOf(re, texts[t]);
      // The expected part still has the blank after the colon, hence the blank put before our
      // spans. Where neither side has a match, the expected part may be a lone blank or nothing,
      // and both count as equal.
      if ((" " + ours) != expected && !(ours.empty() && expected.empty())) {
        // Differences are all counted, but only the first 20 are printed, so one broken rule
        // cannot flood the log.
        if (++differences <= 20) {
          ADD_FAILURE() << patterns[p].name << " over text " << t << ":\n  ours   " << ours << "\n  python" << expected;
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
  std::filesystem::remove_all(folder);
}

TEST(PyRe, FollowsPythonMeaningsThatTheEngineLacks) {
  struct Case {
    std::u16string pattern;
    PyReOptions options;
    std::u16string text;
    bool found;
  };
  // The rows pin meanings on which engines disagree. A $ also matches before a final newline while
  // \Z does not, a dot refuses \n but takes \r and U+2028, {,3} means zero to three, and {} or {a}
  // is plain text. A ] placed first in a class is a member of it.
  const Case cases[] = {
      {u"a$", {}, u"a", true},
      {u"a$", {}, u"a\n", true},
      {u"a$", {}, u"a\nb", false},
      {u"^.$", {}, u"\n", false},
      {u"^.$", {}, u"\r", true},
      {u"^.$", {}, u"\u2028", true},
      {u"k", {false, true}, u"\u212a", true},
      {u"k", {true, true}, u"\u212a", false},
      {u"i", {false, true}, u"\u0130", true},
      {u"i", {false, true}, u"\u0131", true},
      {u"[a-c]", {false, true}, u"B", true},
      {u"(?-i:x)", {false, true}, u"X", false},
      {u"(?-i:x)y", {false, true}, u"xY", true},
      {u"\\bw/o\\b", {false, true}, u"a W/O b", true},
      {u"\\bw/o\\b", {false, true}, u"aw/ob", false},
      {u"\\bw/o\\b", {false, true}, u"\u00e9w/o", false},
      {u"^a{,3}$", {}, u"aaa", true},
      {u"^a{}$", {}, u"a{}", true},
      {u"^a{,}$", {}, u"a{,}", true},
      {u"^x{a}$", {}, u"x{a}", true},
      {u"^}$", {}, u"}", true},
      {u"^[]a]+$", {}, u"]a", true},
      {u"^[^]]$", {}, u"]", false},
      {u"^[a-]+$", {}, u"a-", true},
      {u"^(a)\\10$", {}, u"aa0", true},
      {u"^(a)\\1$", {false, true}, u"aA", false},
      {u"^\\d+$", {}, u"\u0661\u0662", true},
      {u"^\\d+$", {true, false}, u"\u0661\u0662", false},
      {u"^\\w+$", {}, u"na\u00efve\u00bd", true},
      {u"^\\s+$", {}, u"\u00a0\u3000\x1c", true},
      {u"^\\s$", {}, u"\ufeff", false},
      {u"\\Aab\\Z", {}, u"ab\n", false},
  };
  for (const Case& c : cases) {
    // hasMatch looks anywhere in the text, so rows that must cover it all carry their own anchors.
    // The translated pattern in the message shows whether the translation or the engine caused a
    // difference.
    EXPECT_EQ(PyRe(c.pattern, c.options).hasMatch(c.text), c.found)
        << "pattern " << hexUnits(c.pattern) << " over " << hexUnits(c.text) << " translated as "
        << hexUnits(PyRe::translate(c.pattern, c.options));
  }
}

// The engine answers \w and \d from its own Unicode data; they must be
// Python's classes (which the Unicode oracle checks against python3) for
// every code point. Lone surrogates are left out: the engine never lets
// one take part in a match.
TEST(PyRe, ClassesAgreeWithPythonForEveryCodePoint) {
  const PyRe word(u"\\w"), decimal(u"\\d"), space(u"\\s");
  int differences = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (text::isSurrogate(cp)) continue;
    // Above U+FFFF this is two units, so fullmatch succeeds only if the class takes the surrogate
    // pair as one character.
    const std::u16string one = fromCodePoints(std::u32string(1, cp));
    const bool w = word.fullmatch(one).has_value(), d = decimal.fullmatch(one).has_value();
    const bool s = space.fullmatch(one).has_value();
    // The underscore is the one addition \w makes to the alphanumeric characters. The counter
    // stands after the && so that it grows only on a disagreement; it goes on counting past the
    // ten that are printed.
    if ((w != (cpIsAlnum(cp) || cp == U'_') || d != cpIsDecimal(cp) || s != cpIsSpace(cp)) && ++differences <= 10) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(cp) << ": \\w " << w << " \\d " << d << " \\s "
                    << s;
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(PyRe, RefusesWhatItDoesNotCarryOver) {
  struct Case {
    std::u16string pattern;
    std::string message;
  };
  // The messages are compared whole. For an unsupported group the message quotes the pattern from
  // its parenthesis, five characters at most: (?i)abc is reported as (?i)a, while the shorter (?#
  // appears complete.
  const Case cases[] = {
      {u"(a", "unbalanced parenthesis"},
      {u"[ab", "unterminated class"},
      {u"x\\", "bad escape at end"},
      {u"\\q", "unsupported escape \\q"},
      {u"[\\W]", "unsupported class escape \\W"},
      {u"[\\b]", "unsupported class escape \\b"},
      {u"(?i)abc", "unsupported group (?i)a"},
      {u"(?#", "unsupported group (?#"},
  };
  for (const Case& c : cases) {
    try {
      // Patterns are translated in the constructor, so the refusal comes before any text is
      // searched.
      PyRe re(c.pattern);
      ADD_FAILURE() << "accepted " << hexUnits(c.pattern);
    } catch (const FormatException& e) {
      EXPECT_EQ(e.what(), c.message);
      // The exception carries the entire pattern, not just the part that was refused.
      EXPECT_EQ(e.source(), c.pattern);
    }
  }
  // What the translator passes on but the engine refuses fails on compiling.
  for (const std::u16string pattern : {u")", u"*a", u"a{3,1}"}) {
    // Only the exception type is checked here, since the wording is not the translator's own.
    EXPECT_THROW(PyRe re(pattern), FormatException);
  }
}

TEST(PyRe, OperationsWalkMatchesAsSpecified) {
  // The back reference demands the same gap on both sides of the sign. In "x >=y" a blank before
  // the sign has no partner after it, so the match starts at the sign with an empty gap, which
  // still counts as a group that took part.
  const PyRe gap(u"(?P<gap>[ \\t]?)(?P<sign>>=|<=)(?P=gap)");
  const auto m = gap.search(u"x >= y");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->named(u"gap"), std::u16string_view(u" "));
  EXPECT_EQ(m->named(u"sign"), std::u16string_view(u">="));
  EXPECT_FALSE(m->named(u"other"));
  EXPECT_FALSE(gap.search(u"x >=y")->named(u"gap")->size());

  // findall returns whole matches even when the pattern has a group: "ab" twice, not "a" twice.
  EXPECT_EQ(PyRe(u"(a)b").findall(u"abab"), (std::vector<std::u16string>{u"ab", u"ab"}));
  EXPECT_EQ(PyRe(u",\\s*").split(u"a, b"), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(PyRe(u"z").split(u"a, b"), (std::vector<std::u16string>{u"a, b"}));
  // Empty matches split too: x* matches emptily at 0, 1 and 2 of "ab", which leaves an empty piece
  // at either end.
  EXPECT_EQ(PyRe(u"x*").split(u"ab"), (std::vector<std::u16string>{u"", u"a", u"b", u""}));
  // After an empty match the next attempt starts one character later, so
  // the "a" between the two empty matches is never found.
  EXPECT_EQ(PyRe(u"|a").findall(u"a"), (std::vector<std::u16string>{u"", u""}));
  // The emoji is two units but one character, so the empty matches lie at 0 and 2 and never
  // between its halves.
  EXPECT_EQ(PyRe(u"x*").findall(u"\U0001F600"), (std::vector<std::u16string>{u"", u""}));

  // In a template, a group that took no part expands to nothing, \0 stands for the whole match,
  // and \n stays a backslash and an n.
  const PyRe minus(u"(\\d)?-");
  EXPECT_EQ(minus.subTemplate(u"a-b", u"\\1 minus "), u"a minus b");
  EXPECT_EQ(minus.subTemplate(u"4-", u"[\\0|\\n]"), u"[4-|\\n]");
  EXPECT_EQ(PyRe(u"q").sub(u"text", [](const PyMatch&) { return std::u16string(u"!"); }), u"text");

  const PyRe word(u"[a-z]+");
  // match tries only the given position and does not search onwards, so the digit at 0 makes it
  // fail.
  EXPECT_FALSE(word.match(u"12ab", 0));
  ASSERT_TRUE(word.match(u"12ab", 2));
  EXPECT_EQ(word.match(u"12ab", 2)->text(), u"ab");
  EXPECT_TRUE(PyRe(u"(?<=2)a").match(u"12ab", 2)) << "lookbehind sees the text before the position";
  EXPECT_FALSE(PyRe(u"^a").match(u"12ab", 2)) << "^ matches only at the start of the text";
  EXPECT_TRUE(PyRe(u"a|ab").fullmatch(u"ab")) << "alternatives are retried until one covers the text";
  EXPECT_FALSE(PyRe(u"a").fullmatch(u"ab"));
  // Indexing demands a group that took part and throws otherwise. Asking group() for a number
  // beyond the pattern's single group is a different error.
  EXPECT_THROW((*PyRe(u"(x)?y").search(u"y"))[1], std::logic_error);
  EXPECT_THROW(PyRe(u"(x)?y").search(u"y")->group(2), std::out_of_range);
}

TEST(PyRe, EscapedTextMatchesItself) {
  // Mixes pattern syntax with whitespace, control characters and a non-ASCII letter. Because
  // fullmatch must cover it all, a character left with its special meaning would make the match
  // fail or come out different.
  const std::u16string text = u"a.b*c (d) [e] {f} ?+-|^$\\ &~# \t\n\r\v\f \u00e9";
  const auto m = PyRe(pyEscape(text)).fullmatch(text);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text(), text);
}

}  // namespace
}  // namespace tavro::tinyvoca
