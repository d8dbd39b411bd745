#include "lang/te/te_language.h"

#include "lang/common/span_white.h"
#include "lang/te/numeric.h"
#include "lang/te/span_proposer.h"
#include "lang/te/telugu.h"
#include "lang/te/verbalize.h"
#include "make_language.h"
#include "text/utf8.h"

namespace tavro::normaliser::te {
namespace {

// The direct text of a cardinal: no need to read the span again.
std::optional<std::string> direct_cardinal(std::string_view span)
{
    const bool negative = span.starts_with('-');
    const std::string_view digits = negative ? span.substr(1) : span;
    const std::optional<ScannedNumber> scan = te_scan_number(digits);
    if (!scan)
        return std::nullopt;
    return te_cardinal_token_text(negative, te_scanned_number_words(*scan));
}

LanguageDescription describe_te()
{
    LanguageDescription te("te", {0, 0}, te_verbalize_token);
    te.taggers.push_back(std::make_unique<TeluguTagger>());
    te.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new_plain(span_matcher_weight));
    te.verbalize_sentence = te_verbalize_sentence;
    return te;
}

} // namespace

ClassTagger te_tagger_for_class(std::int32_t klass)
{
    switch (klass) {
    case class_whitelist:
        return te_whitelist_tagger;
    case class_cardinal:
    case class_decimal:
    case class_fraction:
    case class_ordinal:
        return te_numeric_tagger;
    case class_date:
        return te_date_tagger;
    case class_time:
        return te_time_tagger;
    case class_measure:
        return te_measure_tagger;
    case class_money:
        return te_money_tagger;
    case class_telephone:
        return te_telephone_tagger;
    case class_electronic:
        return te_electronic_tagger;
    case class_serial:
        return te_serial_tagger;
    case class_roman:
        return te_roman_tagger;
    case class_composite:
        return te_composite_tagger;
    default:
        if (klass >= approximate_offset + class_cardinal && klass <= approximate_offset + class_money)
            return te_approximate_tagger;
        return nullptr;
    }
}

TeluguTagger::TeluguTagger() : punctuation_(span_matcher_new_plain(span_matcher_weight)) {}

void TeluguTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos > 0) {
        const char32_t before = chars[pos - 1];
        if (!is_span_white(before) &&
            (!char_set_contains(punctuation_.members(), before) || te_is_letter_or_digit(before)))
            return;
    }
    const ReadingModeScope proposing(true, std::nullopt, 0);
    propose_spans(punctuation_.members(), chars, pos, out);
}

void TeluguTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const ReadingModeScope rendering(false, std::nullopt, 0);
    const std::string span = to_utf8(chars.subspan(start, candidate.end - start));
    if (candidate.rank == class_plain_word) {
        candidate.text = "name: \"";
        for (const char c : span) {
            if (c == ' ')
                candidate.text += "\u00A0";
            else
                candidate.text += c;
        }
        candidate.text += '"';
        return;
    }
    if (candidate.rank == class_cardinal)
        if (std::optional<std::string> text = direct_cardinal(span)) {
            candidate.text = std::move(*text);
            return;
        }
    // A class without a reader reads nothing again: a fault the sentence
    // driver contains, leaving the sentence as written.
    const ClassTagger tagger = te_tagger_for_class(candidate.rank);
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        if (tagger != nullptr)
            tagger(span, candidate.end, sink);
    });
}

const Language& te_language() { return built_language<describe_te>(); }

const Tagger& te_tagger() { return first_tagger(te_language()); }

} // namespace tavro::normaliser::te
