// The Japanese pieces one by one: the kanji number writer, the tables' rows
// and bytes, the punctuation and plain-character sets, the sentence walk's
// edges, every reading of every class rendered again on random text, and
// the verbaliser's shapes that the golden tables cannot reach.

#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/ja/number_words.h"
#include "lang/ja/tables.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "lang/ja/verbalizers/verbalizers.h"
#include "tag/fields.h"
#include "tag/token_text.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <tuple>

namespace tavro::normaliser::ja {
namespace {

// Checks the Japanese number writer, tables, tagger and verbaliser with fixed examples and with
// random text from fixed seeds. The tests share one tagger, built on first use, and helpers turn
// UTF-8 into code points before calling it. The random tests work in layers: each class reader's
// proposals are rendered by running the same reader again, the tagger's chosen sentence is
// compared with a plain cheapest-path walk, and chosen sentences are parsed and handed to the
// verbaliser. Token text leaves out the first opening and last closing of its tokens wrapper, so
// it has to be wrapped again before parsing.
const JaSentenceTagger& tagger()
{
    static const auto t = ja_tagger_new();
    return *t;
}

// The writer starts from an empty string, so digits it refuses show as an empty result: "05" gives
// "", while "0" gives 零.
std::string kanji(std::string_view digits)
{
    const CodePoints chars = to_code_points(digits);
    std::string out;
    ja_kanji_number(chars, out);
    return out;
}

// Gives nullopt when nothing is proposed; otherwise the tagger must offer exactly one span that
// covers the whole text. EXPECT is used because ASSERT macros return without a value and cannot
// stand in a function that returns one.
std::optional<std::string> sentence_tokens(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    std::vector<SpanCandidate> out;
    tagger().propose(chars, 0, out);
    if (out.empty())
        return std::nullopt;
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().end, chars.size());
    return out.front().text;
}

TEST(JaKanjiNumber, WritesMyriadGroups)
{
    // Digits are cut into groups of four from the right: 123456789 is 1, 2345 and 6789, written
    // with 億 and 万 between them. A thousand is 千 alone but 一千 before 万, as in 10000000. A leading
    // zero, a thirteenth digit, a letter and empty input give nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "一"},          {"10", "十"},       {"11", "十一"},     {"105", "百五"},
        {"1000", "千"},       {"2024", "二千二十四"}, {"10000", "一万"}, {"20000", "二万"},
        {"10010", "一万十"},  {"10000000", "一千万"}, {"100000000", "一億"}, {"110000000", "一億一千万"},
        {"123456789", "一億二千三百四十五万六千七百八十九"}, {"999999999999", "九千九百九十九億九千九百九十九万九千九百九十九"},
        {"0", "零"},          {"00", ""},         {"05", ""},         {"1000000000000", ""},
        {"", ""},             {"1a", ""},
    };
    for (const auto& [digits, words] : cases)
        EXPECT_EQ(kanji(digits), words) << digits;
}

TEST(JaKanjiNumber, GroupsSayOneThousandOnlyWhenAsked)
{
    std::string out;
    ja_kanji_group(out, 1000, true);
    EXPECT_EQ(out, "一千");
    // A zero group writes nothing, so the string is emptied first; otherwise the earlier 一千 would
    // still be there to compare. The value 10000 no longer fits a group of four digits and throws.
    out.clear();
    ja_kanji_group(out, 0, true);
    EXPECT_EQ(out, "");
    EXPECT_THROW(ja_kanji_group(out, 10000, false), std::logic_error);
}

