// Decimal numbers: a decimal comma ("3,14", ",5"), a decimal point where it
// can be neither a time nor a grouping ("25.50"), and a magnitude word
// after a number ("2,5 miljoner", "5 tusen", "2 md").

#include "lang/common/field_text.h"
#include "lang/sv/tables.h"
#include "lang/sv/taggers.h"
#include "text/ascii_chars.h"

#include <functional>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

// Reads numbers in two steps: sv_tag_decimal first gathers the cardinal matches at a position,
// then tries a magnitude word, a comma fraction and a point fraction on them. Each reading found
// goes through one shared callback, which numbers it in the order of discovery. A caller picks a
// reading again by that number, so a rerun on the same text must meet the readings in the same
// order. The token text is built by a callable handed to the sink.
constexpr std::size_t longest_fraction = 4;

// After a number or a fraction: one blank may stand before the magnitude.
std::size_t magnitude_start(SvText text, std::size_t end)
{
    return end < text.size() && text[end] == U' ' ? end + 1 : end;
}

// Calls use(quantity, plural, end) for "tusen", each magnitude word (and
// its "er" form) and each magnitude abbreviation at q.
template <class Use>
void each_magnitude(SvText text, std::size_t q, bool singular, Use&& use)
{
    // "tusen" is passed as never plural and with en_units off, unlike the table words below, and
    // gets no "er" form.
    if (sv_text_at(text, q, U"tusen"))
        use(std::string_view("tusen"), false, q + 5, false);
    PrefixWalk words = word_table_prefix_walk(sv_magnitude_words(), text, q);
    while (const auto match = word_table_prefix_next(words)) {
        const std::size_t end = q + match->consumed;
        use(std::string_view(match->entry->spoken), !singular, end, true);
        // The base form has already been offered as plural, so for "miljoner" the two readings
        // give the same words and differ only in where they end: before or after "er".
        if (!singular && sv_text_at(text, end, U"er"))
            use(std::string_view(match->entry->spoken), true, end + 2, true);
    }
    PrefixWalk abbreviations = word_table_prefix_walk(sv_magnitude_abbreviations(), text, q);
    while (const auto match = word_table_prefix_next(abbreviations))
        use(std::string_view(match->entry->spoken), !singular, q + match->consumed, true);
}


// A point reading passes when it can be neither a time ("12.30") nor a
// grouping of thousands ("1.234").
bool point_decimal_ok(SvText text, const SvDecimalReading& reading)
{
    if (!reading.integer || !reading.fraction_length)
        return false;
    const SvText integer = text.subspan(reading.integer->start, reading.integer->end - reading.integer->start);
    // A blank inside the integer marks grouped thousands, so "1 234.5" is not read with a point.
    for (char32_t c : integer)
        if (c == U' ')
            return false;
    // The fraction must take the whole run of digits: in "25.505" the shorter "25.50" is refused
    // because a digit follows it.
    const std::size_t after = reading.fraction_start + reading.fraction_length;
    if (after < text.size() && is_ascii_digit(text[after]))
        return false;
    if (reading.fraction_length == 3)
        return false;
    // Two digits after one or two could be a clock time. "12.30" fails as 12 < 24 and 30 < 60,
    // while "25.50" passes on its hours and "12.75" on its minutes.
    if (integer.size() <= 2 && reading.fraction_length == 2) {
        const unsigned hours = std::stoul(sv_ascii_digits(integer));
        const unsigned minutes = std::stoul(sv_ascii_digits(text.subspan(reading.fraction_start, 2)));
        return hours >= 24 || minutes >= 60;
    }
    return true;
}

} // namespace

void sv_decimal_extensions(SvText text, char32_t separator, std::optional<SvCardinalMatch> integer, std::size_t pos,
                           const std::function<void(const SvDecimalReading&)>& action)
{
    if (pos + 1 >= text.size() || text[pos] != separator)
        return;
    const std::size_t start = pos + 1;
    // Every shorter fraction is offered too: "3,14" gives "3,1" and "3,14", each with its own end.
    for (std::size_t k = 1; k <= longest_fraction && start + k <= text.size() && is_ascii_digit(text[start + k - 1]); ++k) {
        // Skips only the three-digit step for fractions like "050"; "05" has been offered by then,
        // and a fourth digit is still tried.
        if (k == 3 && text[start] == U'0' && text[start + 1] != U'0' && text[start + 2] == U'0')
            continue;
        SvDecimalReading reading{integer, start, k, {}, false, start + k};
        action(reading);
        // Singular is false whatever the integer, so "1,5 miljon" is worded with "miljoner".
        each_magnitude(text, magnitude_start(text, start + k), false,
                       [&](std::string_view quantity, bool plural, std::size_t end, bool en_units) {
                           // Works on a copy, since one fraction can meet several magnitudes and
                           // the flags set for one must not carry over to the next.
                           SvDecimalReading scaled = reading;
                           if (integer) {
                               scaled.integer->en_units = en_units;
                               scaled.integer->en_million = false;
                           }
                           scaled.quantity = std::string(quantity);
                           scaled.plural = plural;
                           scaled.end = end;
                           action(scaled);
                       });
    }
}

