/*
 * Puts the Italian language object together from its readers, text rewrites and sentence
 * verbaliser. Text first goes through prepare_numbers, which rewrites Roman numerals, full-stop
 * decimals, grouped digits, scores and ranges; the taggers then propose readings, and the
 * verbalisers turn the chosen ones into words. The eight readers are constants at file scope, six
 * of them behind an ItDigitCut, and the group is given pointers to them. The group has to be the
 * first tagger, because it_tagger_group finds it by that place.
 */
#include "lang/it/italian.h"

#include "lang/common/digit_groups.h"
#include "lang/common/dot_decimals.h"
#include "lang/common/letters.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/roman_context.h"
#include "lang/common/span_matcher.h"
#include "lang/common/telephone_shapes.h"
#include "lang/it/agreement.h"
#include "lang/it/currency.h"
#include "lang/it/number_words.h"
#include "lang/it/scores_ranges.h"
#include "lang/it/taggers/decimal_readings.h"
#include "lang/it/taggers/taggers.h"
#include "lang/it/taggers/units.h"
#include "lang/it/verbalize/verbalizers.h"
#include "make_language.h"

namespace tavro::normaliser::it {
namespace {

// Italian numbers: fixed lines from 0 with their area code, mobiles from 3.
constexpr std::array<std::string_view, 8> telephone_shapes = {"0:2 4 4", "0:2 8", "0:3 3 4", "0:3 7", "0:4 6", "3:3 3 4", "3:3 7", "3:3 4 3"};

const TelephoneShapes telephone_words{
    telephone_shapes,
    {"zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"},
    "più",
    " ",
    telephone_shape_weight,
};

constexpr std::int64_t it_span_matcher_weight = 1100000;

// The cuts below hold references to these readers, so the readers are declared first and live as
// long as the program. Whitelist and word enter the group without a cut, so ending inside a digit
// run does not raise their rank.
const ItWhitelistTagger whitelist;
const ItTimeTagger time_reader;
const ItCardinalTagger cardinal;
const ItDecimalTagger decimal;
const ItMoneyTagger money;
const ItElectronicTagger electronic;
const ItMeasureTagger measure;
const ItWordTagger word;

// Number readers rank a reading that cuts a digit run behind.
const ItDigitCut time_cut(time_reader);
const ItDigitCut cardinal_cut(cardinal);
const ItDigitCut decimal_cut(decimal);
const ItDigitCut money_cut(money);
const ItDigitCut electronic_cut(electronic);
const ItDigitCut measure_cut(measure);

constexpr std::array<std::string_view, 10> first_ordinals = {"primo", "secondo", "terzo", "quarto", "quinto",
                                                             "sesto", "settimo", "ottavo", "nono",  "decimo"};

// "quattordicesimo": the cardinal without its last vowel and "esimo"; a final
// "tré" or "sei" keeps its vowel ("ventitreesimo", "ventiseiesimo").
std::string ordinal_words(unsigned value)
{
    // Ordinals from 1 to 10 are stored one slot lower: 3 takes slot 2, "terzo". The value 0 and
    // those from 11 up are built from the cardinal.
    if (value >= 1 && value <= first_ordinals.size())
        return std::string(first_ordinals[value - 1]);
    std::string words;
    it_spell_cardinal(std::to_string(value), words);
    // "é" takes two bytes in UTF-8, so it is replaced by its own length. pop_back drops a single
    // byte and so counts on an ASCII vowel at the end: "quattordici" becomes "quattordic", then
    // "quattordicesimo". The empty check keeps pop_back off a string to which it_spell_cardinal
    // appended nothing.
    if (words.ends_with("tré"))
        words.replace(words.size() - std::string_view("é").size(), std::string_view("é").size(), "e");
    else if (!words.ends_with("tre") && !words.ends_with("sei") && !words.empty())
        words.pop_back();
    return words + "esimo";
}

constexpr std::array<std::u32string_view, 2> centuries = {U"secolo", U"secoli"};
constexpr std::array<std::u32string_view, 8> counted_by_numerals = {
    U"capitolo", U"parte", U"atto", U"volume", U"articolo", U"tomo", U"libro", U"canto"};

// "XIX secolo" and "secolo XIX" are "diciannovesimo secolo"; "Luigi XIV" is
// "Luigi quattordicesimo".
const RomanContexts roman_contexts{
    centuries,
    centuries,
    counted_by_numerals,
    {},
    [](unsigned value, std::u32string_view) { return ordinal_words(value); },
    [](unsigned value, std::u32string_view) { return ordinal_words(value); },
};

// "2.5 %", "-42.1 gradi" and "3.5 milioni" are decimals written with a full stop.
bool unit_at(std::span<const char32_t> chars, std::size_t pos)
{
    // A unit is a word of its own: "g" is grams, "gatti" is no unit.
    bool whole = false;
    // One match that ends at a word border is enough, singular or plural; a later match that stops
    // inside a word does not undo it.
    for (const bool plural : {false, true})
        it_match_units(chars, pos, plural, [&](std::size_t end, const std::string&, std::int64_t) {
            whole = whole || end >= chars.size() || !is_alnum_any_script(chars[end]);
        });
    return whole || table_key_at(it_currency_major(), chars, pos) || table_key_at(it_quantity_words(), chars, pos);
}

std::optional<CodePoints> prepare_numbers(std::span<const char32_t> chars)
{
    // The order matters: "2.5 %" is settled as a decimal before "." is taken as the mark between
    // digit groups, and "2.000-2.500" loses those marks before ranges are joined.
    return rewrite_in_turn(
        chars, [](std::span<const char32_t> text) { return rewrite_roman_numerals(text, roman_contexts); },
        [](std::span<const char32_t> text) { return rewrite_dot_decimals(text, unit_at); },
        [](std::span<const char32_t> text) { return join_digit_groups_of_ranges(text, U"."); },
        it_join_scores_and_ranges);
}

// "1 camera" is "una camera": the sentence spoken after the article agrees.
std::optional<std::string> it_verbalize_sentence(const Language& language, const TokenItems& items)
{
    if (const std::optional<TokenItems> agreed = it_agree_one(items))
        return verbalize_sentence_shared(language, *agreed);
    return verbalize_sentence_shared(language, items);
}

LanguageDescription describe_it()
{
    LanguageDescription it("it", {1, 0}, it_verbalize_token);
    // The place in this array is the reader's number, which member_of works out again from a
    // candidate's rank, so the order must stay the one named at the ItTaggerGroup constructor.
    it.taggers.push_back(std::make_unique<ItTaggerGroup>(std::array<const Tagger*, it_member_count>{
        &whitelist, &time_cut, &cardinal_cut, &decimal_cut, &money_cut, &electronic_cut, &measure_cut, &word}));
    it.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(it_span_matcher_weight));
    it.preprocess = prepare_numbers;
    it.verbalize_sentence = it_verbalize_sentence;
    it.taggers.push_back(std::make_unique<TelephoneShapeTagger>(telephone_words));
    return it;
}

} // namespace

const Language& it_language() { return built_language<describe_it>(); }

const ItTaggerGroup& it_tagger_group()
{
    // The cast is unchecked and holds only while describe_it adds the group before the telephone
    // tagger.
    return static_cast<const ItTaggerGroup&>(*it_language().taggers().front());
}

} // namespace tavro::normaliser::it
