/*
 * Checks the tables of written and spoken forms: how their text is loaded, how one key is looked
 * up, and how a walk finds the entries that a text continues with. The large walk test compares
 * the walk with a plain scan over the entries, which shares none of its code. The loaders for
 * quoted rows, character ranges and sorted characters are checked at the end.
 */
#include "text/utf8.h"
#include "text/word_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::normaliser {
namespace {

// The result refers into the table, so a caller that keeps it must keep the table too, as km_table
// does below; a temporary table lasts just to the end of its statement. With no entries, at(0)
// throws, because EXPECT_EQ does not stop the function.
const WordTableEntry& only_entry(const WordTable& table)
{
    EXPECT_EQ(table.entries.size(), 1u);
    return table.entries.at(0);
}

TEST(LoadTsvTable, ReadsColumnsCommentsAndEscapes)
{
    EXPECT_TRUE(load_tsv_table("#\tnumber sign").entries.empty());
    EXPECT_EQ(only_entry(load_tsv_table("\\#\tnumber sign")).written, "#");
    const WordTable km_table = load_tsv_table("km²\tchilometro quadrato\t-0.0001\textra");
    const auto& km = only_entry(km_table);
    EXPECT_EQ(km.spoken, "chilometro quadrato");
    EXPECT_EQ(km.weight, -100);
    // With no second column the spoken form repeats the written one; a tab with nothing after it,
    // as in the abc case below, gives an empty spoken form instead.
    EXPECT_EQ(only_entry(load_tsv_table("förmiddag")).spoken, "förmiddag");
    // A comment after the text goes together with the space before it, but trailing spaces without
    // a comment are kept, and so is a carriage return.
    EXPECT_EQ(only_entry(load_tsv_table("abc # note")).written, "abc");
    EXPECT_EQ(only_entry(load_tsv_table("abc  ")).written, "abc  ");
    EXPECT_EQ(only_entry(load_tsv_table("a\tb\r")).spoken, "b\r");
    EXPECT_EQ(only_entry(load_tsv_table("abc\t")).spoken, "");
    EXPECT_EQ(load_tsv_table("a\n\nb\n").entries.size(), 2u);
}

TEST(LoadTsvTable, ReadsWeightsAsMillionths)
{
    EXPECT_EQ(parse_weight("1"), 1000000);
    EXPECT_EQ(parse_weight("0.5"), 500000);
    EXPECT_EQ(parse_weight(" -2.25 "), -2250000);
    EXPECT_EQ(parse_weight("+3"), 3000000);
    // An integer part that is no number counts as zero, leaving 0.1, which is 100000 millionths.
    EXPECT_EQ(parse_weight("x.1"), 100000);
    // Digits past the sixth decimal are cut off, not rounded: 123456, not 123457.
    EXPECT_EQ(parse_weight("0.1234567"), 123456);
}

TEST(WordTable, ExactLookupGivesTheFirstInFileOrder)
{
    const WordTable table = load_tsv_table("b\tsecond\na\tfirst\nb\tthird\nab\tfourth");
    WordLookup lookup = word_table_get(table, "b");
    const WordTableEntry* first = lookup.next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->spoken, "second");
    const WordTableEntry* again = lookup.next();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->spoken, "third");
    EXPECT_EQ(lookup.next(), nullptr);
    WordLookup missing = word_table_get(table, "c");
    EXPECT_EQ(missing.next(), nullptr);
    // The empty key is a prefix of all the written forms here but equal to none, so an exact
    // lookup finds nothing.
    WordLookup prefix_only = word_table_get(table, "");
    EXPECT_EQ(prefix_only.next(), nullptr);
}

TEST(WordTable, PrefixWalkGivesLongerMatchesInTurn)
{
    const WordTable table = load_tsv_table("ab\nabd\na\nab\tagain");
    const CodePoints text = to_code_points("xabc");
    PrefixWalk walk = word_table_prefix_walk(table, text, 1);
    std::vector<std::pair<std::string, std::size_t>> seen;
    while (auto match = word_table_prefix_next(walk))
        seen.emplace_back(match->entry->spoken, match->consumed);
    // The walk starts at a, after the x, and consumed counts from there. The entry abd drops out
    // because the text goes on with c, and the two ab entries come in file order after the shorter
    // a.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::size_t>>{{"a", 1}, {"ab", 2}, {"again", 2}}));
}