TEST(JaTables, HoldTheirRowsAsGiven)
{
    const std::pair<const WordTable*, std::size_t> counts[] = {
        {&ja_whitelist_table(), 40}, {&ja_month_table(), 12},   {&ja_day_table(), 31},
        {&ja_weekday_table(), 15},   {&ja_era_name_table(), 12}, {&ja_era_abbreviation_table(), 5},
        {&ja_hour_table(), 24},      {&ja_minute_table(), 60},  {&ja_second_table(), 60},
        {&ja_time_word_table(), 23},
    };
    for (const auto& [table, rows] : counts)
        EXPECT_EQ(table->entries.size(), rows);
    // Kept byte for byte, the kana of "mrs." included.
    EXPECT_EQ(ja_whitelist_table().entries[7].written, "mrs.");
    // Indexes count from zero, so the last minute row, 59, says sixty and the last day row, 30,
    // says thirty-one.
    EXPECT_EQ(ja_whitelist_table().entries[7].spoken, "ミシーず");
    EXPECT_EQ(ja_whitelist_table().entries[38].spoken, "p h d");
    EXPECT_EQ(ja_minute_table().entries[59].spoken, "六十");
    EXPECT_EQ(ja_day_table().entries[30].spoken, "三十一");
    // The symbols are read as pairs, "#" among them.
    const auto& symbols = ja_symbol_rows();
    // The size is asserted before row 22 is read, because an index past the end of the vector is
    // undefined.
    ASSERT_EQ(symbols.size(), 23u);
    EXPECT_EQ(symbols[1], (TsvRow{"#", "ハッシュタグ"}));
    EXPECT_EQ(symbols[22], (TsvRow{"º", "度"}));
}

TEST(JaTables, MatchShortestFirstKeepingTableOrder)
{
    // One-character forms fill places 0 to 7 and 月曜日 opens the longer ones at 8. Within one length
    // the table's own order stays, so a change that sorts the rows by spelling would break these
    // places.
    const JaMatchList& weekdays = ja_weekday_order();
    ASSERT_EQ(weekdays.size(), 15u);
    EXPECT_EQ(weekdays[0].written, U"月");
    EXPECT_EQ(weekdays[7].written, U"祝");
    EXPECT_EQ(weekdays[8].written, U"月曜日");
    // Two-character names come first and the six characters of グレゴリオ暦 come last.
    const JaMatchList& eras = ja_era_name_order();
    EXPECT_EQ(eras.front().written, U"令和");
    EXPECT_EQ(eras[5].written, U"西暦");
    EXPECT_EQ(eras[7].written, U"紀元");
    EXPECT_EQ(eras.back().written, U"グレゴリオ暦");
    // Binary search needs these characters in ascending order. The list covers both kinds of era
    // writing: 令 begins a name, R an abbreviation.
    const auto& starts = ja_era_start_chars();
    for (char32_t c : {U'令', U'平', U'グ', U'R', U'M'})
        EXPECT_TRUE(std::binary_search(starts.begin(), starts.end(), c));
}

TEST(JaTagger, SetsPunctuationAndPlainCharacters)
{
    // The cast prints the code point as a number on failure, since C++20 streams do not accept
    // char32_t.
    for (char32_t c : {U'。', U'、', U'!', U'(', U'々', U'ゝ', U'〜', U'<'})
        EXPECT_TRUE(tagger().is_punctuation(c)) << static_cast<std::uint32_t>(c);
    // Brackets are words, named symbols keep their own readings.
    for (char32_t c : {U'[', U']', U'&', U'%', U'¥', U'°', U'あ'})
        EXPECT_FALSE(tagger().is_punctuation(c)) << static_cast<std::uint32_t>(c);
    // Plain and punctuation are separate questions: the bracket and % are not punctuation, yet
    // they are plain.
    for (char32_t c : {U'あ', U'漢', U'ン', U'[', U'%'})
        EXPECT_TRUE(tagger().is_plain(c)) << static_cast<std::uint32_t>(c);
    // At a plain character the walk skips the first eight classes, so a character that can open a
    // longer reading must not count as plain. か is listed for that reason: it can begin から.
    for (char32_t c : {U'第', U'半', U'午', U'令', U'上', U'マ', U'か', U'√', U'M', U'5', U' ', U'。', U'('})
        EXPECT_FALSE(tagger().is_plain(c)) << static_cast<std::uint32_t>(c);
    EXPECT_FALSE(tagger().is_plain(0x1F600));
}

