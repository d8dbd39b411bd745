/*
 * Recognises telephone numbers, letter powers and mixed letter-digit codes, and pushes at most one
 * reading per call to the IdEmitter. Each reader parses the span first and then pushes a builder
 * that makes the token text later, so the parse result travels inside the lambda. A telephone
 * becomes a telephone token, while powers and serial codes both become a cardinal token whose
 * integer holds the finished words. Some of the lambdas keep views into the span, so the text
 * behind it must live until they have run.
 */
#include "lang/id/serial.h"

#include "lang/id/number.h"
#include "lang/id/text_parts.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::id {
namespace {

// Lower than serial_cost because a span such as "0812-3456-7890" parses both as a telephone and as
// a serial code.
constexpr double telephone_cost = 1.1;
constexpr double serial_cost = 2.0;
// Added for each point left unspoken: "A.1" costs 2.0 + 0.1 * 1 = 2.1, while "1.5" speaks its
// point and stays at 2.0.
constexpr double silent_dot_cost = 0.1;
// Counts the area code and the body but not the country code: "+62 812-345" has 6 digits and is
// refused.
constexpr std::size_t fewest_telephone_digits = 7;

// "08/12/2020": two, two and four digits apart by one separator.
bool looks_like_a_date(std::string_view span)
{
    for (std::string_view separator : {"/", "-", "."}) {
        const std::vector<std::string_view> parts = split_all(span, separator);
        if (parts.size() == 3 && parts[0].size() == 2 && parts[1].size() == 2 && parts[2].size() == 4 &&
            is_ascii_digits(parts[0]) && is_ascii_digits(parts[1]) && is_ascii_digits(parts[2]))
            return true;
    }
    return false;
}

// The digits of a telephone number's body, or none when it holds anything
// but digits and single separators between them.
std::optional<std::string> body_digits(std::string_view body)
{
    std::string digits;
    // Starts as true so that a leading separator is refused just like a doubled one.
    bool after_separator = true;
    for (char c : body) {
        if (is_ascii_digit(c)) {
            digits += c;
            after_separator = false;
        } else if ((c == ' ' || c == '-' || c == '.') && !after_separator) {
            after_separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (after_separator)
        return std::nullopt;
    return digits;
}

// The country is a view into the span, empty when there is no "+"; digits owns its characters,
// because separators and brackets have been dropped from it.
struct Telephone {
    std::string_view country;
    std::string digits;
};

// Peels the span from the front: country code, bracketed area code, body. "+62 812-3456-7890"
// gives country "62" and the 11 digits "81234567890".
std::optional<Telephone> read_telephone(std::string_view span)
{
    Telephone phone;
    std::string_view number = span;
    if (span.starts_with('+')) {
        std::size_t run = 1;
        while (run < span.size() && is_ascii_digit(span[run]))
            ++run;
        // The country code has one to three digits and something must follow it, so a bare "+62"
        // is no telephone number.
        if (span.size() <= 1 || run == span.size() || run - 1 < 1 || run - 1 > 3)
            return std::nullopt;
        if ((span[run] != '-' && span[run] != ' ') || run + 1 == span.size())
            return std::nullopt;
        phone.country = span.substr(1, run - 1);
        number = span.substr(run + 1);
    } else if (looks_like_a_date(span)) {
        // Without this test "08-12-2020" would pass as a number of 8 digits.
        return std::nullopt;
    }
    if (number.starts_with('(')) {
        const std::size_t close = number.find(')');
        if (close == std::string_view::npos || close == 1 || !is_ascii_digits(number.substr(1, close - 1)))
            return std::nullopt;
        phone.digits = std::string(number.substr(1, close - 1));
        number.remove_prefix(close + 1);
        if (number.starts_with(' '))
            number.remove_prefix(1);
        if (number.empty())
            return std::nullopt;
    }
    const auto body = body_digits(number);
    if (!body)
        return std::nullopt;
    phone.digits += *body;
    if (phone.digits.size() < fewest_telephone_digits)
        return std::nullopt;
    return phone;
}

std::string telephone_text(const Telephone& phone)
{
    std::string out = "telephone { ";
    if (!phone.country.empty())
        out += "country_code: \"plus " + *id_spell_digits(phone.country) + "\" ";
    return out + "number_part: \"" + *id_spell_digits(phone.digits) + "\" preserve_order: true }";
}

std::string cardinal_text(const std::string& words)
{
    return "cardinal { integer: \"" + words + "\" }";
}

// "x²", "x^3", "a^10", "a^-4": the words, or none for another span.
std::optional<std::string> power_words(std::string_view span)
{
    // Reads the first two bytes, so the caller must pass at least two. Sizes are in bytes: "²"
    // takes two in UTF-8, as "^2" does, hence 3 for both spellings.
    const std::string letter(1, span.front());
    if (span.size() == 3 && (span.substr(1) == "^2" || span.substr(1) == "\u00B2"))
        return letter + " kuadrat";
    if (span.size() == 3 && (span.substr(1) == "^3" || span.substr(1) == "\u00B3"))
        return letter + " kubik";
    if (span[1] != '^')
        return std::nullopt;
    std::string_view exponent = span.substr(2);
    bool negative = false;
    if (exponent.starts_with('-')) {
        exponent.remove_prefix(1);
        negative = true;
    } else if (exponent.starts_with("\u2212")) {
        exponent.remove_prefix(3);
        negative = true;
    }
    // A positive "2" or "3" is written "^2" and "^3", read above; a negative
    // one reads like any other exponent.
    const bool squared_or_cubed = !negative && (exponent == "2" || exponent == "3");
    if (exponent.empty() || exponent.size() > 4 || !is_ascii_digits(exponent) || squared_or_cubed)
        return std::nullopt;
    const auto words = id_spell_number(exponent);
    if (!words)
        return std::nullopt;
    return letter + " pangkat " + (negative ? "negatif " : "") + *words;
}

// The cheapest reading of a serial code: states 1, 3, 5 inside the first,
// second and third letter group, 2, 4, 6 inside a digit group, 7, 8, 9 just
// after a spoken point inside digit group 2, 4, 6; 0 after a separator.
struct SerialPath {
    // Counts the unspoken points on the path; id_read_serial scales it by silent_dot_cost.
    double cost = 0;
    std::vector<bool> spoken_dots; // per byte of the span
};

// Walks the span byte by byte, keeping the cheapest way into each state, then follows the recorded
// steps back. Between two separators at most three runs fit: "B1234XYZ" passes through 1, 4 and 5,
// and one more digit would have no state to go to. A leading, trailing or doubled separator leaves
// no path, and the result is none.
std::optional<SerialPath> analyse_serial(std::string_view span)
{
    constexpr int states = 10;
    constexpr double unreachable = 1e300;
    struct Step {
        int from = -1;
        bool spoken = false;
    };
    std::vector<std::array<Step, states>> steps(span.size());
    std::array<double, states> cost;
    cost.fill(unreachable);
    cost[0] = 0;
    for (std::size_t i = 0; i < span.size(); ++i) {
        const char c = span[i];
        std::array<double, states> next;
        next.fill(unreachable);
        const auto reach = [&](int from, int to, double added, bool spoken) {
            if (cost[from] >= unreachable)
                return;
            const double total = cost[from] + added;
            if (total < next[to] || (total == next[to] && from < steps[i][to].from)) {
                next[to] = total;
                steps[i][to] = {from, spoken};
            }
        };
        for (int from = 0; from < states; ++from) {
            if (is_ascii_letter(c)) {
                if (from == 0 || from == 1)
                    reach(from, 1, 0, false);
                else if (from == 2 || from == 3)
                    reach(from, 3, 0, false);
                else if (from == 4 || from == 5)
                    reach(from, 5, 0, false);
            } else if (is_ascii_digit(c)) {
                if (from == 0 || from == 2 || from == 7)
                    reach(from, 2, 0, false);
                else if (from == 1 || from == 4 || from == 8)
                    reach(from, 4, 0, false);
                else if (from == 3 || from == 6 || from == 9)
                    reach(from, 6, 0, false);
            } else if (c == '-' || c == '/' || c == ':' || c == '_') {
                if (from >= 1 && from <= 6)
                    reach(from, 0, 0, false);
            } else if (c == '.') {
                // A point is either a silent separator at cost 1 or, after digits, spoken at no
                // cost. A spoken one needs a digit next: "1.5" goes 2, 7, 2 for 0, while "1.A"
                // must go 2, 0, 1 for 1.
                if (from >= 1 && from <= 6)
                    reach(from, 0, 1, false);
                if (from == 2 || from == 4 || from == 6)
                    reach(from, from / 2 + 6, 0, true);
            }
        }
        cost = next;
    }
    // States 0 and 7 to 9 mean that the span is empty or ended on a separator or point, so they
    // cannot be final.
    int final_state = -1;
    for (int state = 1; state <= 6; ++state)
        if (cost[state] < unreachable && (final_state < 0 || cost[state] < cost[final_state]))
            final_state = state;
    if (final_state < 0)
        return std::nullopt;
    SerialPath path{cost[final_state], std::vector<bool>(span.size(), false)};
    // steps[i] tells how byte i was entered, so the walk starts from the final state and each
    // "from" is the state before that byte.
    for (std::size_t i = span.size(), state = static_cast<std::size_t>(final_state); i-- > 0;) {
        const Step& step = steps[i][state];
        path.spoken_dots[i] = step.spoken;
        state = static_cast<std::size_t>(step.from);
    }
    return path;
}

// The path must come from this same span, since spoken_dots is indexed by its bytes. Separators
// and silent points only end a run: "COVID-19" gives "COVID" and then the words for 19.
std::string serial_words(std::string_view span, const SerialPath& path)
{
    std::string words;
    const auto piece = [&](std::string_view text) {
        if (!words.empty())
            words += ' ';
        words += text;
    };
    for (std::size_t i = 0; i < span.size();) {
        std::size_t j = i;
        if (is_ascii_letter(span[i])) {
            while (j < span.size() && is_ascii_letter(span[j]))
                ++j;
            piece(span.substr(i, j - i));
        } else if (is_ascii_digit(span[i])) {
            while (j < span.size() && is_ascii_digit(span[j]))
                ++j;
            const std::string_view run = span.substr(i, j - i);
            piece(id_spell_number(run).value_or(id_spell_digits(run).value_or(std::string())));
        } else {
            if (span[i] == '.' && path.spoken_dots[i])
                piece("titik");
            ++j;
        }
        i = j;
    }
    return words;
}

// Admits just the characters analyse_serial has moves for, and asks for a digit so that plain or
// hyphenated words get no serial reading.
bool serial_characters(std::string_view span)
{
    bool digit = false;
    for (char c : span) {
        digit = digit || is_ascii_digit(c);
        if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '-' && c != '/' && c != ':' && c != '.' && c != '_')
            return false;
    }
    return digit;
}

} // namespace

void id_read_telephone(std::string_view span, IdEmitter& out)
{
    if (!(span.starts_with('0') || (span.starts_with("(0") && span.size() > 1) || span.starts_with('+')))
        return;
    if (auto phone = read_telephone(span))
        out.push(telephone_cost, reading::telephone, [phone = std::move(*phone)] { return telephone_text(phone); });
}

void id_read_serial(std::string_view span, IdEmitter& out)
{
    // A match ends the call. "^" and the superscripts are outside serial_characters, so a power
    // could not be read further down.
    if (span.size() > 1 && is_ascii_letter(span.front())) {
        if (auto words = power_words(span)) {
            out.push(serial_cost, reading::serial, [words = std::move(*words)] { return cardinal_text(words); });
            return;
        }
    }
    if (!serial_characters(span))
        return;
    if (auto path = analyse_serial(span))
        out.push(serial_cost + silent_dot_cost * path->cost, reading::serial,
                 [span, path = std::move(*path)] { return cardinal_text(serial_words(span, path)); });
}

} // namespace tavro::normaliser::id
