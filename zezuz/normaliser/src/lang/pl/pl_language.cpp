/*
 * Assembles the Polish language object out of its taggers, word lists and rules. describe_pl puts
 * the Polish taggers into one group governed by starts_word, adds a span matcher and a separate
 * telephone shape tagger, and sets the joining of clock ranges as the preprocess step. pl_language
 * gives access to the built object, and pl_tagger reaches the group through it.
 */
#include "lang/pl/pl_language.h"

#include "lang/common/scores_ranges.h"
#include "lang/common/span_matcher.h"
#include "lang/common/telephone_shapes.h"
#include "lang/common/verbalizers.h"
#include "lang/pl/frame.h"
#include "lang/pl/taggers/taggers.h"
#include "make_language.h"

namespace tavro::normaliser::pl {
namespace {

// Polish numbers: nine digits in threes.
constexpr std::array<std::string_view, 1> telephone_shapes = {"123456789:3 3 3"};

const TelephoneShapes telephone_words{
    telephone_shapes,
    {"zero", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć"},
    "plus",
    " ",
    telephone_shape_weight,
};

// The ASCII punctuation but for $ [ \ ], the double quote last, then the
// Polish quotation marks, guillemets and the ellipsis.
constexpr std::string_view punctuation = "!#%&'()*+,-./:;<=>?@^_`{|}~\"\u201E\u201D\u00AB\u00BB\u2026";

// Every Polish tagger starts only at the start of a word.
bool starts_word(std::span<const char32_t> chars, std::size_t pos)
{
    // The first test keeps the index in range, and the one for position 0 keeps the look back from
    // running before the text. In "a5" the digit is no start, since a letter stands before it.
    return pos < chars.size() && (pos == 0 || !pl_is_alphanumeric(chars[pos - 1]));
}

std::vector<GroupMember> members()
{
    // Static, so the pointers collected below stay valid for the whole run of the program.
    static const PlAbbreviationTagger abbreviation;
    static const PlContextTagger context;
    static const PlDateTagger date;
    static const PlTimeTagger time;
    static const PlMoneyTagger money;
    static const PlMeasureTagger measure;
    static const PlFractionTagger fraction;
    static const PlDecimalPercentTagger decimal_percent;
    static const PlOrdinalSuffixTagger ordinal_suffix;
    static const PlNumberTagger number;
    static const PlElectronicTagger electronic;
    static const PlTelephoneTagger telephone;
    static const PlSerialTagger serial;
    static const PlFallbackWordTagger word;
    // The order must follow PlMember, as a tagger's place decides its band of ranks. A new tagger
    // needs an entry in the enum, in pl_member_count and here; with the count raised but no entry,
    // the last pointer would be null.
    const Tagger* in_order[pl_member_count] = {&abbreviation, &context, &date,           &time,   &money,
                                               &measure,      &fraction, &decimal_percent, &ordinal_suffix, &number,
                                               &electronic,   &telephone, &serial,        &word};
    return ungated_members(in_order);
}

// Two clock times joined by a hyphen are a range of hours ("9:00-17:00" is
// "od 9:00 do 17:00").
constexpr std::array<RangeOpener, 2> clock_openers = {{{U"od", U" do "}, {U"między", U" a "}}};

std::optional<CodePoints> join_clock_ranges_pl(std::span<const char32_t> chars)
{
    static const ClockRangeWords words{clock_openers, U"od ", U" do "};
    return join_clock_ranges(chars, words);
}

LanguageDescription describe_pl()
{
    LanguageDescription pl("pl", {2, 0}, basic_verbalize_token);
    TaggerGroupRules rules;
    // This start rule belongs to the group alone. The telephone shape tagger is added outside the
    // group and is not given it.
    rules.may_start = starts_word;
    // The group goes in ahead of the other tagger, which suits pl_tagger, as that asks
    // first_tagger for a TaggerGroup.
    pl.taggers.push_back(std::make_unique<TaggerGroup>(members(), rules));
    pl.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new_with_table(punctuation, pl_span_matcher_weight));
    pl.taggers.push_back(std::make_unique<TelephoneShapeTagger>(telephone_words));
    pl.preprocess = join_clock_ranges_pl;
    return pl;
}

} // namespace

const TaggerGroup& pl_tagger() { return first_tagger<TaggerGroup>(pl_language()); }

const Language& pl_language() { return built_language<describe_pl>(); }

} // namespace tavro::normaliser::pl
