#include "lang/cs/cs_language.h"

#include "built_once.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/cs/numbers.h"
#include "lang/cs/scan.h"
#include "make_language.h"

#include <array>

namespace tavro::normaliser::cs {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;

const SpanMatcher& cs_span_matcher()
{
    static const BuiltOnce<SpanMatcher> matcher(+[] { return span_matcher_new(span_matcher_weight); });
    return matcher.get();
}

// A version or section number is read group by group ("kapitolu 2.3" is
// "kapitolu dva tečka tři"), in whatever case its word stands.
constexpr auto section_words = std::to_array<std::u32string_view>({U"kap.", U"čl.", U"odst.", U"§"});
constexpr auto section_stems = std::to_array<std::u32string_view>(
    {U"verz", U"vydání", U"oddíl", U"sekc", U"kapitol", U"článek", U"článk", U"odstav", U"paragraf"});
// Each group whole, "jedna" too: a number before a verb would agree with it.
std::optional<std::string> section_group_words(std::string_view digits) { return cs_signed_cardinal(digits); }

// Its own readers read "v2.1" as "verze dva tečka jedna".
const SectionNumberWords section_numbers{section_words, section_stems, {}, U"tečka", {}, true, section_group_words};

std::optional<CodePoints> section_numbers_read(std::span<const char32_t> chars)
{
    return rewrite_section_numbers(chars, section_numbers);
}

LanguageDescription describe_cs()
{
    LanguageDescription cs("cs", {0, 0}, basic_verbalize_token);
    cs.taggers.push_back(std::make_unique<CsTagger>());
    cs.preprocess = section_numbers_read;
    cs.span_matcher = std::make_unique<SpanMatcher>(cs_span_matcher());
    return cs;
}

} // namespace

bool cs_is_boundary(char32_t c)
{
    switch (c) {
    case U'\t': case U'\n': case U'\r': case U' ': case U'!': case U'"': case U'\'': case U'(': case U')':
    case U',': case U'-': case U'.': case U':': case U';': case U'<': case U'>': case U'?': case U'[':
    case U'\\': case U']': case U'`': case U'{': case U'}': case 0xA0:
        return true;
    default:
        break;
    }
    return c >= 0x80 && char_set_contains(cs_span_matcher().members(), c);
}

void CsTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    cs_propose_spans(chars, pos, out);
}

void CsTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    cs_span_token_text(chars, start, candidate);
}

const CsTagger& cs_tagger() { return first_tagger<CsTagger>(cs_language()); }

const Language& cs_language() { return built_language<describe_cs>(); }

} // namespace tavro::normaliser::cs
