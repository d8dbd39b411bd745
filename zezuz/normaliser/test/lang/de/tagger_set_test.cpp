// The German tagger set's own rules, which the golden tables cannot reach:
// how a rank is made and read back, what rendering does when the rank no
// longer tells the entry, the first-character masks, the per-thread span end
// flags, and the sizes of the word tables.

#include "lang/de/german.h"
#include "lang/de/tagger_set.h"
#include "lang/de/tables.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace tavro::normaliser::de {
namespace {

constexpr std::int32_t largest_rank = std::numeric_limits<std::int32_t>::max();

TEST(GermanRanks, AreEndThenPenaltyThenIndexEachSaturating)
{
    struct Case {
        std::uint32_t end;
        std::int64_t penalty;
        std::size_t index;
        std::int32_t rank;
    };
    const Case cases[] = {
        {3, 0, 3, 33000},
        {3, 0, 11, 41000},
        {3, de_hyphen_penalty, 3, 1'000'033'000},
        {214748, 0, 0, 2'147'480'000},
        {214748, 0, 3, 2'147'483'000},
        {214748, 0, 4, largest_rank}, // the index term saturates
        {214749, 0, 0, largest_rank},           // the end term saturates
        {214749, 0, 11, largest_rank},
        {120000, de_hyphen_penalty, 2, largest_rank}, // the penalty saturates
    };
    for (const Case& c : cases)
        EXPECT_EQ(de_rank(c.end, c.penalty, c.index), c.rank) << c.end << " " << c.penalty << " " << c.index;
}

TEST(GermanRanks, TellTheirEntryUntilTheySaturate)
{
    for (std::uint32_t end : {1u, 7u, 100u, 99'000u})
        for (std::int64_t penalty : {std::int64_t{0}, de_hyphen_penalty})
            for (std::size_t index = 0; index < de_tagger_count; ++index)
                EXPECT_EQ(de_entry_of_rank(end, de_rank(end, penalty, index)), index)
                    << end << " " << penalty << " " << index;
    EXPECT_EQ(de_entry_of_rank(214749, de_rank(214749, 0, 5)), std::nullopt);
    EXPECT_EQ(de_entry_of_rank(3, 33000 - 5000), std::nullopt); // below the end's own term
}

// Reports one span of a fixed end and weight, with its own name as text.
class FixedSpan final : public DeTagger {
public:
    FixedSpan(std::string name, bool proposes) : name_(std::move(name)), proposes_(proposes) {}
    bool can_start(char32_t) const override { return true; }
    void tag(Text, std::size_t, ReadingSink& sink) const override
    {
        if (proposes_)
            sink.emit(2, 1100000, [&] { return name_; });
    }

private:
    std::string name_;
    bool proposes_;
};

struct FixedSet {
    std::vector<std::unique_ptr<FixedSpan>> taggers;
    std::unique_ptr<DeTaggerSet> set;

    // Entries that propose the same span, the others nothing.
    explicit FixedSet(std::initializer_list<std::size_t> proposing)
    {
        std::array<DeTaggerEntry, de_tagger_count> entries{};
        for (std::size_t i = 0; i < de_tagger_count; ++i) {
            const bool proposes = std::find(proposing.begin(), proposing.end(), i) != proposing.end();
            taggers.push_back(std::make_unique<FixedSpan>("entry " + std::to_string(i), proposes));
            entries[i] = {taggers.back().get(), true, false};
        }
        set = std::make_unique<DeTaggerSet>(entries);
    }
};

TEST(GermanRendering, AsksTheEntryTheRankNamesElseTheFirstThatRepeatsTheSpan)
{
    const FixedSet fixed({3, 7});
    const std::u32string text = U"ab";
    SpanCandidate named{"", 2, 1100000, de_rank(2, 0, 7)};
    fixed.set->render(text, 0, named);
    EXPECT_EQ(named.text, "entry 7");

    SpanCandidate saturated{"", 2, 1100000, largest_rank};
    fixed.set->render(text, 0, saturated);
    EXPECT_EQ(saturated.text, "entry 3");

    SpanCandidate other_weight{"", 2, 1100001, de_rank(2, 0, 7)};
    EXPECT_THROW(fixed.set->render(text, 0, other_weight), std::logic_error);
}

TEST(GermanTaggerSet, MasksHoldTheBitsOfTheTaggersThatMayStart)
{
    const auto& german = dynamic_cast<const GermanLanguage&>(de_language());
    const DeTaggerSet& set = german.tagger_set();
    EXPECT_EQ(set.mask('A'), (1u << 2) | (1u << 10) | (1u << 11)); // measure, electronic, word
    EXPECT_EQ(set.mask(' '), 0u);
    EXPECT_EQ(set.mask('\t'), 0u);
    // whitelist, time, measure, cardinal, fraction, date, ordinal, decimal,
    // money (an amount before its sign), telephone, electronic, word
    EXPECT_EQ(set.mask('3'), 0xFFFu);
    EXPECT_EQ(set.mask('('), (1u << 9) | (1u << 11));
}

TEST(GermanTaggerSet, KeepsSpanEndsPerTextAndThread)
{
    const DeTaggerSet& set = dynamic_cast<const GermanLanguage&>(de_language()).tagger_set();
    const std::u32string crossing = U"5 stühle"; // the measure "5 s" ends inside the next word
    std::vector<SpanCandidate> out;
    set.propose(crossing, 0, out);
    EXPECT_TRUE(de_span_ended_at(3));
    EXPECT_FALSE(de_span_ended_at(2));

    out.clear();
    set.propose(crossing, 0, out);
    EXPECT_TRUE(de_span_ended_at(3)) << "the same text keeps its flags";

    const std::u32string other = U"5 xühle";
    out.clear();
    set.propose(other, 0, out);
    EXPECT_FALSE(de_span_ended_at(3)) << "another text starts afresh";
    EXPECT_THROW(de_span_ended_at(other.size() + 1), std::logic_error);
}

// From the text's first position too only a span reaching past the
// whitespace after its start is flagged: a run without whitespace flags none,
// so the word tagger starts at its beginning alone and offers each end once,
// where it started again at every end of a span from the first position.
TEST(GermanTaggerSet, FlagsNoEndInARunWithoutWhitespace)
{
    const DeTaggerSet& set = dynamic_cast<const GermanLanguage&>(de_language()).tagger_set();
    constexpr std::size_t word_entry = 11;
    std::u32string run;
    for (int i = 0; i < 1000; ++i)
        run += U"1.";
    std::size_t words = 0;
    std::vector<SpanCandidate> out;
    for (std::size_t pos = 0; pos < run.size(); ++pos) {
        out.clear();
        set.propose(run, pos, out);
        for (const SpanCandidate& c : out)
            words += de_entry_of_rank(c.end, c.rank) == word_entry ? 1 : 0;
        if (pos == 0) {
            for (std::size_t end = 1; end <= run.size(); ++end)
                ASSERT_FALSE(de_span_ended_at(end)) << "flagged at " << end;
        }
    }
    EXPECT_LE(words, run.size()) << "words offered over a run of " << run.size();
}

TEST(GermanTables, HoldTheirRows)
{
    EXPECT_EQ(de_domain_suffix_table().entries.size(), 844u);
    EXPECT_EQ(de_domain_word_table().entries.size(), 17u);
    EXPECT_EQ(de_unit_table().entries.size(), 80u);
    EXPECT_EQ(de_currency_table().entries.size(), 23u);
    EXPECT_EQ(de_whitelist_table().entries.size(), 33u);
    EXPECT_EQ(de_month_number_table().entries.size(), 24u);
    EXPECT_EQ(de_month_name_table().entries.size(), 13u);
    EXPECT_EQ(de_quantity_table().entries.size(), 12u);
    EXPECT_EQ(de_electronic_symbol_pairs().size(), 20u);
    EXPECT_EQ(de_symbol_table().entries.size(), 20u);
    const std::u32string_view currency_firsts = U"$acdfhmnprst£¥₩€";
    EXPECT_EQ(de_currency_first_chars(), std::vector<char32_t>(currency_firsts.begin(), currency_firsts.end()));
    EXPECT_EQ(de_whitelist_first_chars(),
              std::vector<char32_t>({U'2', U'3', U'D', U'M', U'N', U'P', U'b', U'c', U'd', U'e', U'g', U'u', U'z'}));
}

// Repeated keys: the lowest weight wins, except that kilobytes replace
// kilobits; a currency keeps its first name; spoken names keep no spaces.
TEST(GermanTables, ResolveRepeatedKeys)
{
    struct Case {
        const WordTable* table;
        std::string key;
        std::string spoken;
    };
    const Case cases[] = {
        {&de_unit_table(), "kb", "kilobyte"},
        {&de_unit_table(), "mv", "millivolt"},
        {&de_unit_table(), "m²", "quadrat\u00A0meter"},
        {&de_currency_table(), "$", "dollar"},
        {&de_currency_table(), "dm", "d-mark"},
        {&de_currency_table(), "chf", "schweizer\u00A0franken"},
        {&de_whitelist_table(), "z.B.", "zum\u00A0beispiel"},
        {&de_domain_word_table(), "xmail", "x mail"},
    };
    for (const Case& c : cases) {
        WordLookup lookup = word_table_get(*c.table, c.key);
        const WordTableEntry* entry = lookup.next();
        ASSERT_NE(entry, nullptr) << c.key;
        EXPECT_EQ(entry->spoken, c.spoken) << c.key;
        EXPECT_EQ(lookup.next(), nullptr) << c.key << " is kept once";
    }
    EXPECT_EQ(word_table_get(de_unit_table(), "m²").next()->weight, -100);
}

} // namespace
} // namespace tavro::normaliser::de