// pos must lie inside the text, as text[pos] is read unchecked. A leading "-" only moves the start
// of the scan and sets a flag; it is not part of the integer match.
void sv_tag_decimal(SvText text, std::size_t pos, ReadingSink& sink)
{
    const bool negative = text[pos] == U'-';
    const std::size_t first = negative ? pos + 1 : pos;
    std::vector<SvCardinalMatch> integers;
    sv_scan_cardinal_matches(text, first, true, [&](const SvCardinalMatch& match) { integers.push_back(match); });
    std::int32_t offered = 0;
    const auto offer = [&](const SvDecimalReading& reading) {
        // The integer's own weight is carried into the decimal, so a cardinal reading that costs
        // more or less keeps that difference here. With no integer, as in ",5", nothing is added.
        const std::int64_t adjustment = reading.integer ? reading.integer->weight : 0;
        sink.emit(reading.end, sv_number_weight + adjustment, sv_decimal_code + offered++,
                  [&] { return sv_decimal_text(text, negative, reading); });
    };
    for (const SvCardinalMatch& integer : integers)
        sv_magnitude_readings(text, integer, offer);
    sv_decimal_extensions(text, U',', std::nullopt, first, offer);
    for (const SvCardinalMatch& integer : integers)
        sv_decimal_extensions(text, U',', integer, integer.end, offer);
    // Point readings are filtered before offer runs, so a refused one uses up no code.
    for (const SvCardinalMatch& integer : integers)
        sv_decimal_extensions(text, U'.', integer, integer.end, [&](const SvDecimalReading& reading) {
            if (point_decimal_ok(text, reading))
                offer(reading);
        });
}

void sv_magnitude_readings(SvText text, const SvCardinalMatch& integer,
                           const std::function<void(const SvDecimalReading&)>& action)
{
    const std::string digits = sv_ascii_digits(text.subspan(integer.start, integer.end - integer.start));
    // Takes one to three plain digits. The length comparison drops a span holding something other
    // than digits, such as a grouping blank, and "0" gets no magnitude.
    if (digits.size() > 3 || digits.size() != integer.end - integer.start || digits == "0")
        return;
    // Only "1" is singular here: "1 miljon" keeps the bare word, "2 miljon" becomes "miljoner".
    each_magnitude(text, magnitude_start(text, integer.end), digits == "1",
                   [&](std::string_view quantity, bool plural, std::size_t end, bool en_units) {
                       SvCardinalMatch words = integer;
                       words.en_units = en_units;
                       words.en_million = false;
                       // A fraction length of 0 makes sv_decimal_fields leave out the fractional
                       // part.
                       action(SvDecimalReading{words, 0, 0, std::string(quantity), plural, end});
                   });
}

std::string sv_decimal_text(SvText text, bool negative, const SvDecimalReading& reading)
{
    std::string out = "decimal { ";
    if (negative)
        out += "negative: \"true\" ";
    out += sv_decimal_fields(text, reading);
    out += " }";
    return out;
}

// Writes just the parts that are present, in a fixed order. "2,5 miljoner" gives integer_part,
// fractional_part and quantity, ",5" only fractional_part, and "5 tusen" integer_part and
// quantity.
std::string sv_decimal_fields(SvText text, const SvDecimalReading& reading)
{
    std::string out;
    if (reading.integer) {
        std::string words;
        sv_cardinal_match_words(text, *reading.integer, words);
        append_field(out, "integer_part", words);
    }
    if (reading.fraction_length > 0)
        append_field(out, "fractional_part",
              sv_fraction_digit_words(sv_ascii_digits(text.subspan(reading.fraction_start, reading.fraction_length))));
    if (!reading.quantity.empty())
        append_field(out, "quantity", reading.quantity + (reading.plural ? "er" : ""));
    return out;
}

} // namespace tavro::normaliser::sv