// Every entry whose written form the text continues with from start, as a
// walk must give them: shorter forms first, equal forms in file order.
std::vector<std::pair<std::size_t, std::size_t>> prefixes_by_hand(const WordTable& table, const CodePoints& text,
                                                                  std::size_t start)
{
    std::vector<std::pair<std::size_t, std::size_t>> found; // (code points, entry number)
    for (std::size_t e = 0; e < table.entries.size(); ++e) {
        const CodePoints written = to_code_points(table.entries[e].written);
        // The length test must come first, or std::equal would read past the end of the text.
        // start may be at most text.size(), since the unsigned subtraction would wrap beyond it.
        if (written.size() <= text.size() - start && std::equal(written.begin(), written.end(), text.begin() + start))
            found.emplace_back(written.size(), e);
    }
    // Pairs sort by length, then by entry number. Two prefixes of equal length from the same start
    // are the same form, so this puts repeated forms in file order.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::pair<std::size_t, std::size_t>> walked(const WordTable& table, const CodePoints& text, std::size_t start)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    PrefixWalk walk = word_table_prefix_walk(table, text, start);
    while (auto match = word_table_prefix_next(walk))
        found.emplace_back(match->consumed, static_cast<std::size_t>(match->entry - table.entries.data()));
    return found;
}

TEST(WordTable, PrefixWalkFindsEveryWrittenFormTheTextStartsWith)
{
    // Nodes with one child, a few and many, ASCII and wider code points at
    // the root and below it, repeated forms and an empty one.
    const std::vector<std::string> alphabet = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                                               "A", "0", ".", "é", "€", "\xF0\x9D\x84\x9E"};
    std::vector<WordTableEntry> entries;
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        entries.push_back({alphabet[i], "one", 0});
        // The step of 1, 2 or 3 varies how many second characters follow a first one: 16 after a,
        // 8 after b, 6 after c.
        for (std::size_t j = 0; j < alphabet.size(); j += 1 + i % 3) {
            entries.push_back({alphabet[i] + alphabet[j], "two", 0});
            if ((i + j) % 4 == 0)
                entries.push_back({alphabet[i] + alphabet[j] + alphabet[(i * j) % alphabet.size()], "three", 0});
        }
    }
    entries.push_back({"ab", "again", 0});
    entries.push_back({"", "nothing", 0});
    entries.push_back({"é€é€", "long", 0});
    entries.push_back({"a", "once more", 0});
    const WordTable table = word_table_build(entries);

    std::vector<std::string> texts = {"", "z", "ab", "abc", "é€é€é", "€€€", "A0.", "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"};
    // No entry begins with x, so from 0 just the empty form matches and the entry itself is met
    // from 1. The j after it lets longer forms match as well.
    for (const WordTableEntry& entry : entries)
        texts.push_back("x" + entry.written + "j");
    std::size_t matches = 0;
    for (const std::string& text : texts) {
        const CodePoints points = to_code_points(text);
        // The end of the text is a valid start too, where the empty form alone still matches.
        for (std::size_t start = 0; start <= points.size(); ++start) {
            const auto expected = prefixes_by_hand(table, points, start);
            EXPECT_EQ(walked(table, points, start), expected) << text << " from " << start;
            matches += expected.size();
        }
    }
    // Each entry is found at least once in its own text, and the empty form at each start besides,
    // so a smaller sum would mean that mostly empty lists were compared.
    EXPECT_GT(matches, entries.size());
    EXPECT_TRUE(walked(word_table_build({}), to_code_points("ab"), 0).empty());
}

TEST(LoadTsvPairs, ReadsQuotedFieldsAndLineEnds)
{
    // Unlike load_tsv_table, this loader drops the carriage return of a line end, keeps a blank
    // line as a row without fields and takes # as plain text. A quoted field may hold tabs and
    // newlines, and a doubled quote in it stands for one.
    EXPECT_EQ(load_tsv_pairs("a\tb\r\n\"x\"\"y\"\t"), (std::vector<TsvRow>{{"a", "b"}, {"x\"y", ""}}));
    EXPECT_EQ(load_tsv_pairs("a\n\nb"), (std::vector<TsvRow>{{"a"}, {}, {"b"}}));
    EXPECT_EQ(load_tsv_pairs("\"a\tb\nc\"d\n#x"), (std::vector<TsvRow>{{"a\tb\ncd"}, {"#x"}}));
}

TEST(CharLists, RangesAndSortedCharacters)
{
    EXPECT_EQ(collect_char_ranges("# comment\n0021\t0023\n\n+005F\t005f\n"),
              (CharRanges{{0x21, 0x23}, {0x5F, 0x5F}}));
    EXPECT_THROW(collect_char_ranges("0021 0023"), std::logic_error);
    EXPECT_THROW(collect_char_ranges("00G1\t0023"), std::logic_error);
    // The second a is dropped and the rest is ordered by code point, so the space comes first and
    // é last.
    EXPECT_EQ(sorted_char_list("cabé a"), (std::vector<char32_t>{' ', 'a', 'b', 'c', 0xE9}));
}

} // namespace
} // namespace tavro::normaliser
