/*
 * Turns the digits at a position, with an optional minus, into cardinal tokens. One scan serves
 * both methods of the tagger: proposing collects ends and weights, and rendering runs the scan
 * again for the text of the chosen candidate. The scan tries dotted groups with the grouped
 * reading, then grows a plain run digit by digit, and spells out a longer run that has no scale
 * reading. Token text is built in callbacks handed to the sink.
 */
#include "lang/vi/taggers/cardinal.h"

#include "lang/common/spoken_digits.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/taggers/readings.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::vi {

namespace {

// Where the digits of a number at pos begin, after an optional "-".
std::optional<std::size_t> cardinal_digits_start(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size())
        return std::nullopt;
    const std::size_t d = chars[pos] == U'-' ? pos + 1 : pos;
    // A "-" counts only with a digit right behind it, so "- 5" gives none.
    if (d >= chars.size() || !is_ascii_digit(chars[d]))
        return std::nullopt;
    return d;
}

// The "." groups of a number led by 1 to 9.
template <class AtGroup>
void cardinal_walk_groups(std::span<const char32_t> chars, std::size_t d, AtGroup&& at_group)
{
    // A leading 0 opens no groups: "0.123" is left to the plain run, which stops at the ".".
    if (chars[d] != U'0')
        vi_walk_groups(chars, d, at_group);
}

ViReading cardinal_push_token(std::string_view digits, bool negative, std::string& out,
                              ViReading (*read)(std::string_view, std::string&))
{
    out += "cardinal { ";
    if (negative)
        out += "negative: \"true\" ";
    out += "integer: \"";
    const ViReading reading = read(digits, out);
    out += "\" }";
    return reading;
}

} // namespace

ViReading vi_cardinal_token(std::string_view digits, bool negative, std::string& out)
{
    return cardinal_push_token(digits, negative, out, vi_read_cardinal);
}

ViReading vi_cardinal_token_alt(std::string_view digits, bool negative, std::string& out)
{
    return cardinal_push_token(digits, negative, out, vi_read_grouped);
}

void vi_cardinal_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink)
{
    const auto d = cardinal_digits_start(text, start);
    if (!d)
        return;
    // The digits begin after start only when a "-" was skipped.
    const bool negative = *d != start;
    cardinal_walk_groups(text, *d, [&](std::size_t end, std::string_view digits) {
        const ViReading reading = vi_large_cardinal_weight(digits);
        if (reading.valid)
            sink.emit(end, reading.weight, [&] {
                std::string token;
                // The returned validity can be ignored, as the weight was found valid before.
                vi_cardinal_token_alt(digits, negative, token);
                return token;
            });
        return !sink.done();
    });
    ViDigits digits;
    // For "123" this weighs "1", "12" and "123" in turn. A failed push ends the scan, so digits
    // the buffer cannot take are not read.
    for (std::size_t i = *d; i < text.size() && is_ascii_digit(text[i]) && digits.push(text[i]) && !sink.done(); ++i) {
        const ViReading reading = vi_cardinal_weight(digits.view());
        if (reading.valid) {
            // The callback sees digits by reference, so it has to run before the next push changes
            // them.
            sink.emit(i + 1, reading.weight, [&] {
                std::string token;
                vi_cardinal_token(digits.view(), negative, token);
                return token;
            });
        } else if (!negative && digits.view().size() >= 4 && digits.view()[0] != '0' &&
                   (i + 1 == text.size() || !is_ascii_digit(text[i + 1]))) {
            // A whole run of digits no scale reads, as an account or
            // reference number is: digit by digit (one led by 0 is a
            // telephone number's).
            sink.emit(i + 1, 0, [&] {
                return "cardinal { integer: \"" + spoken_digits(digits.view(), vi_digit_words).value_or("") + "\" }";
            });
        }
    }
}

void ViCardinalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    vi_propose_readings(out, vi_tagger_base, [&](ReadingSink& sink) { vi_cardinal_scan(chars, pos, sink); });
}

void ViCardinalTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // Text that is already there is kept; propose and this method must use the same scan and base
    // for the rerun to find the candidate.
    if (!candidate.text.empty())
        return;
    candidate.text =
        vi_render_reading(candidate, vi_tagger_base, [&](ReadingSink& sink) { vi_cardinal_scan(chars, start, sink); });
}

const ViCardinalTagger& vi_cardinal_tagger()
{
    static const ViCardinalTagger tagger;
    return tagger;
}

} // namespace tavro::normaliser::vi
