/*
 * Works in two passes that must agree. sv_propose_at runs every tagger at a position and hands the
 * sink an end, a weight and a rank for each reading; sv_materialize_at later takes one such triple
 * and reruns the taggers that could have produced it to get the text. Ranks are often counted up
 * in order of discovery, so a tagger must offer the same readings in the same order both times.
 * The conditions in materialize_into must also admit every weight and rank the taggers emit, or a
 * proposed reading can't be rendered.
 */
#include "lang/sv/driver.h"

#include "lang/common/span_white.h"
#include "lang/sv/tables.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

namespace tavro::normaliser::sv {
namespace {

// The words go in unescaped: a word that is just a double quote comes out exactly as quote_token.
std::string name_text(std::string_view words)
{
    return "name: \"" + std::string(words) + "\"";
}

// The double quote as a token of its own: a value that is the quote itself.
constexpr std::string_view quote_token = "name: \"\"\"";

void offer_abbreviations(SvText text, std::size_t pos, ReadingSink& sink)
{
    PrefixWalk walk = word_table_prefix_walk(sv_abbreviations(), text, pos);
    while (const auto match = word_table_prefix_next(walk)) {
        // All abbreviations share one weight and code, so it is the end that tells two matches at
        // one position apart.
        sink.emit(pos + match->consumed, sv_abbreviation_weight, sv_abbreviation_code,
                  [&] { return name_text(no_break_spaces(match->entry->spoken)); });
    }
}

// A number between double quotes: the quote, the number and the quote as
// three tokens, a little cheaper than the number alone.
void offer_quoted(SvText text, std::size_t pos, ReadingSink& sink, void (*tagger)(SvText, std::size_t, ReadingSink&),
                  std::int32_t code)
{
    std::vector<SpanCandidate> inner;
    ReadingSink collect = ReadingSink::collect(inner);
    tagger(text, pos + 1, collect);
    for (const SpanCandidate& reading : inner) {
        // Only a reading that stops right before a closing quote counts; in "\"12\"" the shorter
        // reading "1" is dropped because "2" follows it.
        if (reading.end >= text.size() || text[reading.end] != U'"')
            continue;
        sink.emit(reading.end + 1, reading.weight - sv_quoted_bonus, code, [&] {
            // The outer reading carries the quoted code, so the inner number is found again by its
            // own end, weight and rank, kept from the collecting run.
            ReadingSink render = ReadingSink::render(reading.end, reading.weight, reading.rank);
            tagger(text, pos + 1, render);
            // Closes and reopens token blocks only between the three pieces; the opening of the
            // first and the closing of the last are left to whoever wraps the text.
            return std::string(quote_token) + " } tokens { " + render.take_text() + " } tokens { " +
                   std::string(quote_token);
        });
    }
}

void offer_word(SvText text, std::size_t start, std::size_t end, ReadingSink& sink)
{
    // The weight is the same for any length and far above the abbreviation and approximation
    // weights, which leaves a plain word as the costly fallback.
    sink.emit(end, sv_word_weight, sv_word_code, [&] { return name_text(to_utf8(text.subspan(start, end - start))); });
}

void offer_dates(SvText text, std::size_t pos, ReadingSink& sink)
{
    const std::vector<SvDateReading> readings = sv_tag_date(text, pos);
    // The rank is the index in the returned list, so sv_tag_date must list its readings in a
    // stable order.
    for (std::size_t i = 0; i < readings.size(); ++i)
        sink.emit(readings[i].end, sv_date_weight, sv_date_code + static_cast<std::int32_t>(i),
                  [&] { return readings[i].text; });
}

void offer_roman(SvText text, std::size_t pos, ReadingSink& sink)
{
    const std::vector<SvRomanReading> readings = sv_tag_roman(text, pos);
    for (std::size_t i = 0; i < readings.size(); ++i)
        sink.emit(readings[i].end, sv_number_weight, sv_roman_code + static_cast<std::int32_t>(i),
                  [&] { return name_text(readings[i].words); });
}

// An empty result means the character is no approximation sign; both callers test for that.
std::string_view approximation_word(char32_t c)
{
    if (c == U'~')
        return "ungefär";
    if (c == U'\u00B1')
        return "plus\u00A0minus";
    return {};
}

// Where the reading after "~" or "±" starts (one space may follow the sign).
std::size_t after_approximation(SvText text, std::size_t pos)
{
    // The result can equal the text's size, as for "~" at the very end, so callers check it before
    // reading there.
    return pos + 1 < text.size() && text[pos + 1] == U' ' ? pos + 2 : pos + 1;
}

std::string prefixed_text(std::string_view word, const std::string& inner)
{
    return name_text(word) + " } tokens { " + inner;
}

void offer_approximations(SvText text, std::size_t pos, ReadingSink& sink)
{
    const std::string_view word = approximation_word(text[pos]);
    const std::size_t inner_start = after_approximation(text, pos);
    if (word.empty() || inner_start >= text.size())
        return;
    std::vector<SpanCandidate> inner;
    ReadingSink collect = ReadingSink::collect(inner);
    // Passing false for prefix_allowed stops the recursion after one sign, so "~~5" is not read as
    // two nested approximations. Words are still offered, so "~abc" gets a reading too.
    sv_propose_at(text, inner_start, collect, false);
    for (const SpanCandidate& reading : inner) {
        // Shifting the inner weight and rank by constants lets materialize_into undo it by
        // subtraction.
        sink.emit(reading.end, reading.weight + sv_approximation_weight, reading.rank + sv_approximation_code, [&] {
            return prefixed_text(word, sv_materialize_at(text, inner_start, reading, false).value_or(""));
        });
    }
}

} // namespace

// pos must be inside the text, since text[pos] is read at once.
void sv_propose_at(SvText text, std::size_t pos, ReadingSink& sink, bool prefix_allowed, bool words)
{
    const char32_t c = text[pos];
    offer_abbreviations(text, pos, sink);
    // The shortest quoted number is three characters, so the closing quote can be at pos + 2 at
    // the earliest.
    if (c == U'"' && pos + 2 < text.size()) {
        offer_quoted(text, pos, sink, sv_tag_cardinal, sv_quoted_cardinal_code);
        offer_quoted(text, pos, sink, sv_tag_decimal, sv_quoted_decimal_code);
    }
    offer_dates(text, pos, sink);
    sv_tag_time(text, pos, sink);
    sv_tag_decimal(text, pos, sink);
    sv_tag_arithmetic(text, pos, sink);
    sv_tag_measure(text, pos, sink);
    sv_tag_cardinal_range(text, pos, sink);
    sv_tag_cardinal(text, pos, sink);
    sv_tag_ordinal(text, pos, sink);
    sv_tag_money(text, pos, sink);
    sv_tag_telephone(text, pos, sink);
    sv_tag_electronic(text, pos, sink);
    sv_tag_fraction(text, pos, sink);
    offer_roman(text, pos, sink);
    sv_tag_serial(text, pos, sink);
    // Offers every prefix up to the first white space: "ab c" gives "a" and "ab".
    for (std::size_t end = pos + 1; words && end <= text.size() && !is_span_white(text[end - 1]); ++end)
        offer_word(text, pos, end, sink);
    if (prefix_allowed)
        offer_approximations(text, pos, sink);
}

namespace {

// Runs only the readers whose codes and weights can match the request.
void materialize_into(SvText text, std::size_t pos, const SpanCandidate& wanted, ReadingSink& sink,
                      bool prefix_allowed)
{
    const std::int32_t k = wanted.rank;
    const std::int64_t w = wanted.weight;
    // These readings are built by local helpers, so the whole proposal is rerun and the sink picks
    // out the match.
    if (k == sv_abbreviation_code || k == sv_quoted_cardinal_code || k == sv_quoted_decimal_code) {
        sv_propose_at(text, pos, sink, prefix_allowed);
        return;
    }
    const auto run = [&](void (*tagger)(SvText, std::size_t, ReadingSink&)) {
        tagger(text, pos, sink);
        return sink.done();
    };
    // Many of these tests have only a lower bound on the code, as the number of readings is open.
    // A request can therefore pass the test of a tagger that doesn't hold it; when the sink is not
    // done, the next test gets its turn.
    if (k >= sv_date_code && w == sv_date_weight) {
        offer_dates(text, pos, sink);
        if (sink.done())
            return;
    }
    if ((k == sv_time_code || k == sv_time_range_code) && run(sv_tag_time))
        return;
    // Compared with <= because sv_tag_decimal adds the integer's weight to the number weight; a
    // sum above the number weight would not be looked up here.
    if (k >= sv_decimal_code && w <= sv_number_weight && run(sv_tag_decimal))
        return;
    if (k >= sv_arithmetic_code && k <= sv_arithmetic_code + 1 && run(sv_tag_arithmetic))
        return;
    if (k >= sv_per_unit_code && k <= sv_unit_first_measure_code && run(sv_tag_measure))
        return;
    if (k >= sv_cardinal_range_code && w <= sv_number_weight && run(sv_tag_cardinal_range))
        return;
    if (k >= sv_cardinal_code && w <= sv_number_weight && run(sv_tag_cardinal))
        return;
    if (k == sv_ordinal_code && w == sv_number_weight && run(sv_tag_ordinal))
        return;
    if (k == sv_money_code || k == sv_money_range_code) {
        sv_tag_money(text, pos, sink);
        return;
    }
    if (k == sv_telephone_code && w == sv_number_weight) {
        sv_tag_telephone(text, pos, sink);
        return;
    }
    if (k >= sv_electronic_code && w == sv_number_weight && run(sv_tag_electronic))
        return;
    if (k >= sv_fraction_code && w == sv_number_weight && run(sv_tag_fraction))
        return;
    if (k >= sv_roman_code && w == sv_number_weight) {
        offer_roman(text, pos, sink);
        if (sink.done())
            return;
    }
    if (k == sv_serial_code && w == sv_serial_weight) {
        sv_tag_serial(text, pos, sink);
    } else if (k == sv_word_code && w == sv_word_weight) {
        // The end comes from the request, so it is checked before it is used as an index or a
        // length.
        if (wanted.end <= pos || wanted.end > text.size())
            return;
        // Keeps the rule of the word loop in sv_propose_at: a word never spans white space.
        for (std::size_t i = pos; i < wanted.end; ++i)
            if (is_span_white(text[i]))
                return;
        offer_word(text, pos, wanted.end, sink);
    } else if (prefix_allowed && k >= sv_approximation_code && !approximation_word(text[pos]).empty()) {
        const std::size_t inner_start = after_approximation(text, pos);
        if (inner_start >= text.size())
            return;
        // Reverses the shift of offer_approximations. For the word in "~abc", rank 3600 and weight
        // 101050000 become 1600 and 100000000, which the inner call finds as a plain word.
        const SpanCandidate inner{std::string(), wanted.end, w - sv_approximation_weight, k - sv_approximation_code};
        if (const auto inner_text = sv_materialize_at(text, inner_start, inner, false))
            sink.emit(wanted.end, w, k, [&] { return prefixed_text(approximation_word(text[pos]), *inner_text); });
    }
}

} // namespace

// Gives nothing when no rerun tagger offers the requested triple, so callers must handle an empty
// result.
std::optional<std::string> sv_materialize_at(SvText text, std::size_t pos, const SpanCandidate& request,
                                             bool prefix_allowed)
{
    ReadingSink sink = ReadingSink::render(request.end, request.weight, request.rank);
    materialize_into(text, pos, request, sink, prefix_allowed);
    if (!sink.done())
        return std::nullopt;
    return sink.take_text();
}

} // namespace tavro::normaliser::sv