TEST(JaWalk, ProposesOnlyAtTheStartAndOnlyWithTokens)
{
    const CodePoints chars = to_code_points("あい");
    std::vector<SpanCandidate> out;
    tagger().propose(chars, 1, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(sentence_tokens(""));
    // A run of spaces is stepped over but is no token.
    EXPECT_FALSE(sentence_tokens(" \t "));
    // A no-break space and a space form one run that parts the two names without adding a token.
    // The closing brace and "tokens {" in the middle are the join between tokens.
    EXPECT_EQ(sentence_tokens("a\u00A0 b"), "name: \"a\" } tokens { name: \"b\"");
}

TEST(JaWalk, ReadsASpaceInsideAWeekdayGroupAndAMixedFraction)
{
    // The spaces inside the brackets do not break the group: 月 still becomes the weekday field, in
    // its full form 月曜日. です falls into one name token per character.
    EXPECT_EQ(sentence_tokens("5日 ( 月 ) です"),
              "date { day: \"五日\" weekday: \"月曜日\" } } tokens { name: \"で\" } tokens { name: \"す\"");
    // Here the space belongs to the reading, which gives one mixed fraction and not a number
    // followed by a fraction.
    EXPECT_EQ(sentence_tokens("1 1/2"), "fraction { integer_part: \"一\" numerator: \"一\" denominator: \"二\" }");
}

// Every reading a class proposes at every position of random text is
// written again by the same class: proposing and writing never disagree,
// and the text written is token text.
TEST(JaClasses, WriteEveryReadingTheyPropose)
{
    // Digits, separators and pieces of date, time, fraction and era words are packed densely, so
    // that short random strings often form readings.
    const std::u32string alphabet = U"0123456789-./:()（） 年月日時分秒半頃過ぎ間代世紀上旬第番目マイナスと荷の√〜から令和H.R平成"
                                    U"午後月火水金曜・<>brMs。、a";
    // The standard fixes the output of mt19937 for a given seed, and taking the remainder avoids
    // the library distributions, whose results may differ between platforms. A failure can
    // therefore be repeated.
    std::mt19937 random(20261219);
    std::size_t readings = 0;
    for (int round = 0; round < 1000; ++round) {
        std::u32string text;
        const std::size_t length = 1 + random() % 24;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(alphabet[random() % alphabet.size()]);
        const std::span<const char32_t> chars(text);
        for (std::size_t p = 0; p < chars.size(); ++p)
            for (const JaClassReader read : ja_classes) {
                // A fresh list for each reader ties every candidate to the reader and position
                // that made it, which the second run below depends on.
                std::vector<SpanCandidate> proposed;
                ReadingSink sink = ReadingSink::collect(proposed);
                read(tagger(), chars, p, sink);
                for (const SpanCandidate& c : proposed) {
                    // A reading must take at least one character, or a walk could stay in place,
                    // and it must not run past the text.
                    ASSERT_GT(c.end, p);
                    ASSERT_LE(c.end, chars.size());
                    std::string written;
                    // The second run finds the reading again by its end, weight and rank, so the
                    // reader must offer the same three values each time it is called at p.
                    ASSERT_NO_THROW(written = render_by_rerun(c.end, c.weight, c.rank,
                                                              [&](ReadingSink& s) { read(tagger(), chars, p, s); }));
                    EXPECT_TRUE(parse_token_text("tokens { " + written + " }")) << written;
                    ++readings;
                }
            }
    }
    // Guards against an empty pass: if the readers stopped proposing, the loops above would check
    // nothing and still succeed.
    EXPECT_GT(readings, 10000u);
}

// The walk as first written, every offer made as it is found: the sentence
// tagger, which hands a run of marks the best offer of the run instead,
// must choose the same tokens.
std::optional<std::pair<std::string, std::int64_t>> plain_walk(std::span<const char32_t> chars)
{
    // The best way found so far to reach one position: its cost, the number of digit-holding
    // readings and the rank sum, with the previous position and the class needed to trace the path
    // back.
    struct Cell {
        bool reached = false;
        std::int64_t cost = 0, rank = 0;
        std::uint32_t digits = 0;
        std::size_t back = 0, klass = 0;
        SpanCandidate reading{};
    };
    // Running count of digits before each position. For "a12" it holds 0, 0, 1, 2, so a span holds
    // a digit exactly when the count at its end exceeds the count at its start.
    std::vector<std::uint32_t> digits(chars.size() + 1, 0);
    for (std::size_t i = 0; i < chars.size(); ++i)
        digits[i + 1] = digits[i] + (is_decimal_digit(chars[i]) ? 1 : 0);
    std::vector<Cell> cells(chars.size() + 1);
    cells[0].reached = true;
    // Extends the path ending at p by one reading. Class and rank are added as one number, so
    // class 2 with rank 5 adds 2005; blank runs add nothing.
    const auto offer = [&](std::size_t p, const SpanCandidate& r, std::size_t klass, bool blank) {
        Cell next{true, cells[p].cost + r.weight, cells[p].rank + (blank ? 0 : static_cast<std::int64_t>(klass) * 1000 + r.rank),
                  cells[p].digits + (digits[r.end] > digits[p] ? 1 : 0), p, klass, r};
        Cell& to = cells[r.end];
        // Cost decides first, then fewer digit-holding readings, then the lower rank sum. At equal
        // cost "12" read as one number beats "1" and "2" apart. The strict comparison keeps the
        // earlier offer on a full tie.
        if (!to.reached || std::tie(next.cost, next.digits, next.rank) < std::tie(to.cost, to.digits, to.rank))
            to = next;
    };
    // Readings lead forward, so by the time a position is visited all offers that end there have
    // been made and its cell is final.
    for (std::size_t p = 0; p < chars.size(); ++p) {
        if (!cells[p].reached)
            continue;
        if (is_span_white(chars[p])) {
            std::size_t e = p;
            while (e < chars.size() && is_span_white(chars[e]))
                ++e;
            // Class 9 marks a blank run in this walk and must stay clear of the indexes of
            // ja_classes, since the trace back skips it.
            offer(p, {{}, static_cast<std::uint32_t>(e), 0, 0}, 9, true);
        }
        for (std::size_t k = tagger().is_plain(chars[p]) ? 8 : 0; k < ja_classes.size(); ++k) {
            std::vector<SpanCandidate> found;
            ReadingSink sink = ReadingSink::collect(found);
            ja_classes[k](tagger(), chars, p, sink);
            for (const SpanCandidate& r : found)
                offer(p, r, k, false);
        }
    }
    if (!cells.back().reached)
        return std::nullopt;
    std::vector<std::string> texts;
    // Follows the back links from the end to position 0 and inserts at the front, which restores
    // reading order.
    for (std::size_t at = chars.size(); at != 0; at = cells[at].back) {
        const Cell& c = cells[at];
        if (c.klass == 9)
            continue;
        const JaClassReader read = ja_classes[c.klass];
        texts.insert(texts.begin(), render_by_rerun(c.reading.end, c.reading.weight, c.reading.rank,
                                                    [&](ReadingSink& s) { read(tagger(), chars, c.back, s); }));
    }
    // Text made of blanks alone reaches the end at no cost but holds no token, and counts as no
    // reading.
    if (texts.empty())
        return std::nullopt;
    return std::pair{join_tokens(texts), cells.back().cost};
}

TEST(JaWalk, ChoosesAsAWalkOfEveryOfferWould)
{
    // Marks are repeated in the alphabet to make runs of them common, since runs are where the
    // tagger takes its shorter way.
    const std::u32string alphabet = U"!!!。。、「」(（)〜〜から<>br-12/.3 月年時分半第マイナス";
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::u32string text;
        const std::size_t length = 1 + random() % 20;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(alphabet[random() % alphabet.size()]);
        const auto expected = plain_walk(text);
        std::vector<SpanCandidate> out;
        tagger().propose(text, 0, out);
        // Both must agree on whether there is a reading at all; the assert also keeps front() from
        // being called on an empty list.
        ASSERT_EQ(out.empty(), !expected) << to_utf8(text);
        if (!expected)
            continue;
        EXPECT_EQ(out.front().text, expected->first) << to_utf8(text);
        EXPECT_EQ(out.front().weight, expected->second) << to_utf8(text);
    }
}

