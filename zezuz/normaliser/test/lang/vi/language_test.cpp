// The Vietnamese language object's own pieces: which members the composite
// lets run at a position, the spacing clean-up, the sentence verbaliser's
// short cuts, every candidate written again by rendering, and the range
// tagger's caches against the reading that keeps nothing.

#include "lang/vi/vi_language.h"
#include "lang/vi/taggers/punctuation.h"
#include "lang/vi/taggers/range.h"
#include "lang/vi/taggers/word.h"
#include "lang/vi/verbalizers/verbalizers.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace tavro::normaliser::vi {
namespace {

// Asks the gate about each member separately and collects the numbers of those allowed. Being
// allowed means that a member is run, not that it proposes anything. The position counts code
// points, so 1 in "Hà" is the accented letter.
std::set<std::size_t> members_at(std::string_view text, std::size_t pos)
{
    const CodePoints chars = to_code_points(text);
    std::set<std::size_t> out;
    for (std::size_t m = 0; m < vi_member_count; ++m)
        if (vi_member_runs(static_cast<ViMember>(m), chars, pos))
            out.insert(m);
    return out;
}

// The numbers are ViMember values, so reordering that enum changes every row. Members 0 and 15 run
// in all the cases. Pairs of rows show what a gate looks at: "ngày 5" lets in 4 and 6 where
// "ngày5" does not, "thứ hai" adds 8 to what "thứ" gets, and "0" adds 12 to what "5" gets.
TEST(VietnameseGates, MembersThatRunAtAPosition)
{
    const struct {
        std::string_view text;
        std::size_t pos;
        std::set<std::size_t> members;
    } cases[] = {
        {" ", 0, {0, 15}},
        {"5", 0, {0, 3, 4, 5, 6, 7, 9, 10, 11, 13, 15}},
        {"0", 0, {0, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15}},
        {"(", 0, {0, 12, 14, 15}},
        {"+", 0, {0, 12, 14, 15}},
        {"\u22125", 0, {0, 3, 4, 14, 15}},
        {"-5", 0, {0, 3, 4, 5, 7, 9, 11, 14, 15}},
        {"~5", 0, {0, 1, 15}},
        {",5", 0, {0, 4, 5, 14, 15}},
        {"'90", 0, {0, 4, 6, 14, 15}},
        {"½", 0, {0, 4, 9, 11, 15}},
        {"$5", 0, {0, 3, 4, 15}},
        {"US$5", 0, {0, 3, 4, 13, 14, 15}},
        {"usd", 0, {0, 13, 14, 15}},
        {"ngày 5", 0, {0, 4, 6, 13, 14, 15}},
        {"ngày5", 0, {0, 13, 14, 15}},
        {"tháng 4", 0, {0, 4, 6, 13, 14, 15}},
        {"năm 2020", 0, {0, 4, 6, 13, 14, 15}},
        {"thứ hai", 0, {0, 8, 13, 14, 15}},
        {"thứ", 0, {0, 13, 14, 15}},
        {"km^2", 0, {0, 2, 13, 14, 15}},
        {"kmxyz^2", 0, {0, 13, 14, 15}},
        {"10^6", 0, {0, 3, 4, 5, 6, 7, 9, 10, 11, 13, 15}},
        {"Hà", 1, {0, 14, 15}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(members_at(c.text, c.pos), c.members) << c.text << " at " << c.pos;
}

TEST(VietnameseGates, WhitespaceAloneGetsNoCandidateFromTheMiddleMembers)
{
    const CodePoints chars = to_code_points(" \t\n\r  ");
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        std::vector<SpanCandidate> out;
        vi_composite_tagger().propose(chars, pos, out);
        // Ranks from 1000 to 14999 are those of the middle members. The first and last members lie
        // outside the band and may still propose, in line with the row for " " in the table above,
        // which lets only 0 and 15 run.
        for (const SpanCandidate& c : out)
            EXPECT_FALSE(c.rank >= 1000 && c.rank < 15000) << "rank " << c.rank << " at " << pos;
    }
}

// The span matcher: one mark at a time, its text at once.
TEST(VietnamesePunctuation, OneMarkAtATimeAboveTheTaggers)
{
    const ViPunctuationTagger matcher;
    // In "..." at position 1 only the one full stop is taken, so runs of marks are not joined. The
    // last case starts at the end of its text, where the matcher must propose nothing.
    const struct {
        std::string_view text;
        std::size_t pos;
        std::string_view token; // empty: nothing proposed
    } cases[] = {
        {"50 %", 3, "name: \"%\""}, {"°C", 0, "name: \"°\""}, {"′", 0, "name: \"′\""}, {"″", 0, "name: \"″\""},
        {"...", 1, "name: \".\""}, {"!", 0, "name: \"!\""}, {"~", 0, "name: \"~\""},  {"`", 0, "name: \"`\""},
        {"\"", 0, ""},              {"$", 0, ""},              {"[", 0, ""},              {"]", 0, ""},
        {"\\", 0, ""},             {"a", 0, ""},              {"5", 0, ""},              {" ", 0, ""},
        {"x", 1, ""},
    };
    for (const auto& c : cases) {
        const CodePoints chars = to_code_points(c.text);
        std::vector<SpanCandidate> out;
        matcher.propose(chars, c.pos, out);
        if (c.token.empty()) {
            EXPECT_TRUE(out.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.text;
        // The text is compared straight after propose, with no call to render between them.
        EXPECT_EQ(out[0].text, c.token);
        EXPECT_EQ(out[0].end, c.pos + 1);
        EXPECT_EQ(out[0].weight, 2'100'000);
        EXPECT_EQ(out[0].rank, 0);
    }
}

// Only one space is removed at each place: "x  ." keeps one of its two, and "(  a" becomes "( a".
// A space at the end of the text stays in "a " but goes in "( ", where it follows an opening
// bracket.
TEST(VietnamesePostprocess, SpacesAroundBracketsAndPunctuation)
{
    const struct {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"( a , b )", "(a, b)"}, {"x  .", "x ."},    {"a ", "a "},     {"a", "a"},       {"", ""},
        {"[ x ]", "[x]"},        {"(  a", "( a"},    {"( ", "("},      {"a !", "a!"},    {"{ b } ;", "{b};"},
        {"Xin chào", "Xin chào"}, {"5 ,5", "5,5"},   {"đ )", "đ)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vi_postprocess(std::string(c.in)), c.out) << c.in;
}

// EXPECT is used because ASSERT works only in functions that return void. After a failed parse the
// caller goes on with an empty list, so a second failure may follow the first.
TokenItems items_of(std::string_view token_text)
{
    const std::optional<TokenItems> items = parse_token_text(token_text);
    EXPECT_TRUE(items.has_value()) << token_text;
    return items.value_or(TokenItems{});
}

std::optional<std::string> sentence(std::string_view token_text)
{
    return vi_verbalize_sentence(vi_language(), items_of(token_text));
}

TEST(VietnameseSentence, ItemsAreJoinedOrTheSentenceFails)
{
    EXPECT_EQ(sentence("tokens { name: \"Xin\" } tokens { name: \"chào\" }"), "Xin chào");
    // No items make an empty sentence, which is a success; nullopt is kept for failure. Callers
    // have to tell the two apart.
    EXPECT_EQ(vi_verbalize_sentence(vi_language(), TokenItems{}), "");
    EXPECT_EQ(sentence("tokens { name: \"x\"y\" }"), "x\"y");
    TokenItems quote_and_tab = items_of("tokens { name: \"a\" } tokens { name: \"b\" }");
    // The value is set in the parsed items and does not pass through token text. A quote followed
    // by a tab makes the sentence fail, although a quote followed by a letter is accepted just
    // above. The good first token does not save it: one bad item fails the whole sentence.
    quote_and_tab[1][0].children[0].value = "x\"\ty";
    EXPECT_EQ(vi_verbalize_sentence(vi_language(), quote_and_tab), std::nullopt);
    EXPECT_EQ(sentence("other { name: \"a\" }"), std::nullopt);
    EXPECT_EQ(sentence("tokens { name: \"a\" } tokens { verbatim { name: \"b\" } }"), std::nullopt);
    TokenItems two_fields = items_of("tokens { name: \"a\" }");
    // Gives one item two fields, which the verbaliser refuses. Passing push_back an element of the
    // same vector is allowed, even if the vector has to grow.
    two_fields[0].push_back(two_fields[0][0]);
    EXPECT_EQ(vi_verbalize_sentence(vi_language(), two_fields), std::nullopt);
    // The field orders are tried: a money item written with its amount last.
    EXPECT_EQ(sentence("tokens { money { currency_maj: \"đồng\" integer_part: \"năm\" } }"), "năm đồng");
}

// The short cuts for the common shapes say what the token verbaliser says.
TEST(VietnameseSentence, ShortCutsSpeakAsTheTokenVerbalizer)
{
    // The rows include shapes that could easily part the two paths: empty values, an extra
    // quantity field, and no-break spaces inside a value.
    const std::string_view tokens[] = {
        "time { hours: \"mười\" minutes: \"không\" }",
        "time { hours: \"mười\" minutes: \"năm\" }",
        "time { hours: \"mười\" minutes: \"\" }",
        "money { integer_part: \"năm\" currency_maj: \"đô\u00A0la\" }",
        "money { integer_part: \"năm\" currency_maj: \"\" }",
        "measure { cardinal { integer: \"năm\" } units: \"ki lô mét\" }",
        "measure { cardinal { integer: \"năm\" quantity: \"x\" } units: \"mét\" }",
        "measure { cardinal { integer: \"\" } units: \"mét\" }",
        "cardinal { integer: \"hai\u00A0mươi\" }",
        "cardinal { integer: \"\" }",
        "name: \"a\u00A0b\"",
        "name: \"\"",
    };
    for (const std::string_view token : tokens) {
        const std::string text = "tokens { " + std::string(token) + " }";
        const TokenItems items = items_of(text);
        ASSERT_EQ(items.size(), 1u);
        // items[0][0] is the "tokens" field itself, and its children are what the token verbaliser
        // takes. Both results are optionals, so a token that one side refuses must be refused by
        // the other as well.
        const std::optional<std::string> general = vi_verbalize_fields(items[0][0].children);
        EXPECT_EQ(vi_verbalize_sentence(vi_language(), items), general) << token;
    }
}

// Sentences built from pieces every member reads, and some that none does.
std::string random_sentence(std::mt19937& random)
{
    // Some pieces carry a leading or trailing space and others none, so joining them gives
    // separate words as well as text run together, such as "0912 345" or "1.500tr".
    static const std::string_view pieces[] = {
        "8:30",     " PM",  "8h30p", " giờ",    " phút", "5",       "-",      "–",     " ",    "thế kỷ ",
        "XXI",      "Louis", "IV",   "GS.TS.",  "v.v.",  "&",       "0912",   " 345",  "+84",  "(028)",
        "x^2",      "^",    "-3",    "thứ ",    "14",    "1.500",   ",5",     " triệu", "tr",   "k",
        "Hà Nội",   "%",    "...",   "\u00A0",  "ngày ", "tháng ",  "năm ",   "24:00", "30s",  "1tr5",
        "A.M.",     "ab",   "Km",    "(",       ")",     "'",       "½",      "$",     "đồng", "100",
    };
    // Both bounds are inclusive, hence the minus one in the next line. The standard does not fix
    // how a distribution uses the engine, so the same seed can give other sentences with another
    // standard library.
    std::uniform_int_distribution<std::size_t> count(1, 8);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string text;
    for (std::size_t n = count(random); n > 0; --n)
        text += pieces[pick(random)];
    return text;
}

// Every candidate the composite proposes, rendered, keeps its end, weight
// and rank and gets token text of one item.
TEST(VietnameseComposite, EveryProposedCandidateRendersToOneItem)
{
    std::mt19937 random(20261219);
    const TaggerGroup& composite = vi_composite_tagger();
    for (int round = 0; round < 300; ++round) {
        const std::string text = random_sentence(random);
        const CodePoints chars = to_code_points(text);
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<SpanCandidate> proposed;
            composite.propose(chars, pos, proposed);
            for (const SpanCandidate& c : proposed) {
                // Rendering works on a copy, which leaves the proposed candidate to compare with.
                // Choosing between candidates rests on end, weight and rank, so rendering may fill
                // in the text but must not move these.
                SpanCandidate rendered = c;
                composite.render(chars, pos, rendered);
                EXPECT_EQ(rendered.end, c.end);
                EXPECT_EQ(rendered.weight, c.weight);
                EXPECT_EQ(rendered.rank, c.rank);
                // The wrapper supplies the outer braces that a candidate's text lacks. The pieces
                // contain no "~": an approximate quantity renders as two tokens and would not
                // count as one item.
                const auto items = parse_token_text("tokens { " + rendered.text + " }");
                EXPECT_TRUE(items && items->size() == 1) << text << " at " << pos << ": " << rendered.text;
            }
        }
    }
}

std::vector<std::uint32_t> word_ends(std::span<const char32_t> chars, std::size_t pos)
{
    const ViWordTagger word;
    // The word tagger keeps state for the text being read. It has to be reset here and then taken
    // through the positions from 0 upward, as in a real walk; asking at pos directly would skip
    // the steps before it.
    vi_word_begin_text();
    std::vector<SpanCandidate> out;
    for (std::size_t p = 0; p <= pos; ++p) {
        // Emptied at each position, so that after the loop only the offers made at pos remain.
        out.clear();
        word.propose(chars, p, out);
    }
    std::vector<std::uint32_t> ends;
    for (const SpanCandidate& c : out)
        ends.push_back(c.end);
    return ends;
}

// A word is offered whole from its start; inside a long word the gap
// fillers reach 64 characters and the last 64 ends of the word.
// The runs an address's and an amount's first characters are walked over
// are kept for the text being read and emptied at the next text's first
// position: a text of the same length in the same place reads its own.
TEST(VietnameseComposite, KeepsNothingOfTheLastTextInTheSamePlace)
{
    // Sixteen characters, the same as the text walked before it, so neither length nor place can
    // reveal that the text has changed.
    const std::string_view next = "x 1.2.3 ab 5 USD";
    const auto walked = testing::rendered_offers_in_walk_after(vi_language(), "1a1a1a1a1a1a1a1a", next);
    EXPECT_EQ(walked, testing::rendered_offers_in_walk(vi_language(), to_code_points(next)));
    // Position 2 is where "1.2.3" starts. Offers must exist there, otherwise the comparison above
    // could hold between two empty walks.
    EXPECT_FALSE(walked[2].empty());
}

TEST(VietnameseWord, LongWordsAreOfferedWholeFromTheirStart)
{
    const CodePoints chars = to_code_points(std::string(200, 'a') + " b");
    const std::vector<std::uint32_t> from_start = word_ends(chars, 0);
    ASSERT_EQ(from_start.size(), 200u);
    EXPECT_EQ(from_start.back(), 200u);
    // From 10, the word has 190 characters left. The first 64 ends are 11 to 74 and the last 64
    // are 137 to 200, with nothing offered from 75 to 136.
    std::vector<std::uint32_t> inside = word_ends(chars, 10);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t e = 11; e <= 74; ++e)
        expected.push_back(e);
    for (std::uint32_t e = 137; e <= 200; ++e)
        expected.push_back(e);
    EXPECT_EQ(inside, expected);
    // A word of at most 128 characters after the start gets every end.
    EXPECT_EQ(word_ends(chars, 72).size(), 128u);
    EXPECT_EQ(word_ends(chars, 201), std::vector<std::uint32_t>{202});
}

// The range tagger as its description reads it: the left side read whole,
// the right side read again for every left reading that reaches a dash.
std::vector<SpanCandidate> ranges_without_caches(std::span<const char32_t> chars, std::size_t pos)
{
    // Serves as the plain model that the caching tagger is measured against, so it must keep
    // nothing between calls. The order of the result matters too: left readings in the outer loop,
    // right readings in the inner one.
    std::vector<SpanCandidate> out;
    RangeSide left(chars, pos, false);
    vi_range_side_readings(left);
    for (const RangeSideReading& l : left.readings()) {
        // Empty when no right side can start after this left reading; the reading then gives no
        // range and the next one is tried.
        const std::optional<std::size_t> start = vi_range_right_start(chars, l.end);
        if (!start)
            continue;
        RangeSide right(chars, *start, false);
        vi_range_side_readings(right);
        // The text is the two sides joined by "đến", and the weight is the sum of both sides plus
        // 1,100,000. The end is the right side's alone.
        for (const RangeSideReading& r : right.readings())
            out.push_back({"name: \"" + l.text + " đến " + r.text + "\"", static_cast<std::uint32_t>(r.end),
                           l.weight + 1'100'000 + r.weight, 0});
    }
    return out;
}

// Compares the lists position by position, so the same candidates in another order count as
// different.
bool same(const std::vector<SpanCandidate>& a, const std::vector<SpanCandidate>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].end != b[i].end || a[i].weight != b[i].weight || a[i].rank != b[i].rank)
            return false;
    return true;
}

TEST(VietnameseRange, CachesChangeNoCandidate)
{
    std::mt19937 random(20261220);
    const ViRangeTagger range;
    // Chains such as "1.500 - 2.000 - 3" make the middle number the right side of one range and
    // the left side of the next, where a reading kept from one use can turn up in the other.
    std::vector<std::string> texts = {"5-10", "1.500 - 2.000 - 3", "8:00-17:30", "5 kg và 3-4", "1tr5-2tr-3k"};
    for (int round = 0; round < 300; ++round)
        texts.push_back(random_sentence(random));
    for (const std::string& text : texts) {
        const CodePoints chars = to_code_points(text);
        // Needed before each text, since what the tagger keeps belongs to one text. Within a text
        // it is not called again, so later positions run with whatever the earlier ones left
        // behind, which is the state under test.
        vi_range_begin_text();
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<SpanCandidate> cached;
            range.propose(chars, pos, cached);
            EXPECT_TRUE(same(cached, ranges_without_caches(chars, pos))) << text << " at " << pos;
        }
    }
}

} // namespace
} // namespace tavro::normaliser::vi
