/*
 * Assembles the Thai language object and fills in the spoken text of candidates that were proposed
 * without any. ThTagger::render cuts the candidate's span out of the characters, has spoken_span
 * choose a reader by rank and weight, and stores the result as a name field. When a sentence is
 * put together, th_verbalize_sentence joins the spoken items and removes a doubled day word.
 */
#include "lang/th/th_language.h"

#include "lang/common/span_matcher.h"
#include "lang/common/token_items_sentence.h"
#include "lang/common/verbalizers.h"
#include "lang/th/measures.h"
#include "lang/th/money.h"
#include "lang/th/number_words.h"
#include "lang/th/times.h"
#include "make_language.h"
#include "permute.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <stdexcept>

namespace tavro::normaliser::th {
namespace {

constexpr std::int64_t time_step_cost = 1040000;

// Splits at the first colon and needs both sides to be readable as digit strings: "3:1" becomes
// the words for 3, "ต่อ", and the words for 1.
std::optional<std::string> say_ratio(std::string_view span)
{
    const std::size_t colon = span.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto left = say_digit_string(span.substr(0, colon));
    const auto right = say_digit_string(span.substr(colon + 1));
    if (!left || !right)
        return std::nullopt;
    return *left + "ต่อ" + *right;
}

// The words of a candidate proposed without text; none breaks the promise
// propose made when it checked the span.
std::optional<std::string> spoken_span(const SpanCandidate& candidate, std::string_view span)
{
    switch (candidate.rank) {
    case cardinal_class:
        return candidate.weight == th_ratio_cost ? say_ratio(span) : say_cardinal(span);
    case time_class:
        // The weight carries a value on top of the base cost: a weight of 1040002 passes 2 to
        // say_time.
        return say_time(span, candidate.weight - time_step_cost);
    case money_class:
        return say_money(span);
    case measure_class:
        return say_measure(span);
    default:
        return std::string(span);
    }
}

LanguageDescription describe_th()
{
    LanguageDescription th("th", {8, 0}, basic_verbalize_token);
    th.taggers.push_back(std::make_unique<ThTagger>());
    th.verbalize_sentence = th_verbalize_sentence;
    th.word_separator = "";
    return th;
}

} // namespace

void ThTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // Text that is already there is final, so a candidate rendered before is left alone.
    if (!candidate.text.empty())
        return;
    // candidate.end counts from the start of chars, not from start, hence the subtraction.
    const std::string span = to_utf8(chars.subspan(start, candidate.end - start));
    const auto spoken = spoken_span(candidate, span);
    if (!spoken)
        throw std::logic_error("a Thai span proposed without text has no reading");
    candidate.text = *name_field(*spoken);
}

std::optional<std::string> th_verbalize_sentence(const Language& language, const TokenItems& items)
{
    // The spoken items are joined without spaces, as Thai is written.
    std::optional<std::string> spoken = verbalize_token_items(
        items, "", 24, speak_single_name, [&](const FieldList& f) { return language.verbalize_token(f); });
    // A date says its own "วันที่": the one written before it goes.
    static constexpr std::string_view day_word = "วันที่";
    if (spoken)
        for (std::size_t at = spoken->find("วันที่วันที่"); at != std::string::npos; at = spoken->find("วันที่วันที่", at))
            spoken->erase(at, day_word.size());
    return spoken;
}

const Tagger& th_tagger() { return first_tagger(th_language()); }

const Language& th_language() { return built_language<describe_th>(); }

} // namespace tavro::normaliser::th
