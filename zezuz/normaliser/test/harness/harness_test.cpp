// The shared language checks find the faults they exist for, and name the
// file and row, or the sentence and candidate: characters that must be
// escaped, inputs that are not NFC, answers that differ from a table,
// oracle differences nobody allowed, allowed differences that no longer
// occur, and span proposers that break their contract with the lattice.

#include "harness/contract_checker.h"
#include "harness/golden_tables.h"
#include "harness/oracle_compare.h"
#include "harness/table_file.h"
#include "support/toy_language.h"
#include "text/utf8.h"
#include "wrapper/normalise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace tavro::normaliser::harness {
namespace {

using ::testing::_;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives each test a folder of its own, named after process and test, so that tests running side by
// side in several processes do not touch each other's files.
class HarnessFiles : public ::testing::Test {
protected:
    // Binary mode keeps the bytes as given, without line end translation. The stream is a
    // temporary and closes at the end of its statement, so the file is complete when the path is
    // returned.
    std::string write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(folder_);
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A folder that was never created is no error for remove_all, so tests that write nothing can
    // use the fixture.
    ~HarnessFiles() override { std::filesystem::remove_all(folder_); }

private:
    std::filesystem::path folder_ = std::filesystem::path(::testing::TempDir()) /
                                    ("tn-harness-" + std::to_string(getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Each case holds one bad row, which must give exactly one problem and must not appear among the
// rows.
TEST_F(HarnessFiles, TablesRefuseRawLookAlikesBadEscapesNfdInputsAndWrongWidths)
{
    struct Case {
        const char* row;
        const char* problem;
    };
    const Case cases[] = {
        {"New\u00A0York\tNew York\n", "raw U+00A0 (write it as an escape, e.g. \\u00A0)"},
        {"soft\u00ADhyphen\tx\n", "raw U+00AD"},
        {"zero\u200Bwidth\tx\n", "raw U+200B"},
        {"narrow\u202Fspace\tx\n", "raw U+202F"},
        {"\uFEFFmark\tx\n", "raw U+FEFF"},
        {"Cafe\u0301\tCafé\n", "the input \"Cafe\u0301\" is not NFC"},
        {"bad\\q\tx\n", "unknown escape \\q"},
        {"short\\u00A\tx\n", "four hexadecimal digits"},
        {"one field only\n", "1 fields, expected 2 to 3"},
        {"a\tb\tc\td\n", "4 fields, expected 2 to 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string path = write("sentences.tsv", std::string("# a comment\n\n") + c.row);
        const TableFile table = read_sentences(path);
        EXPECT_THAT(table.problems, ElementsAre(AllOf(HasSubstr(path + ":3: "), HasSubstr(c.problem))));
        EXPECT_THAT(table.rows, IsEmpty());
    }
}

TEST_F(HarnessFiles, EscapesReadAsTheCharactersTheyStandFor)
{
    const TableFile table =
        read_sentences(write("sentences.tsv", "New\\u00A0York\\tnow\\\\\tCafe\\u0301 and Café\n\\u0023hash\tx\n"));
    EXPECT_THAT(table.problems, IsEmpty());
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].fields[0], "New\u00A0York\tnow\\");
    // Only inputs must be NFC; the spoken column may hold what it likes.
    EXPECT_EQ(table.rows[0].fields[1], "Cafe\u0301 and Café");
    EXPECT_EQ(table.rows[1].fields[0], "#hash");
}

// Lines are judged one by one, comments included, and the last line counts even without a line
// break at its end. Only the table name and the line are given, not a line number.
TEST(EmbeddedTables, LinesNotInNormalFormCAreNamedWithTheirTable)
{
    struct Table {
        std::string_view name;
        std::string_view (*text)();
    };
    const Table tables[] = {
        {"composed", [] { return std::string_view("caf\u00E9\tx\n# \u00E9\n"); }},
        {"decomposed", [] { return std::string_view("a\tb\ncafe\u0301\tx\nlast e\u0301"); }},
    };
    EXPECT_THAT(lines_not_in_nfc(tables),
                ElementsAre("decomposed: cafe\u0301\tx", "decomposed: last e\u0301"));
}

// A file that cannot be opened must be reported and not pass for an empty table, which every check
// would accept.
TEST_F(HarnessFiles, AMissingTableIsAProblem)
{
    EXPECT_THAT(read_words("/nonexistent/words.tsv").problems, ElementsAre(HasSubstr("cannot be read")));
}

// The toy language reads digit runs digit by digit.
TEST_F(HarnessFiles, TableAnswersThatDifferNameTheirRow)
{
    const testing::ToyLanguage toy("pa");
    const Normalise normalise = [&](std::string_view text) { return normalize_guarded(toy, text); };
    const std::string sentences = write("sentences.tsv", "day 12\tday one two\nday 3\tday four\n");
    EXPECT_THAT(check_sentences(toy, normalise, read_sentences(sentences)),
                ElementsAre(HasSubstr(sentences + ":2: \"day 3\" gave \"day three\", expected \"day four\"")));

    // The spoken column is right here, so the only problem comes from the third column.
    const std::string tags = write("tags.tsv", "7\tseven\ttokens { cardinal { integer: \"8\" } }\n");
    EXPECT_THAT(check_sentences(toy, normalise, read_sentences(tags)),
                ElementsAre(HasSubstr(tags + ":1: \"7\" chose \"tokens { cardinal { integer: \"7\" } }\"")));

    // In "ab 12" the digits start at position 3 and end at 5. Row 1 fits exactly. Row 2 wants a
    // text nobody proposes. Row 3 forbids what row 1 found, whose rank 0 lies within 0..999. Row 4
    // finds the word reading of tagger 1, whose own rank 0 becomes 1000.
    const std::string readers = write("readers.tsv",
                                      "ab 12\t3\t+\t5\t0\t0\tcardinal { integer: \"12\" }\n"
                                      "ab 12\t3\t+\t5\t*\t*\tcardinal { integer: \"13\" }\n"
                                      "ab 12\t3\t-\t5\t*\t0..999\t*\n"
                                      "ab 12\t0\t+\t2\t*\t1000\tname: \"ab\"\n");
    EXPECT_THAT(check_readers(toy, read_readers(readers)),
                ElementsAre(HasSubstr(readers + ":2: \"ab 12\" at 3 proposed no 5/*/* \"cardinal { integer: \"13\" }\""),
                            HasSubstr(readers + ":3: \"ab 12\" at 3 proposed end 5")));

    // The second item parses, but its field is not one that makes the toy language say "one", so
    // the row must fail.
    const std::string tokens = write("tokens.tsv", "cardinal { integer: \"12\" }\tone two\ncardinal { x: \"1\" }\tone\n");
    EXPECT_THAT(check_tokens(toy, read_tokens(tokens)), ElementsAre(HasSubstr(tokens + ":2: ")));

    const std::string words = write("words.tsv", "plain\n5\n");
    EXPECT_THAT(check_words(normalise, read_words(words)),
                ElementsAre(HasSubstr(words + ":2: the plain word \"5\" came back as \"five\"")));
}

// Goes through the C entry with the real "en" language and not the toy one. With two rows, threads
// 0 to 3 start at the first and 4 to 7 at the second (4 * 2 / 8 = 1). Each thread still meets the
// wrong row once, which makes eight problems.
TEST_F(HarnessFiles, EveryThreadsWrongAnswerNamesItsRowAndThread)
{
    const std::string path = write("sentences.tsv", "12 apples\ttwelve apples\n7 pears\teight pears\n");
    const auto problems = check_sentences_on_threads(read_sentences(path), "en", 8);
    ASSERT_EQ(problems.size(), 8u);
    for (std::size_t t = 0; t < 8; ++t)
        EXPECT_THAT(problems, Contains(HasSubstr(path + ":2: thread " + std::to_string(t) +
                                                 " gave \"seven pears\", expected \"eight pears\"")));
}

// Toy proposers, each breaking one rule of the contract.
enum class Fault { none, empty_text, moves_weight, rewrites_text, unstable_render, bad_text, end_past, remembers };

// Breaks at most one rule at a time, chosen by the fault, so a test can tell which check answered.
// With Fault::none it keeps the contract.
class FaultyTagger : public Tagger {
public:
    explicit FaultyTagger(Fault fault) : fault_(fault) {}

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // Proposes at the start of a sentence that begins with x and nowhere else, so one faulty
        // candidate is expected per run.
        if (pos != 0 || chars.empty() || chars[0] != 'x')
            return;
        // The bad text lacks its closing quote. The two faults without text leave it to render,
        // which fills it in only for unstable_render.
        std::string text = fault_ == Fault::empty_text || fault_ == Fault::unstable_render ? ""
                           : fault_ == Fault::bad_text                                   ? "name: \"x"
                                                                                          : "name: \"ex\"";
        // The text depends on the length of the sentence seen before. A new tagger answers "0" for
        // "x 1", then "3" for "x 123", and "5" when "x 1" comes again.
        if (fault_ == Fault::remembers)
            text = "name: \"" + std::to_string(last_length_) + "\"";
        last_length_ = chars.size();
        // One past the end: 5 for the four characters of "x 12". Otherwise the candidate covers
        // just the x.
        const std::uint32_t end = fault_ == Fault::end_past ? static_cast<std::uint32_t>(chars.size() + 1) : 1;
        out.push_back({std::move(text), end, 0, 0});
    }

    // Render normally leaves the candidate alone, which is right when the text was given at
    // proposal. For empty_text this same inaction is the fault.
    void render(std::span<const char32_t>, std::size_t, SpanCandidate& candidate) const override
    {
        switch (fault_) {
        case Fault::moves_weight: candidate.weight += 1; break;
        case Fault::rewrites_text: candidate.text = "name: \"why\""; break;
        // The counter grows with every call, so no two renders of one tagger agree.
        case Fault::unstable_render: candidate.text = "name: \"" + std::to_string(++renders_) + "\""; break;
        default: break;
        }
    }

private:
    // The counters below are mutable because propose and render are const; that is how a tagger
    // can carry state from one text to the next.
    Fault fault_;
    mutable std::size_t last_length_ = 0;
    mutable int renders_ = 0;
};

// ElementsAre demands a single problem, so a fault must neither go unseen nor set off a second
// check, and the digit tagger beside it must give none.
TEST(ContractChecker, NamesTheSentenceAndCandidateOfEveryBrokenRule)
{
    struct Case {
        Fault fault;
        const char* problem; // empty: none
    };
    const Case cases[] = {
        {Fault::none, ""},
        {Fault::empty_text, "proposed without text, and render left it empty"},
        {Fault::moves_weight, "render changed end, weight or rank to 1, 1, 0"},
        {Fault::rewrites_text, "render changed the proposed text to \"name: \"why\"\""},
        {Fault::unstable_render, "two renders differ"},
        {Fault::bad_text, "does not parse as token text"},
        {Fault::end_past, "past the sentence of 4 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // A new tagger for each case, so its counters start at zero.
        const FaultyTagger faulty(c.fault);
        testing::ToyLanguage toy("pa");
        const testing::DigitTagger digits;
        // The order in this list gives the index in the messages: the faulty tagger is tagger 0.
        toy.set_taggers({&faulty, &digits});
        const auto problems = CheckedLanguage(toy).run("x 12").problems;
        if (std::string_view(c.problem).empty())
            EXPECT_THAT(problems, IsEmpty());
        else
            EXPECT_THAT(problems, ElementsAre(AllOf(HasSubstr("\"x 12\": candidate of tagger 0 at 0.."),
                                                    HasSubstr(c.problem))));
    }
}

// One run cannot show this fault, as the candidate is valid each time. It takes check_inputs,
// which repeats the inputs after different neighbours.
TEST(ContractChecker, FindsATaggerThatKeepsStateFromThePreviousText)
{
    const FaultyTagger remembers(Fault::remembers);
    const testing::DigitTagger digits;
    testing::ToyLanguage toy("pa");
    toy.set_taggers({&remembers, &digits});
    // "x 1" comes first on a new tagger and later after "x 123", so the remembered length differs
    // between its two runs.
    const auto problems = check_inputs(toy, {{"a.tsv:1", "x 1"}, {"a.tsv:2", "x 123"}});
    ASSERT_FALSE(problems.empty());
    EXPECT_THAT(problems[0], HasSubstr("a.tsv:"));
    EXPECT_THAT(problems[0], HasSubstr("\" the first time"));

    // The same inputs with a tagger that keeps nothing must pass, so the problem above does not
    // come from the order of the runs alone.
    const FaultyTagger steady(Fault::none);
    toy.set_taggers({&steady, &digits});
    EXPECT_THAT(check_inputs(toy, {{"a.tsv:1", "x 1"}, {"a.tsv:2", "x 123"}}), IsEmpty());
}

// Reads a digit run of two or more digits whole and without its last digit,
// ranked in the order it reports them; a shuffling reader reports them the
// other way round when asked for text, as a reader whose order depends on
// what it builds would.
class OrderedReader final : public Tagger {
public:
    explicit OrderedReader(bool shuffles) : shuffles_(shuffles) {}

    // Propose and render share read, so the text belongs to the same reading as long as read
    // reports in the same order both times.
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        ReadingSink sink = ReadingSink::collect(out);
        read(chars, pos, sink);
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        // Runs read again with a sink that wants text and takes the reading that fits the
        // candidate; if none fits, rendering fails.
        render_by_rerun(candidate, [&](ReadingSink& sink) { read(chars, start, sink); });
    }

private:
    // Expects a digit run at pos. For "123" it reports ends 3 and 2, ranked 0 and 1 in the order
    // of reporting.
    void read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
    {
        std::size_t end = pos;
        while (end < chars.size() && chars[end] >= '0' && chars[end] <= '9')
            ++end;
        // A single digit without its last would be an empty span, whose end is not after its
        // start.
        if (end - pos < 2)
            return;
        std::vector<std::size_t> ends{end, end - 1};
        // Only rendering is shuffled, so end 2 now has rank 0 and end 3 rank 1. Neither pair was
        // proposed.
        if (shuffles_ && sink.wants_text())
            std::swap(ends[0], ends[1]);
        std::int32_t rank = 0;
        // The text is built in a callback, so a sink that only collects candidates need not pay
        // for it.
        for (const std::size_t e : ends)
            sink.emit(e, 5, rank++, [&] { return "cardinal { integer: \"" + to_utf8(chars.subspan(pos, e - pos)) + "\" }"; });
    }

    bool shuffles_;
};

// Both candidates must be named, also the one the lattice did not choose. The words "not read
// again" are none of the checker's own; they reach the problem through the exception that render
// throws.
TEST(ContractChecker, NamesTheCandidateOfAReaderThatRendersInAnotherOrder)
{
    const testing::DigitTagger digits;
    testing::ToyLanguage toy("pa");
    const OrderedReader steady(false);
    toy.set_taggers({&steady, &digits});
    EXPECT_THAT(CheckedLanguage(toy).run("123 x").problems, IsEmpty());

    const OrderedReader shuffled(true);
    toy.set_taggers({&shuffled, &digits});
    EXPECT_THAT(CheckedLanguage(toy).run("123 x").problems,
                ElementsAre(AllOf(HasSubstr("\"123 x\": candidate of tagger 0 at 0..3 weight 5 rank 0"),
                                  HasSubstr("not read again")),
                            AllOf(HasSubstr("candidate of tagger 0 at 0..2 weight 5 rank 1"),
                                  HasSubstr("not read again"))));
}

// A sentence with words, punctuation, brackets and two numbers, so that several kinds of candidate
// are rendered and checked.
TEST(ContractChecker, TheToyLanguageKeepsTheContract)
{
    const testing::ToyLanguage toy("pa");
    const CheckedRun run = CheckedLanguage(toy).run("On day 12, (3) more.");
    EXPECT_THAT(run.problems, IsEmpty());
    EXPECT_THAT(run.token_text, HasSubstr("tokens { cardinal { integer: \"12\" } }"));
}

// Our words against an oracle's, for the numbers 1 to 3.
std::vector<std::string> differences(const std::string& fixture_rows, const std::string& allowed_rows,
                                     const std::string& folder)
{
    // The function indexes a table of four words, so the range 0 to 3 of the reading must not grow
    // without it.
    const Reading cardinal{"cardinal", [](std::uint64_t n) -> std::optional<std::string> {
                               const char* words[] = {"zero", "un", "deux", "cents mille"};
                               return words[n];
                           },
                           0, 3, ""};
    std::filesystem::create_directories(folder);
    // The fixture opens with oracle, version and locale. The oracle name "other" is what allowed
    // rows must begin with.
    std::ofstream(folder + "/oracle.tsv") << "# oracle: other\n# version: 1.0\n# locale: fr\n" << fixture_rows;
    std::ofstream(folder + "/allowed.tsv") << allowed_rows;
    AllowList allowed = AllowList::read(folder + "/allowed.tsv");
    // Problems of the allow list come before those of the comparison, and the tests rely on that
    // order.
    std::vector<std::string> out = allowed.problems();
    for (std::string& p : compare_fixture(cardinal, 3, read_fixture(folder + "/oracle.tsv"), allowed))
        out.push_back(std::move(p));
    return out;
}

TEST_F(HarnessFiles, OracleDifferencesMustBeAllowedAndAllowedOnesMustOccur)
{
    // The name is made from a file in the fixture's folder, so this folder is removed along with
    // it.
    const std::string folder = write("x", "") + ".d";
    const std::string rows = "1\tUn\n2\tdeux\n3\tcent mille\n";
    // Case, hyphens and spaces do not count; 3 differs.
    EXPECT_THAT(differences(rows, "", folder),
                ElementsAre("other\t3\t(reason) ours \"cents mille\", theirs \"cent mille\""));
    // The three forms of an allowed row: a number, a fragment with our words left of the arrow and
    // theirs right, and a star for everything.
    EXPECT_THAT(differences(rows, "other\t3\tthe plural stays\n", folder), IsEmpty());
    EXPECT_THAT(differences(rows, "other\tcents mille \u2192 cent mille\tthe plural stays\n", folder), IsEmpty());
    EXPECT_THAT(differences(rows, "other\t*\tset aside\n", folder), IsEmpty());
    // A rule for another oracle allows nothing here.
    EXPECT_THAT(differences(rows, "icu/cardinal\t3\tnot this one\n", folder),
                ElementsAre(HasSubstr("other\t3\t")));
    // Stale rows: a number that does not differ, a fragment found nowhere.
    EXPECT_THAT(differences(rows, "other\t3\tthe plural stays\nother\t2\tno longer\n", folder),
                ElementsAre(AllOf(HasSubstr("allowed.tsv:2: "), HasSubstr("\"2\" of other matches no difference"))));
    // The first row covers the real difference, so the fragment that occurs nowhere is the only
    // problem left.
    EXPECT_THAT(differences(rows, "other\t3\tok\nother\tdix \u2192 dis\tgone\n", folder),
                ElementsAre(HasSubstr("allowed.tsv:2: the allowed difference \"dix \u2192 dis\"")));
    // Rows without a reason, or with a what that is none of the three forms.
    EXPECT_THAT(differences(rows, "other\t3\t\n", folder), ElementsAre(HasSubstr("gives no reason"), _));
    // A refused row allows nothing, so the difference at 3 is still reported as the second
    // problem.
    EXPECT_THAT(differences(rows, "other\tthree\tx\n", folder),
                ElementsAre(HasSubstr("is no number, fragment rule or *"), _));
}

// Each comparison below changes one thing: the words, the rule set or the locale.
TEST_F(HarnessFiles, IcuDifferencesAreNamedAndALocaleIcuLacksIsReported)
{
    const Reading counting{"cardinal",
                           [](std::uint64_t n) -> std::optional<std::string> {
                               return n == 3 ? "trois" : n == 2 ? "deux" : "un";
                           },
                           1, 3, "%spellout-cardinal-masculine"};
    // Ours and ICU's words agree for 1 to 3, so even an empty allow list must leave no problem.
    const OracleAdapter french{{counting}, 3, "fr", 0};
    AllowList nothing = AllowList::read(write("none.tsv", ""));
    EXPECT_THAT(compare_with_icu(french, nothing).problems, IsEmpty());

    // Says "un" for every number. That is right for 1, so only 2 and 3 are reported.
    const OracleAdapter wrong{{Reading{"cardinal", [](std::uint64_t) -> std::optional<std::string> { return "un"; },
                                       1, 3, "%spellout-cardinal-masculine"}},
                              3, "fr", 0};
    EXPECT_THAT(compare_with_icu(wrong, nothing).problems,
                ElementsAre("icu/cardinal\t2\t(reason) ours \"un\", theirs \"deux\"",
                            "icu/cardinal\t3\t(reason) ours \"un\", theirs \"trois\""));

    // French has separate masculine and feminine rule sets but none under the bare name. The wrong
    // name must give one problem and not one for each number.
    Reading unknown = counting;
    unknown.icu_rule_set = "%spellout-cardinal";
    EXPECT_THAT(compare_with_icu(OracleAdapter{{unknown}, 3, "fr", 0}, nothing).problems,
                ElementsAre("icu/cardinal: ICU's fr spell-out has no rule set %spellout-cardinal"));

    // Odia has no spell-out in ICU 72: ICU falls back, and nothing is compared.
    const IcuComparison missing = compare_with_icu(OracleAdapter{{counting}, 3, "or", 0}, nothing);
    // No problems does not mean agreement here: a caller must read this flag to tell the two
    // apart.
    EXPECT_TRUE(missing.locale_missing);
    EXPECT_THAT(missing.problems, IsEmpty());
}

// The text read back starts with a version line, followed by one line per number: the number asked
// and what the parser made of its words.
TEST(OracleWords, ReadBackNamesEveryNumberThatCameBackAsAnother)
{
    const Reading counting{"cardinal", [](std::uint64_t n) { return std::optional<std::string>(n == 2 ? "two" : "n"); },
                           0, 3, ""};
    // 2 is spoken "two" and comes back as 20, so it alone is named.
    EXPECT_THAT(compare_read_back(counting, {1, 2, 3}, "p", "1.0\n1\t1\n2\t20\n3\t3\n"),
                ElementsAre("p: 2 \"two\" read back as 20"));
    EXPECT_THAT(compare_read_back(counting, {1, 2}, "p", "1.0\n1\t1\n2\t2\n"), IsEmpty());
    // A parser that stops early must not pass on the strength of the lines it did print.
    EXPECT_THAT(compare_read_back(counting, {1, 2}, "p", "1.0\n1\t1\n"), ElementsAre("p: read 1 of 2 numbers back"));
    EXPECT_THAT(compare_read_back(counting, {1}, "p", "1.0\n1\terror\n"),
                ElementsAre("p: 1 \"n\" read back as error"));
    // Each line must repeat the number whose turn it is; otherwise an answer could be held against
    // the wrong number.
    EXPECT_THAT(compare_read_back(counting, {1}, "p", "1.0\n5\t5\n"), ElementsAre("p: printed \"5\t5\" out of turn"));
    EXPECT_THAT(compare_read_back(counting, {1}, "p", ""), ElementsAre("p: printed no version"));
}

// A parser without a second column has no limit, which reads as the largest 64-bit value. Rows
// with a bad limit are reported and left out of the list.
TEST_F(HarnessFiles, NumeralParsersMayNameTheLargestNumberTheyRead)
{
    const NumeralParsers listed = read_numeral_parsers(write(
        "parsers.tsv", "# parser, largest\nevery\nbelow-a-hundred-million\t99999999\nwords\tmany\nnegative\t-1\n"));
    ASSERT_EQ(listed.parsers.size(), 2u);
    EXPECT_EQ(listed.parsers[0].name, "every");
    EXPECT_EQ(listed.parsers[0].largest, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(listed.parsers[1].name, "below-a-hundred-million");
    EXPECT_EQ(listed.parsers[1].largest, 99'999'999u);
    EXPECT_THAT(listed.problems,
                ElementsAre(AllOf(HasSubstr("parsers.tsv:4"), HasSubstr("\"many\" is not a whole number")),
                            AllOf(HasSubstr("parsers.tsv:5"), HasSubstr("\"-1\" is not a whole number"))));
}

// Lower case reaches beyond ASCII, as Ü shows, and the no-break space counts as a space. Other
// punctuation stays, so a comma is still a difference.
TEST(OracleWords, CompareWithoutCaseSpacesHyphensSoftHyphensAndZeroWidthSpaces)
{
    EXPECT_EQ(comparable("Twenty-One"), "twentyone");
    EXPECT_EQ(comparable("vingt\u00ADet\u200Bun\u00A0Ü"), "vingtetunü");
    EXPECT_EQ(comparable("one, two"), "one,two");
}

} // namespace
} // namespace tavro::normaliser::harness
