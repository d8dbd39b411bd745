// "~" and "±" before a quantity: the quantity's own readings, each spoken
// after "సుమారు" (approximately) or "ప్లస్ మైనస్" (plus minus), 2,000,000
// cheaper and of the quantity's class plus 20.

#include "lang/te/telugu.h"

#include <array>

namespace tavro::normaliser::te {
namespace {

constexpr std::int64_t approximate_discount = 2000000;
// The rerun goes through this same list, so a candidate can be found again. The approximate tagger
// itself is not in it, which keeps the sign from nesting.
constexpr std::array<ClassTagger, 5> inner_taggers{te_cardinal_tagger, te_decimal_tagger, te_fraction_tagger,
                                                   te_measure_tagger, te_money_tagger};

// The word to speak and the text after the sign; rest is a view into the caller's span.
struct Prefix {
    std::string_view word;
    std::string_view rest;
};

std::optional<Prefix> split_prefix(std::string_view span)
{
    Prefix prefix;
    if (span.starts_with("~"))
        prefix = {"సుమారు", span.substr(1)};
    else if (span.starts_with("±"))
        prefix = {"ప్లస్\u00A0మైనస్", span.substr(std::string_view("±").size())};
    else
        return std::nullopt;
    // "~5" and "~ 5" are read alike, and a sign with nothing after it gives no reading.
    prefix.rest = te_drop_leading(prefix.rest, ' ');
    if (prefix.rest.empty())
        return std::nullopt;
    return prefix;
}

void run_inner(std::string_view rest, std::uint32_t end, ReadingSink& sink)
{
    for (const ClassTagger tagger : inner_taggers)
        tagger(rest, end, sink);
}

} // namespace

void te_approximate_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    const std::optional<Prefix> prefix = split_prefix(span);
    if (!prefix)
        return;
    std::vector<SpanCandidate> inner;
    // The inner readings go into a local list first, because their weight and rank must be shifted
    // before they reach the caller's sink.
    ReadingSink collect = ReadingSink::collect(inner);
    run_inner(prefix->rest, end, collect);
    for (const SpanCandidate& candidate : inner) {
        sink.emit(candidate.end, candidate.weight - approximate_discount, candidate.rank + approximate_offset, [&] {
            std::string text = "name: \"";
            // Closes the token of the spoken word and opens a second for the quantity, relying on
            // the caller to wrap the result in one outer pair of braces.
            text += prefix->word;
            text += "\" } tokens { ";
            // The rerun is given the unshifted weight and rank, as those identify the reading
            // among the inner ones.
            text += render_by_rerun(candidate.end, candidate.weight, candidate.rank,
                                    [&](ReadingSink& again) { run_inner(prefix->rest, end, again); });
            return text;
        });
    }
}

} // namespace tavro::normaliser::te
