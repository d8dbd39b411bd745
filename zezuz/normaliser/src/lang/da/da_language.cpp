#include "lang/da/da_language.h"

#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/da/graph_utils.h"
#include "make_language.h"

#include <array>

namespace tavro::normaliser::da {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;

// A version or section number is read group by group ("afsnit 2.1.4" is
// "afsnit to punktum et punktum fire").
constexpr auto section_words = std::to_array<std::u32string_view>(
    {U"version", U"versionen", U"udgave", U"udgaven", U"afsnit", U"afsnittet", U"kapitel", U"kapitlet", U"kap.",
     U"paragraf", U"paragraffen", U"artikel", U"artiklen", U"stk.", U"§"});
// Each group whole: digits would let "3." after the last read as "tredje".
std::optional<std::string> section_group_words(std::string_view digits)
{
    return da_cardinal_from_digits(digits, Gender::neuter);
}

// Its own readers read "v1.2.3" as "v et punktum to punktum tre".
const SectionNumberWords section_numbers{section_words, {}, {}, U"punktum", {}, true, section_group_words};

std::optional<CodePoints> section_numbers_read(std::span<const char32_t> chars)
{
    return rewrite_section_numbers(chars, section_numbers);
}

LanguageDescription describe_da()
{
    LanguageDescription da("da", {5, 0}, verbalize_plain_word);
    da.taggers.push_back(std::make_unique<DanishTagger>());
    da.preprocess = section_numbers_read;
    da.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(span_matcher_weight));
    return da;
}

} // namespace

const DanishTagger& da_tagger() { return first_tagger<DanishTagger>(da_language()); }

const Language& da_language() { return built_language<describe_da>(); }

} // namespace tavro::normaliser::da