// Counts the leaves of a parsed token: a nested field counts as the fields inside it, not as one
// itself.
std::size_t quoted_fields(const FieldList& fields)
{
    std::size_t count = 0;
    for (const TokenField& field : fields)
        count += field.kind == TokenField::Kind::nested ? quoted_fields(field.children) : 1;
    return count;
}

// Counts quoted values in the raw text by their opening colon, space and quote. A date with day
// and weekday gives 2; the name before a brace is not counted. A key written twice counts twice
// here but once after parsing.
std::size_t written_fields(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(": \""); at != std::string_view::npos; at = text.find(": \"", at + 1))
        ++count;
    return count;
}

// Whatever the tagger reads, the verbaliser speaks: no token of a chosen
// path has a shape that no field order speaks, nor a key written twice,
// which the token text reader would fold into one and so lose a value.
TEST(JaWalk, ChoosesOnlyTokensThatSpeakWhole)
{
    // Whole words are drawn instead of single characters, so that ten draws can build long dates,
    // times and ranges. 月 is listed twice and comes up more often.
    const std::u32string pieces[] = {
        U"2024", U"1", U"05", U"-", U"/", U".", U":", U" ", U"年", U"月", U"日", U"時", U"分", U"秒", U"半", U"頃",
        U"過ぎ", U"間", U"年代", U"世紀", U"上旬", U"第", U"番目", U"マイナス", U"と", U"荷", U"分の", U"√", U"〜",
        U"から", U"令和", U"H.", U"午後", U"(", U")", U"（", U"）", U"月", U"火", U"曜日", U"・", U"<br>", U"Mr.",
        U"。", U"あ", U"\"", U"(月)", U" (火)",
    };
    std::mt19937 random(11);
    for (int round = 0; round < 5000; ++round) {
        std::u32string text;
        const std::size_t length = 1 + random() % 10;
        for (std::size_t i = 0; i < length; ++i)
            text += pieces[random() % std::size(pieces)];
        std::vector<SpanCandidate> out;
        tagger().propose(text, 0, out);
        if (out.empty())
            continue;
        const auto items = parse_token_text("tokens { " + out.front().text + " }");
        ASSERT_TRUE(items) << to_utf8(text);
        std::size_t parsed = 0;
        // The counts are summed over all tokens of the sentence, because the raw text is counted
        // in one go.
        for (const FieldList& item : *items)
            parsed += quoted_fields(item);
        EXPECT_EQ(parsed, written_fields(out.front().text)) << to_utf8(text) << ": " << out.front().text;
        EXPECT_TRUE(ja_verbalize_sentence(*items)) << to_utf8(text) << ": " << out.front().text;
    }
}

