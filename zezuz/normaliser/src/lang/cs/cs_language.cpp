#include "lang/cs/cs_language.h"

#include "built_once.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/cs/scan.h"
#include "make_language.h"

namespace tavro::normaliser::cs {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;

const SpanMatcher& cs_span_matcher()
{
    static const BuiltOnce<SpanMatcher> matcher(+[] { return span_matcher_new(span_matcher_weight); });
    return matcher.get();
}

LanguageDescription describe_cs()
{
    LanguageDescription cs("cs", {0, 0}, basic_verbalize_token);
    cs.taggers.push_back(std::make_unique<CsTagger>());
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
