/*
 * Assembles the Spanish language object from the readers, the span matcher, the text preparation
 * and the two verbalisers. es_language() builds it through describe_es(), whose first tagger
 * forwards to the shared group behind es_tagger(). In that group, may_start and may_end hold
 * readings to es_is_boundary(), which beyond ASCII asks a span matcher of its own and so does not
 * depend on the language object. The group also gets es_begin_text as its new-text hook, which
 * makes the records kept for the last text stale.
 */
#include "lang/es/es_language.h"

#include "built_once.h"
#include "lang/common/dot_decimals.h"
#include "lang/common/forwarding_tagger.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/telephone_shapes.h"
#include "lang/es/agreement.h"
#include "lang/es/number_forms.h"
#include "lang/es/number_words.h"
#include "lang/es/reading_cache.h"
#include "lang/es/scores_ranges.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/taggers.h"
#include "lang/es/verbalizers/verbalizers.h"
#include "make_language.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::es {
namespace {

// Spanish numbers: mobiles from 6 and 7, others from 8 and 9.
constexpr std::array<std::string_view, 3> telephone_shapes = {"6789:2 3 2 2", "6789:3 3 3", "6789:3 2 2 2"};

// A two-digit country code is read as its number ("más treinta y cuatro").
std::optional<std::string> country_code_words(std::string_view digits)
{
    // For digits, this test keeps the table index below within 10 to 99.
    if (digits.size() != 2 || digits[0] == '0')
        return std::nullopt;
    const auto& words = es_tens_word_table()[static_cast<std::size_t>((digits[0] - '0') * 10 + (digits[1] - '0'))];
    if (!words)
        return std::nullopt;
    // The table holds the short form, so 31 comes as "treinta y un" and gets its "o" back, while
    // 34 stays as it is.
    return words->ends_with(" y un") ? *words + "o" : *words;
}

const TelephoneShapes telephone_words{
    telephone_shapes,
    {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
    "más",
    " ",
    telephone_shape_weight,
    country_code_words,
};

const SpanMatcher& boundary_matcher()
{
    // Built on first use and separate from the matcher that describe_es() hands to the language.
    static const BuiltOnce<SpanMatcher> matcher(+[] { return span_matcher_new(es_span_matcher_weight); });
    return matcher.get();
}

bool may_start(std::span<const char32_t> chars, std::size_t pos)
{
    // Position 0 is tested first because it has no character before it to look at.
    return pos == 0 || es_is_boundary(chars[pos - 1]);
}

bool may_end(std::span<const char32_t> chars, std::size_t end)
{
    // end is one past the reading, so this looks at the character that follows it and needs end to
    // be a valid index.
    return es_is_boundary(chars[end]);
}

class EsTaggerGroup final : public TaggerGroup {
public:
    // members() is static, so it can run before the base class is constructed.
    EsTaggerGroup() : TaggerGroup(members(), TaggerGroupRules{.may_start = may_start, .may_end = may_end, .on_new_text = es_begin_text})
    {
    }

private:
    static std::vector<GroupMember> members()
    {
        // The readers are static because only their addresses are passed on, so they must outlive
        // this call.
        static const EsWhitelistTagger whitelist;
        static const EsTimeTagger time;
        static const EsMeasureTagger measure;
        static const EsCardinalTagger cardinal;
        static const EsFractionTagger fraction;
        static const EsDateTagger date;
        static const EsOrdinalTagger ordinal;
        static const EsDecimalTagger decimal;
        static const EsMoneyTagger money;
        static const EsTelephoneTagger telephone;
        static const EsElectronicTagger electronic;
        static const EsWordTagger word;
        // The index here is the reader's rank band and must match EsMember. A thirteenth name
        // would not compile, while a missing one would leave a null pointer at the end.
        const Tagger* in_order[es_member_count] = {&whitelist, &time,  &measure,   &cardinal,   &fraction, &date,
                                                   &ordinal,   &decimal, &money, &telephone, &electronic, &word};
        return ungated_members(in_order);
    }
};

// A version or section number is read group by group ("versión 2.1" is
// "versión dos punto uno"), each group whole: "uno punto dos", not the "un"
// a number takes before the noun it counts.
constexpr auto section_words = std::to_array<std::u32string_view>(
    {U"versión", U"version", U"edición", U"sección", U"apartado", U"capítulo", U"cap.", U"cláusula", U"artículo",
     U"art.", U"párrafo", U"§"});

std::optional<std::string> section_group_words(std::string_view digits)
{
    // A group with a leading zero, such as "05", has no cardinal words and so yields none.
    const std::optional<EsNumberWords> words = es_cardinal_words(digits);
    if (!words)
        return std::nullopt;
    return es_full_uno(words->words);
}

const SectionNumberWords section_numbers{section_words, {}, {}, U"punto", U"versión", true, section_group_words};

// "Subió un 3.5 %" and "3.5 millones" are decimals written with a full stop.
bool unit_at(std::span<const char32_t> chars, std::size_t pos)
{
    return table_key_at(es_measure_units(), chars, pos) || table_key_at(es_currencies(), chars, pos) ||
           table_key_at(es_quantities(), chars, pos);
}

std::optional<CodePoints> es_prepare(std::span<const char32_t> chars)
{
    // Section numbers come first, so that the "2.1" of "versión 2.1" is offered to the section
    // rule before the decimal rule. Scores and ranges are joined last.
    return rewrite_in_turn(
        chars, [](std::span<const char32_t> text) { return rewrite_section_numbers(text, section_numbers); },
        [](std::span<const char32_t> text) { return rewrite_dot_decimals(text, unit_at); }, es_join_scores_and_ranges);
}

LanguageDescription describe_es()
{
    LanguageDescription es("es", {0, 0}, es_verbalize_token);
    // The group itself is shared with es_tagger().
    es.taggers.push_back(std::make_unique<ForwardingTagger<es_tagger>>());
    es.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(es_span_matcher_weight));
    es.preprocess = es_prepare;
    es.verbalize_sentence = es_verbalize_sentence;
    // This tagger stands beside the group and not in it, so may_start and may_end are not applied
    // to its readings through the group's rules.
    es.taggers.push_back(std::make_unique<TelephoneShapeTagger>(telephone_words));
    return es;
}

} // namespace

bool es_is_boundary(char32_t c)
{
    if (c < 128) {
        // ASCII is settled by this list alone. Characters such as "%", "/" and "$" are not in it,
        // so a reading of the group cannot begin right after one.
        static constexpr std::u32string_view ascii = U"\t\n\r !\"'(),-.:;<>?[\\]`{}";
        return ascii.find(c) != std::u32string_view::npos;
    }
    if (c == 0x00A0)
        return true;
    return char_set_contains(boundary_matcher().members(), c);
}

const TaggerGroup& es_tagger()
{
    static const BuiltOnce<EsTaggerGroup> group(+[] { return EsTaggerGroup(); });
    return group.get();
}

const Language& es_language() { return built_language<describe_es>(); }

} // namespace tavro::normaliser::es