TEST(JaVerbalizer, CutsBackWhatAFailedTokenWrote)
{
    // Hours with seconds but no minutes is a shape the verbaliser does not speak. The 前 stands for
    // words written by earlier tokens, which a failure must leave as they were.
    const auto items = parse_token_text("tokens { time { hours: \"三時\" seconds: \"五秒\" } }");
    ASSERT_TRUE(items);
    std::string out = "前";
    EXPECT_FALSE(ja_verbalize_fields(items->front().front().children, out));
    EXPECT_EQ(out, "前");
}

TEST(JaVerbalizer, SpeaksASentenceOnlyWhenEveryItemSpeaks)
{
    const auto good =
        parse_token_text("tokens { name: \"あ\" } tokens { fraction { numerator: \"一\" denominator: \"二\" } }");
    ASSERT_TRUE(good);
    // The denominator is spoken first, and the two tokens are joined without a space.
    EXPECT_EQ(ja_verbalize_sentence(*good), "あ二分の一");
    // The first token could be spoken, but the second cannot, so the whole sentence is refused and
    // no partial text comes back.
    const auto bad = parse_token_text("tokens { name: \"あ\" } tokens { money { amount: \"五\" } }");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(ja_verbalize_sentence(*bad));
    const auto not_tokens = parse_token_text("words { name: \"あ\" }");
    ASSERT_TRUE(not_tokens);
    EXPECT_FALSE(ja_verbalize_sentence(*not_tokens));
}

TEST(JaVerbalizer, SaysRootsAndRefusesASecondRoot)
{
    std::string out;
    EXPECT_TRUE(ja_verbalize_root_number("√二", out));
    EXPECT_EQ(out, "ルート二");
    // A root sign after the first one makes the call fail; what the string holds afterwards is not
    // checked.
    EXPECT_FALSE(ja_verbalize_root_number("√二√", out));
}

} // namespace
} // namespace tavro::normaliser::ja
