/*
 * Reads codes by cutting them ever smaller: at separators into segments, then into runs of letters
 * or digits, then at full stops into digit groups. combine_readings joins the results again at
 * each level, starting from one empty reading, and a refused part empties the whole code.
 * Single-letter powers are matched separately and added after the code readings.
 */
#include "lang/nl/serial.h"

#include "lang/nl/cardinal.h"
#include "lang/nl/numeric.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <string>

namespace tavro::normaliser::nl {
namespace {

// The limit holds for each segment, not for the whole code: "A1B2" has four runs and is refused,
// "A1-B2" has two and two.
constexpr std::size_t most_runs = 3;

Readings digit_run_readings(std::string_view run)
{
    Readings running{{std::string(), 0.0}};
    for (std::string_view piece : split_at_any(run, "."))
        running = combine_readings(running, nl_serial_part_readings(piece), " punt ");
    return running;
}

bool digit_run_char(char c)
{
    return is_ascii_digit(c) || c == '.';
}

Readings segment_readings(std::string_view segment)
{
    Readings running{{std::string(), 0.0}};
    std::size_t runs = 0;
    for (std::size_t i = 0; i < segment.size();) {
        const bool letters = is_ascii_letter(segment[i]);
        if (!letters && !digit_run_char(segment[i]))
            return {};
        std::size_t end = i;
        while (end < segment.size() && (letters ? is_ascii_letter(segment[end]) : digit_run_char(segment[end])))
            ++end;
        if (++runs > most_runs)
            return {};
        const std::string_view run = segment.substr(i, end - i);
        running = combine_readings(running, letters ? Readings{{std::string(run), 0.0}} : digit_run_readings(run), " ");
        i = end;
    }
    // Without this an empty segment would return the seed and pass as a reading with no words.
    if (runs == 0)
        return {};
    return running;
}

} // namespace

Readings nl_serial_part_readings(std::string_view digits)
{
    Readings out;
    if (digits.size() <= 12 && is_ascii_digits(digits) && (digits[0] != '0' || digits == "0"))
        out = nl_cardinal_readings(digits);
    // "007" is read only this way, since a leading zero rules out the cardinal; "123" gets both,
    // with this one 0.1 dearer than its own base of zero.
    if (is_ascii_digits(digits))
        out.push_back({nl_digit_words(digits), 0.1});
    return out;
}

Readings nl_serial_readings(std::string_view text)
{
    Readings out;
    // Without a digit the text is no code, so words joined by a hyphen get no reading here.
    if (text.find_first_of("0123456789") != std::string_view::npos) {
        Readings running{{std::string(), 0.0}};
        for (std::string_view segment : split_at_any(text, "-/_:"))
            running = combine_readings(running, segment_readings(segment), " ");
        out = std::move(running);
    }
    if (text.empty() || !is_ascii_letter(text[0]))
        return out;
    const std::string letter(1, text[0]);
    const std::string_view rest = text.substr(1);
    if (rest == "^2" || rest == "²")
        out.push_back({letter + " kwadraat", 0.0});
    if (rest == "^3" || rest == "³")
        out.push_back({letter + " tot de derde macht", 0.0});
    // "x^2" comes through here as well, so it has "x tot de macht twee" beside "x kwadraat".
    if (rest.starts_with('^'))
        for (const Reading& e : nl_serial_part_readings(rest.substr(1)))
            out.push_back({letter + " tot de macht " + e.text, e.penalty});
    return out;
}

} // namespace tavro::normaliser::nl
