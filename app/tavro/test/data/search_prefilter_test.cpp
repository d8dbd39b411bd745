#include "tavro/data/search_prefilter.hpp"

#include "tavro/data/project_search.hpp"

#include "data_test_support.hpp"

#include <tavro_format/fountain_codec.hpp>
#include <tavro_format/markdown_codec.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::data {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::ParagraphKind;
using format::Run;
using testing::bold;
using testing::italic;
using testing::plain;

struct File {
  std::string path;
  std::string bytes;
};

// Files whose text the readers get from bytes that differ from it: emphasis
// inside words, escapes, line breaks, soft wraps, CR LF, headings, notes and
// the marks of Fountain.
std::vector<File> trickyFiles() {
  const DocumentText prose({
      Paragraph("a00001", {plain(u"The lan"), italic(u"tern"), bold(u"s"), plain(u" glow")}),
      Paragraph("a00002", {plain(u"a*b_c\\d#e<f[g]h`i <br> x")}),
      Paragraph("a00003", {bold(u"\u00c4rger "), italic(u"\u00fcber"), plain(u" Stra\u00dfe \u212Aelvin \u017Fun")}),
      Paragraph("a00004", {plain(u"first\nsecond\u2028third")}),
      Paragraph("a00005", {plain(u"snake_case and"), italic(u"_under_"), plain(u"score")}),
      Paragraph("a00006", {plain(u"\U0001F600 emoji\U0001F600face")}, ParagraphKind::heading2),
      Paragraph("a00007", {plain(u"1984. It was - a year")}),
  });
  const DocumentText script({
      Paragraph("b00001", {plain(u"INT. LIGHTHOUSE - NIGHT")}, ParagraphKind::sceneHeading),
      Paragraph("b00002", {plain(u"MARA")}, ParagraphKind::character),
      Paragraph("b00003", {plain(u"quietly")}, ParagraphKind::parenthetical),
      Paragraph("b00004", {plain(u"Keep the lamp lit.")}, ParagraphKind::dialogue),
      Paragraph("b00005", {plain(u"CUT TO:")}, ParagraphKind::transition),
  });
  return {
      {"text/prose.md", format::markdown::encode(prose)},
      {"text/script.fountain", format::fountain::encode(script)},
      // Written by another program: soft wraps, CR LF, underscores and marks.
      {"text/outside.md",
       "Soft\r\nwrapped **bo**ld\\_ly and __strong__ word_s\r\n\r\n# A *head*ing\n\n"
       "Tab\there<br>and \\<br> literally\n"},
  };
}

std::vector<std::u16string> queryFormsOf(std::u16string_view text) {
  return {std::u16string(text), platform::toUpperCase(text), platform::toLowerCase(text)};
}

