#include "lang/pt/pt_language.h"

#include "built_once.h"
#include "lang/common/digit_groups.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/roman_context.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/telephone_shapes.h"
#include "lang/pt/address_marks.h"
#include "lang/pt/agreement.h"
#include "lang/pt/scores_ranges.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/taggers.h"
#include "lang/pt/verbalizers/verbalizers.h"
#include "make_language.h"

#include <array>

namespace tavro::normaliser::pt {
namespace {

constexpr std::array<std::u32string_view, 2> centuries = {U"século", U"séculos"};
constexpr std::array<std::u32string_view, 9> counted_by_numerals = {
    U"capítulo", U"parte", U"ato", U"volume", U"artigo", U"tomo", U"livro", U"canto", U"título"};

// "século XIX" is "século 19"; a ruler's number is an ordinal up to ten
// ("Pedro II" is "Pedro 2º") and a cardinal above ("Luís XIV" is "Luís 14").
const RomanContexts roman_contexts{
    {},
    centuries,
    counted_by_numerals,
    {},
    [](unsigned value, std::u32string_view) { return std::to_string(value); },
    [](unsigned value, std::u32string_view) { return std::to_string(value) + (value <= 10 ? "º" : ""); },
};

// Roman numerals of rulers and centuries written as numbers, grouped numbers
// joined into one run of digits, then scores and ranges.
std::optional<CodePoints> prepare_numbers(std::span<const char32_t> input)
{
    const std::optional<CodePoints> roman = rewrite_roman_numerals(input, roman_contexts);
    const std::span<const char32_t> chars = roman ? std::span<const char32_t>(*roman) : input;
    std::optional<CodePoints> joined = join_digit_groups(chars, U".");
    if (!joined && roman)
        joined = roman;
    std::optional<CodePoints> scored = pt_join_scores_and_ranges(joined ? *joined : chars);
    return scored ? scored : joined;
}

// A version or section number is read group by group ("capítulo 12.10" is
// "capítulo doze ponto dez"), where it was read as a clock time.
constexpr auto section_words = std::to_array<std::u32string_view>(
    {U"versão", U"edição", U"seção", U"secção", U"capítulo", U"cap.", U"cláusula", U"artigo", U"art.", U"parágrafo",
     U"§"});
// Each group whole, "um" too: a number before a feminine noun would agree
// with it ("Versão 3.1 lançada").
std::optional<std::string> section_group_words(std::string_view digits)
{
    const CodePoints chars = to_code_points(digits);
    const std::optional<PtReading> reading = pt_spell_plain_digits(chars);
    if (!reading)
        return std::nullopt;
    return reading->words;
}

const SectionNumberWords section_numbers{section_words, {}, {}, U"ponto", U"versão", true, section_group_words};

// A version's or section's number read group by group, an address's marks
// set off from it, then its numbers prepared.
std::optional<CodePoints> prepare(std::span<const char32_t> input)
{
    return rewrite_in_turn(
        input, [](std::span<const char32_t> chars) { return rewrite_section_numbers(chars, section_numbers); },
        pt_set_off_address_marks, prepare_numbers);
}

// Brazilian free and shared-cost numbers ("0800 123 4567", "0300-789-0000"),
// whose groups would otherwise be heard as thousands.
constexpr std::array<std::string_view, 2> telephone_shapes = {"0:4 3 4", "0:4 7"};
const TelephoneShapes telephone_words{
    telephone_shapes,
    {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"},
    "mais",
    " ",
    telephone_shape_weight,
};

SpanMatcher build_span_matcher()
{
    // The core's set already leaves out the symbols the whitelist speaks,
    // whose written forms are those of the Portuguese symbol table.
    return span_matcher_new(pt_span_matcher_weight);
}

std::vector<GroupMember> members()
{
    static const PtWhitelistTagger whitelist(pt_whitelist_weight);
    static const PtDateTagger date(pt_number_weight);
    static const PtTimeTagger time(pt_number_weight);
    static const PtMeasureTagger measure(pt_number_weight);
    static const PtFractionTagger fraction(pt_number_weight);
    static const PtDecimalTagger decimal(pt_number_weight);
    static const PtOrdinalTagger ordinal(pt_number_weight);
    static const PtCardinalTagger cardinal(pt_number_weight);
    static const PtMoneyTagger money(pt_number_weight);
    static const PtTelephoneTagger telephone(pt_phone_weight);
    static const PtElectronicTagger electronic(pt_phone_weight);
    static const PtWordTagger word(pt_span_matcher(), pt_word_weight);
    static const TelephoneShapeTagger telephone_shape(telephone_words);
    const Tagger* in_order[pt_member_count] = {&whitelist, &date,       &time,       &measure, &fraction,
                                               &decimal,   &ordinal,    &cardinal,   &money,   &telephone,
                                               &electronic, &word, &telephone_shape};
    return ungated_members(in_order);
}

LanguageDescription describe_pt()
{
    LanguageDescription pt("pt", {9, 0}, pt_verbalize_token);
    pt.taggers.push_back(std::make_unique<TaggerGroup>(members()));
    // The lattice's copy of the matcher the word tagger reads.
    pt.span_matcher = std::make_unique<SpanMatcher>(pt_span_matcher());
    pt.preprocess = prepare;
    pt.verbalize_sentence = pt_verbalize_sentence;
    return pt;
}

} // namespace

const SpanMatcher& pt_span_matcher()
{
    return built_once<SpanMatcher, build_span_matcher>();
}

const TaggerGroup& pt_tagger() { return first_tagger<TaggerGroup>(pt_language()); }

const Language& pt_language() { return built_language<describe_pt>(); }

} // namespace tavro::normaliser::pt
