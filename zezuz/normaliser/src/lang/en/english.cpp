#include "lang/en/english.h"

#include "lang/common/rewrites_in_turn.h"
#include "lang/common/roman_context.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/telephone_shapes.h"
#include "lang/en/postprocess.h"
#include "lang/en/taggers/cardinal.h"
#include "lang/en/taggers/date.h"
#include "lang/en/taggers/decimal.h"
#include "lang/en/taggers/electronic.h"
#include "lang/en/taggers/fraction.h"
#include "lang/en/taggers/measure.h"
#include "lang/en/taggers/ordinal.h"
#include "lang/en/taggers/serial.h"
#include "lang/en/taggers/taggers.h"
#include "lang/en/taggers/time.h"
#include "lang/en/taggers/units.h"
#include "lang/en/taggers/word.h"
#include "lang/en/verbalize/verbalizers.h"
#include "make_language.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t en_span_matcher_weight = 2100000;

const WhitelistTagger whitelist;
const TimeTagger time_tagger;
const DateTagger date;
const DecimalTagger decimal;
const MeasureTagger measure;
const CardinalTagger cardinal;
const OrdinalTagger ordinal;
const MoneyTagger money;
const FractionTagger fraction;
const RangeTagger range;
const MoneyRangeTagger money_range;
const TelephoneTagger telephone;
const ElectronicTagger electronic;
const SerialTagger serial;
const WordTagger word;

// Numbers no reader of telephone numbers above reads, whose groups would
// otherwise be heard as thousands: British numbers from 0 ("020 7946 0018",
// "0161 496 0734", "07700 900123") and the 555-01 numbers of films and books.
constexpr std::array<std::string_view, 5> telephone_shapes = {"0:3 4 4", "0:4 3 4", "0:5 6", "0:5 3 3", "=555-01:3 4"};
const TelephoneShapeTagger telephone_shape(TelephoneShapes{
    telephone_shapes,
    {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
    "plus",
    " ",
    telephone_shape_weight,
});

// Index, tagger and needs-digit flag of every member.
const std::array<GroupMember, group_size> members{{
    {&whitelist, false}, // whitelist
    {&time_tagger, true}, // time
    {&date, false},     // date
    {&decimal, true},   // decimal
    {&measure, false},  // measure
    {&cardinal, true},  // cardinal
    {&ordinal, true},   // ordinal
    {&money, true},     // money
    {&telephone, false}, // telephone
    {&electronic, false}, // electronic address
    {&fraction, false}, // fraction
    {&range, true},     // range
    {&serial, false},   // serial
    {&money_range, true}, // money range
    {&word, false},     // word
    {&telephone_shape, true}, // telephone numbers in their countries' shapes
}};

} // namespace

EnglishLanguage::EnglishLanguage()
    : Language(std::make_unique<SpanMatcher>(span_matcher_new(en_span_matcher_weight))), group_(members)
{
}

std::optional<std::string> EnglishLanguage::verbalize_token(const FieldList& fields) const
{
    return en_verbalize_token_repaired(fields);
}

