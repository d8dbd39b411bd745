/*
 * Sets up the Odia language object and writes the token texts for its candidates. Some candidates
 * are known by weight and code alone; or_materialize turns the span and these two numbers into a
 * name field, so they must carry all that tells one reading from another. Candidates with ready
 * words go through or_emit_words instead, which writes them plainly or with ଶହେ replaced.
 */
#include "lang/or/or_language.h"

#include "lang/common/verbalizers.h"
#include "lang/or/datetime.h"
#include "lang/or/graph_utils.h"
#include "lang/or/lexical.h"
#include "lang/or/numbers.h"
#include "lang/or/tagger.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/utf8.h"

namespace tavro::normaliser::odia {
namespace {

// or_tagger takes the first tagger from this object, so one must be pushed here.
LanguageDescription describe_or()
{
    LanguageDescription odia("or", {2, 0}, basic_verbalize_token);
    odia.taggers.push_back(std::make_unique<OdiaTagger>());
    odia.span_matcher = std::make_unique<OdiaSpanMatcher>();
    return odia;
}

// Leaves the quote open; each caller has to close it.
std::string name_opening()
{
    return "name: \"";
}

// The cardinal of a span of digits after an optional sign, its words apart
// by U+00A0.
void write_cardinal(std::string& out, std::span<const char32_t> span, std::int64_t weight, std::int32_t code)
{
    if (!span.empty()) {
        const char32_t first = span.front();
        if (first == U'-' || first == 0x2212)
            out += "ଋଣ\u00A0";
        else if (first == U'~')
            out += "ପ୍ରାୟ\u00A0";
        else if (first == U'±')
            out += "ପ୍ଲସ୍\u00A0ମାଇନସ୍\u00A0";
        if (first == U'-' || first == 0x2212 || first == U'~' || first == U'±')
            span = span.subspan(1);
    }
    // The weight picks the reading: 007 under digit_by_digit becomes three words, and its leading
    // zeros are kept.
    if (weight == or_weight::digit_by_digit) {
        for (std::size_t i = 0; i < span.size(); ++i) {
            if (i > 0)
                out += or_nbsp;
            if (or_is_digit(span[i]))
                out += or_table_word(static_cast<unsigned>(or_digit_of(span[i])));
        }
        return;
    }
    std::uint64_t value = 0;
    for (const char32_t c : span)
        if (or_is_digit(c))
            value = value * 10 + static_cast<std::uint64_t>(or_digit_of(c));
    // A code one off or_kind::cardinal asks for the long form, so 1100 ends in ଏକ ଶହ under 11001
    // and in ଶହେ under 11000.
    or_write_number_words(out, value, or_nbsp, code != or_kind::cardinal);
}

} // namespace

const Language& or_language() { return built_language<describe_or>(); }

const Tagger& or_tagger() { return first_tagger(or_language()); }

void OdiaSpanMatcher::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size() || !or_is_punctuation(chars[pos]))
        return;
    std::string text = name_opening();
    append_utf8(text, chars[pos]);
    text += '"';
    out.push_back({std::move(text), static_cast<std::uint32_t>(pos + 1), or_weight::punctuation, 0});
}

std::string or_materialize(std::span<const char32_t> span, std::int64_t weight, std::int32_t code)
{
    const std::string written = to_utf8(span);
    switch (code) {
    case or_kind::abbreviation: {
        const auto words = or_abbreviation_word(written);
        return words ? name_field(*words).value_or(std::string()) : std::string();
    }
    case or_kind::time:
        return name_opening() + or_time_span_words(written) + '"';
    // The span is not escaped, so a caller must have made sure that it can stand between quotes.
    case or_kind::verbatim:
        return name_opening() + written + '"';
    default: {
        std::string out = name_opening();
        write_cardinal(out, span, weight, code);
        out += '"';
        return out;
    }
    }
}

std::optional<std::int32_t> or_hundred_variant_code(std::string_view words, std::int32_t code)
{
    if (words.find(or_exact_hundred) == std::string_view::npos)
        return std::nullopt;
    return words.starts_with(or_negative_prefix) ? code - 1 : code + 1;
}

void or_emit_words(ReadingSink& sink, std::size_t end, std::int64_t weight, std::int32_t code, std::string_view words,
                   bool variant)
{
    // The writer holds views, not copies, so words must be alive when it runs. The result of
    // name_field is used without a test, so words must have passed quotable before.
    sink.emit(end, weight, code, [words, variant] {
        if (!variant)
            return *name_field(words);
        std::string text;
        for (std::size_t from = 0;;) {
            const std::size_t at = words.find(or_exact_hundred, from);
            // For the last piece at is npos, and at - from still reaches past the end, so substr
            // gives the rest. ଏକ ହଜାର ଶହେ becomes ଏକ ହଜାର ଏକ ଶହ.
            text += words.substr(from, at - from);
            if (at == std::string_view::npos)
                break;
            text += "ଏକ ଶହ";
            from = at + or_exact_hundred.size();
        }
        return *name_field(text);
    });
}

void or_push_word_candidates(ReadingSink& sink, std::size_t end, std::int64_t weight, std::int32_t code,
                             std::string_view words)
{
    if (!quotable(words))
        return;
    if (const auto variant = or_hundred_variant_code(words, code))
        or_emit_words(sink, end, weight, *variant, words, true);
    or_emit_words(sink, end, weight, code, words, false);
}

} // namespace tavro::normaliser::odia