// For every piece of every paragraph's text, in every case form the search
// would find, the filter must let the file through: it may only ever drop
// files without a match.
TEST(SearchPrefilterTest, NeverDropsAFileThatTheSearchFindsAMatchIn) {
  std::size_t checked = 0;
  for (const File& file : trickyFiles()) {
    const DocumentText decoded = format::ProjectFolder::decodeText(file.path, file.bytes);
    for (const Paragraph& paragraph : decoded.paragraphs()) {
      const std::u16string text = paragraph.plainText();
      for (std::size_t start = 0; start < text.size(); ++start) {
        for (std::size_t length = 1; start + length <= text.size() && length <= 12; ++length) {
          for (const std::u16string& form : queryFormsOf(text.substr(start, length))) {
            const std::string query = platform::toUtf8(form);
            for (const SearchOptions options : {SearchOptions{false, false}, SearchOptions{true, false},
                                                SearchOptions{false, true}, SearchOptions{true, true}}) {
              if (ProjectSearch::pattern(query, options).countMatches(text) == 0) continue;
              ++checked;
              ASSERT_TRUE(SearchPrefilter(query, options.caseSensitive).mayMatch(file.bytes))
                  << "\"" << query << "\" is in " << file.path << " (" << platform::toUtf8(text) << ")"
                  << (options.caseSensitive ? ", case-sensitive" : "");
            }
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 1000u) << "the table must exercise the filter";
}

TEST(SearchPrefilterTest, DropsFilesWithoutTheQueryAndLeavesBadBytesToDecoding) {
  const std::vector<File> files = trickyFiles();
  struct Case {
    std::size_t file;
    std::string query;
    bool caseSensitive;
    bool mayMatch;
  };
  const Case cases[] = {
      {0, "zebra", false, false},
      {0, "LANTERNS", true, false},  // the file has "lanterns" only in lower case
      {0, "LANTERNS", false, true},
      {0, "kelvin", false, true},  // the Kelvin sign folds to k
      {0, "kelvin", true, false},
      {0, "lantern glow", false, false},      // the "s" stands between them
      {0, "\xE2\x80\xA8third", false, true},  // a line separator is stored as <br>
      {2, "soft wrapped", false, true},       // a line end inside a paragraph reads as a space
      {2, "boldly", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchPrefilter(c.query, c.caseSensitive).mayMatch(files[c.file].bytes), c.mayMatch) << c.query;
  }
  EXPECT_TRUE(SearchPrefilter("zebra", false).mayMatch("no \xff zebra here but a stray byte"));
  EXPECT_TRUE(SearchPrefilter("zebra", false).mayMatch("truncated \xE2\x80"));
  EXPECT_TRUE(SearchPrefilter("", false).mayMatch("anything"));
}

// Text that borders and breaks a literal in every way the counter tells
// apart: letters and digits beside it, characters that are not ASCII
// beside and inside it, characters folding to ASCII letters (the Kelvin
// sign to k, the long s to s), repeats that overlap, and lengths that put
// a match across each edge of the bytes looked at together.
std::vector<std::string> counterTexts() {
  std::vector<std::string> texts = {
      "",
      "lantern",
      "Lantern lanterns LANTERN xlantern lantern9 9lantern lantern. \u2019lantern\u2019 \u00e9lantern lantern\u00e9",
      "\u65e5lantern\u65e5 lantern\u00a0lantern \U0001F600lantern lan\u00e9tern lanter",
      "\u212Aat kat KAT k\u212At \u212A\u212A kk 1\u212A 1k 1K \u017Fun sun SUN \u017F\u017Fs",
      "aaaaa aaa a-a-a n a n  a 1984 19845 a.b axb [x]( --> -->\n\ncat",
      "cat\u2019s cat-flap caf\u00e9 cat cat\u0301 cats c\u00e0t CAT2 2cat \u00c9CAT",
  };
  // ASCII throughout, dense with matches and near misses, long enough for
  // many places to be looked at together.
  std::string dense;
  for (int i = 0; i < 6; ++i) dense += "lantern Lanterns xlantern LANTERN. lantern9 _lantern_ catcat cat.cat 1984 1k ";
  texts.push_back(dense);
  texts.push_back(dense + "\u00e9" + dense);
  for (std::size_t before = 0; before <= 40; ++before) {
    texts.push_back(std::string(before, ' ') + "lantern" + std::string(40 - before, ' '));
    texts.push_back(std::string(before, 'l') + "antern" + std::string(before % 3, 'n'));
    texts.push_back(std::string(before, '.') + "\u00e9lantern\u212Aat" + std::string(before % 5, '.'));
    texts.push_back(std::string(before, '.') + "1\u212A" + std::string(before % 4, '.'));
    texts.push_back(std::string(before, ' ') + "cat\u00e9" + std::string(before % 4, ' '));
  }
  // Made up of pieces at random, with a fixed seed.
  const char* pieces[] = {"l", "a", "n",      "t",      "e",      "r",      " ",      "k",       "K",   "s",
                          "1", ".", "\u00e9", "\u212A", "\u017F", "\u65e5", "\u2019", "lantern", "LAN", "ka"};
  unsigned state = 20241230;
  for (int i = 0; i < 300; ++i) {
    std::string text;
    state = state * 1103515245u + 12345u;
    const unsigned length = (state >> 16) % 60;
    for (unsigned k = 0; k < length; ++k) {
      state = state * 1103515245u + 12345u;
      text += pieces[(state >> 16) % std::size(pieces)];
    }
    texts.push_back(text);
  }
  return texts;
}

TEST(LiteralCounterTest, CountsWhatTheSearchPatternCountsInTheBytes) {
  const std::vector<std::string> texts = counterTexts();
  std::size_t matched = 0;
  for (const std::string query : {"lantern",       "LANTERN",  "l",         "K",    "kat", "ka",
                                  "sun",           "1k",       "s",         "aa",   "a",   "n a",
                                  "a.b",           "[x](",     "-->",       "1984", "cat", "lan\u00e9",
                                  "\u00e9lantern", "\u212Aat", "caf\u00e9", "a\tb"}) {
    for (const SearchOptions options : {SearchOptions{false, false}, SearchOptions{true, false},
                                        SearchOptions{false, true}, SearchOptions{true, true}}) {
      const platform::Regex pattern = ProjectSearch::pattern(query, options);
      const LiteralCounter counter(query, options.caseSensitive, options.wholeWords, pattern);
      for (const std::string& text : texts) {
        const std::size_t expected = pattern.countMatchesUtf8(text);
        matched += expected;
        ASSERT_EQ(counter.count(text), expected)
            << "\"" << query << "\" in \"" << text << "\"" << (options.caseSensitive ? ", case-sensitive" : "")
            << (options.wholeWords ? ", whole words" : "");
      }
    }
  }
  EXPECT_GT(matched, 10000u) << "the table must hold matches";
}

// Lines of a file are counted in the file's bytes, which are read past
// each line's ends: what stands beside a line, letters, digits, pieces of
// the query, characters that are not ASCII, or the file's own start and
// end, never counts.
TEST(LiteralCounterTest, CountsEachLineOfAFileAsItsTextAlone) {
  const std::vector<std::string> texts = counterTexts();
  const std::string between[] = {"", "lan", "tern9", "\u00e9", " <!-- p:ab12 -->\n\n", "K", "\u212A"};
  std::size_t matched = 0;
  for (const std::string query :
       {"lantern", "LANTERN", "l", "K", "kat", "1k", "aa", "n a", "-->", "cat", "lan\u00e9", "\u212Aat", "a\tb"}) {
    for (const SearchOptions options : {SearchOptions{false, false}, SearchOptions{true, false},
                                        SearchOptions{false, true}, SearchOptions{true, true}}) {
      const platform::Regex pattern = ProjectSearch::pattern(query, options);
      const LiteralCounter counter(query, options.caseSensitive, options.wholeWords, pattern);
      for (std::size_t shift = 0; shift < std::size(between); ++shift) {
        std::string file;
        std::vector<format::markdown::PlainLine> lines;
        for (std::size_t i = 0; i < texts.size(); ++i) {
          if (i > 0) file += between[(i + shift) % std::size(between)];
          lines.push_back({file.size(), texts[i].size(), {}});
          file += texts[i];
        }
        std::vector<std::size_t> counts;
        counter.countEach(file, lines, counts);
        ASSERT_EQ(counts.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
          const std::size_t expected = pattern.countMatchesUtf8(texts[i]);
          matched += expected;
          ASSERT_EQ(counts[i], expected) << "\"" << query << "\" in \"" << texts[i] << "\" after \""
                                         << between[(i + shift) % std::size(between)] << "\""
                                         << (options.caseSensitive ? ", case-sensitive" : "")
                                         << (options.wholeWords ? ", whole words" : "");
        }
      }
    }
  }
  EXPECT_GT(matched, 10000u) << "the table must hold matches";
}

}  // namespace
}  // namespace tavro::data