namespace {

// The word of a tokens { name } item, or empty.
std::string_view item_word(const FieldList& item)
{
    if (item.size() != 1 || item[0].children.size() != 1 || std::string_view(item[0].children[0].key) != "name")
        return {};
    return item[0].children[0].value;
}

// The units field of a tokens { measure } item, or none.
const TokenField* measure_units(const FieldList& item)
{
    if (item.size() != 1 || item[0].children.size() != 1 || std::string_view(item[0].children[0].key) != "measure")
        return nullptr;
    for (const TokenField& field : item[0].children[0].children)
        if (std::string_view(field.key) == "units" && field.kind == TokenField::Kind::text)
            return &field;
    return nullptr;
}

// Words before a measure that make it describe the noun after it.
constexpr std::string_view attributive_determiners[] = {
    "a",    "an",    "the",   "this", "that", "these", "those", "each", "every", "my",
    "your", "his",   "her",   "its",  "our",  "their", "another", "any", "no"};
// Words after a measure that it does not describe: "eight inches long",
// "the ten miles to town", "the three feet of snow".
constexpr std::string_view not_described[] = {
    "long",   "wide",  "tall",   "high",  "deep",   "thick", "away",  "apart",  "ago",   "later", "earlier",
    "of",     "in",    "on",     "at",    "from",   "to",    "and",   "or",     "more",  "less",  "too",
    "per",    "off",   "down",   "up",    "behind", "ahead", "under", "over",   "below", "above", "across",
    "that",   "which", "who",    "was",   "were",   "is",    "are",   "had",    "have",  "left",  "remain",
    "he",     "she",   "it",     "they",  "we",     "you",   "between", "before", "after", "into", "with",
    "by",     "for",   "than",   "as",    "or",     "cubic"};

// A word in capitals alone, as a noun written short is ("TV", "LED").
bool is_initialism(std::string_view word)
{
    return word.size() >= 2 && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool listed(std::span<const std::string_view> list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// A measure between "a", "the" or another determiner and the noun it
// describes is an adjective, whose unit stays singular: "a ninety degree
// angle", "the eight inch blade".
std::optional<TokenItems> with_attributive_measures(const TokenItems& items)
{
    std::optional<TokenItems> changed;
    for (std::size_t i = 1; i + 1 < items.size(); ++i) {
        // Few items are measures: asked first, it spares the words' tests.
        const TokenField* units = measure_units(items[i]);
        if (units == nullptr)
            continue;
        std::string article(item_word(items[i - 1]));
        if (!article.empty() && article.front() >= 'A' && article.front() <= 'Z')
            article.front() = static_cast<char>(article.front() - 'A' + 'a');
        if (!listed(attributive_determiners, article))
            continue;
        std::string_view noun = item_word(items[i + 1]);
        while (!noun.empty() && (noun.back() == '.' || noun.back() == ',' || noun.back() == '!' || noun.back() == '?'))
            noun.remove_suffix(1);
        if (noun.empty() || ((noun.front() < 'a' || noun.front() > 'z') && !is_initialism(noun)))
            continue;
        if (listed(not_described, noun))
            continue;
        for (const auto& [singular, plural] : en_unit_forms_table()) {
            if (units->value != plural || singular == plural)
                continue;
            if (!changed)
                changed = items;
            *const_cast<TokenField*>(measure_units((*changed)[i])) = TokenField{"units", TokenField::Kind::text, singular, {}};
            break;
        }
    }
    return changed;
}

} // namespace

namespace {

// Where the inches of "6′2″" or "6'2\"" end: after the digits at from and
// their double prime or quote; 0 where none follows.
std::size_t inches_end(std::span<const char32_t> chars, std::size_t from)
{
    std::size_t i = from;
    while (i < chars.size() && i < from + 2 && is_ascii_digit(chars[i]))
        ++i;
    if (i == from || i >= chars.size())
        return 0;
    if (chars[i] == U'\u2033' || chars[i] == U'"')
        return i + 1;
    return i + 1 < chars.size() && chars[i] == U'\u2032' && chars[i + 1] == U'\u2032' ? i + 2 : 0;
}

} // namespace

namespace {

// Nouns of counted things a range follows ("pages 12-20", "verses 3–7").
constexpr std::array<std::u32string_view, 16> en_counted_before_range = {
    U"page", U"pp", U"chapter", U"verse", U"line", U"day", U"week", U"month",
    U"year", U"paragraph", U"section", U"scene", U"episode", U"question", U"exercise", U"item"};
// Beginnings of the words that speak of a match or its result, near which
// "2:0" is a score, its two numbers read one after the other ("two zero").
constexpr std::array<std::u32string_view, 16> en_score_words = {
    U"won", U"beat", U"lost", U"drew", U"draw", U"score", U"final", U"match", U"game", U"half", U"tied", U"victor",
    U"defeat", U"ended", U"lead", U"led"};
constexpr std::array<std::u32string_view, 4> en_time_words_before = {U"at", U"by", U"until", U"from"};
const ScoreAndRangeWords en_range_words{en_score_words, {}, en_time_words_before, {}, U" ", U" to ", U"between",
                                        U" and ", U"", U"", true, en_counted_before_range, true, true};
// Two clock times joined by a hyphen or an en dash: "between 9:00-11:00" is
// "between 9:00 and 11:00", "9:00–17:00" "9:00 to 17:00".
constexpr std::array<RangeOpener, 1> en_clock_openers = {{{U"between", U" and "}}};
const ClockRangeWords en_clock_words{en_clock_openers, U"", U" to "};

constexpr auto en_section_words = std::to_array<std::u32string_view>(
    {U"version", U"ver.", U"release", U"edition", U"section", U"subsection", U"sec.", U"chapter", U"ch.",
     U"clause", U"article", U"art.", U"paragraph", U"para.", U"§"});
// "iOS 17.4.1" is a version too, where its last group is no year.
const SectionNumberWords en_section_numbers{en_section_words, {},    {}, U"point", U"version",
                                            false,            nullptr, false, true};

// A range after what it counts or before it ("pages 12-20", "2-3 weeks")
// is read with "to"; feet and inches written together ("6′2″", "5'10\"")
// are read as the two measures they are, apart by a space.
std::optional<CodePoints> ranges_and_inches(std::span<const char32_t> input)
{
    const std::optional<CodePoints> clocks = join_clock_ranges(input, en_clock_words);
    const std::span<const char32_t> given = clocks ? std::span<const char32_t>(*clocks) : input;
    std::optional<CodePoints> ranged = join_scores_and_ranges(given, en_range_words);
    if (!ranged && clocks)
        ranged = clocks;
    const std::span<const char32_t> chars = ranged ? std::span<const char32_t>(*ranged) : input;
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
        if ((chars[i] != U'\u2032' && chars[i] != U'\'') || !is_ascii_digit(chars[i - 1]) || !is_ascii_digit(chars[i + 1]) ||
            inches_end(chars, i + 1) == 0)
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(i + 1));
        out->push_back(U' ');
        copied = i + 1;
    }
    if (!out)
        return ranged;
    out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace

namespace {

// Names of rulers and popes written with a numeral ("Henry VIII", "John
// Paul II"), lowered.
constexpr std::array<std::u32string_view, 40> ruler_names{
    U"henry",     U"edward",    U"george",  U"william",    U"richard",  U"charles",   U"james",    U"elizabeth",
    U"mary",      U"louis",     U"philip",  U"frederick",  U"peter",    U"john",      U"paul",     U"benedict",
    U"pius",      U"leo",       U"gregory", U"innocent",   U"clement",  U"alexander", U"nicholas", U"ivan",
    U"catherine", U"napoleon",  U"ferdinand", U"alfonso",  U"ludwig",   U"wilhelm",   U"otto",     U"constantine",
    U"ramesses",  U"gustav",    U"christian", U"frederik", U"umberto",  U"olaf",      U"harald",   U"haakon"};
// Words a numeral counts after ("Chapter IV", "Type II"), lowered.
constexpr std::array<std::u32string_view, 17> counted_by_numerals{
    U"chapter", U"book",  U"part",  U"volume", U"act",   U"scene", U"section", U"appendix", U"episode",
    U"phase",   U"article", U"psalm", U"canto", U"stage", U"round", U"type",    U"level"};

// "8th", "21st", "12th": an ordinal in figures, as English writes one.
std::string ordinal_in_figures(unsigned value)
{
    const unsigned tens = value % 100;
    const unsigned last = value % 10;
    const char* suffix = tens >= 11 && tens <= 13 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return std::to_string(value) + suffix;
}

const RomanContexts roman_contexts{
    {},
    {},
    {},
    {},
    [](unsigned value, std::u32string_view) { return std::to_string(value); },
    [](unsigned value, std::u32string_view) { return "the " + ordinal_in_figures(value); },
    ruler_names,
    true,
    counted_by_numerals,
    [](unsigned value) { return std::to_string(value); },
};

} // namespace

// A version or section number ("release 10.2.3") is read group by group
// before anything reads it as a date; a Roman numeral after a ruler's name
// or a word that counts with it is written as the number read aloud
// ("Henry the 8th", "Chapter 4").
std::optional<CodePoints> EnglishLanguage::preprocess(std::span<const char32_t> input) const
{
    return rewrite_in_turn(
        input, [](std::span<const char32_t> chars) { return rewrite_roman_numerals(chars, roman_contexts); },
        [](std::span<const char32_t> chars) { return rewrite_section_numbers(chars, en_section_numbers); },
        ranges_and_inches);
}

std::optional<std::string> EnglishLanguage::verbalize_sentence(const TokenItems& items) const
{
    if (const std::optional<TokenItems> attributive = with_attributive_measures(items))
        return verbalize_sentence_shared(*this, *attributive);
    return verbalize_sentence_shared(*this, items);
}

std::string EnglishLanguage::postprocess(std::string text) const
{
    return en_postprocess(text);
}

const Language& en_language() { return built_language_object<EnglishLanguage>(); }

} // namespace tavro::normaliser::en
