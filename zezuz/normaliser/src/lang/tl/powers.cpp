/*
 * Reads powers of one letter and codes of letters and digits. tl_power_cost tells whether a span
 * qualifies and at what cost, and tl_power_text writes its words into a cardinal token. Both try
 * the same shapes in the same order: a caret power, a letter with a superscript 2 or 3, then
 * read_code. read_code walks the span once and serves both, checking just the shape when given no
 * output string and saying each run when given one.
 */
#include "lang/tl/powers.h"

#include "lang/common/numbers.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/numbers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::tl {
namespace {

constexpr std::string_view squared = "\u00B2";
constexpr std::string_view cubed = "\u00B3";
// Limits the letter and digit runs between two separators: "a1b" has three and passes, "a1b2" has
// four and fails, "a1-b2" has two on each side.
constexpr std::size_t most_runs = 3;
// Counted in bytes without the minus, so "x^-1234" still fits.
constexpr std::size_t longest_exponent = 4;

bool is_separator(char c) { return c == '-' || c == '/' || c == ':' || c == '_' || c == '.'; }

enum class RunKind { none, letters, digits };

RunKind kind_of(char c) { return is_ascii_digit(c) ? RunKind::digits : RunKind::letters; }

// Adds a run's words: letters as written, digits as one number or one by one.
bool flush_run(std::string& run, RunKind kind, std::string& out)
{
    if (run.empty())
        return true;
    std::optional<std::string> words = run;
    if (kind == RunKind::digits) {
        words = tl_say_digit_string(run);
        if (!words)
            words = tl_say_digits(run);
    }
    if (!words)
        return false;
    if (!out.empty())
        out += ' ';
    out += *words;
    run.clear();
    return true;
}

// Reads a code; with out, writes its words. Returns the number of "."
// separators, none when the span is no code.
std::optional<std::size_t> read_code(std::string_view s, std::string* out)
{
    if (s.find_first_of("0123456789") == std::string_view::npos)
        return std::nullopt;
    RunKind kind = RunKind::none;
    std::size_t runs = 0;
    std::size_t points = 0;
    bool after_separator = false;
    std::string run;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (is_ascii_digit(c) || is_ascii_letter(c)) {
            const RunKind next = kind_of(c);
            if (next != kind) {
                // After a point between digits kind is none but runs is not 0, so the next digits
                // do not count as a new run: in "ver1.2.3" runs stays at 2.
                if (kind != RunKind::none || runs == 0)
                    ++runs;
                if (runs > most_runs)
                    return std::nullopt;
                // The finished run is flushed before kind changes, because flush_run reads it
                // under its old kind.
                if (out && !flush_run(run, kind, *out))
                    return std::nullopt;
                kind = next;
            }
            run += c;
            after_separator = false;
            continue;
        }
        // Refuses a separator at the start or right after another, and any byte that is no letter,
        // digit or separator, such as "^" or non-ASCII text.
        if (i == 0 || after_separator || !is_separator(c))
            return std::nullopt;
        // A point between digits is spoken as "tuldok" and adds nothing to points; the point in
        // "v.2" is silent and counts as one.
        if (c == '.' && kind == RunKind::digits && i + 1 < s.size() && is_ascii_digit(s[i + 1])) {
            if (out) {
                if (!flush_run(run, kind, *out))
                    return std::nullopt;
                *out += " tuldok";
            }
            kind = RunKind::none;
            continue;
        }
        if (out && !flush_run(run, kind, *out))
            return std::nullopt;
        kind = RunKind::none;
        runs = 0;
        points += c == '.' ? 1 : 0;
        after_separator = true;
    }
    if (after_separator)
        return std::nullopt;
    if (out && !flush_run(run, kind, *out))
        return std::nullopt;
    return points;
}

// The letter and exponent of "x^E"; none when the span has no such shape.
std::optional<std::string_view> caret_exponent(std::string_view s)
{
    if (s.size() < 3 || !is_ascii_letter(s[0]) || s[1] != '^')
        return std::nullopt;
    return s.substr(2);
}

bool letter_with_superscript(std::string_view s)
{
    // Three bytes: one for the letter and two for the superscript in UTF-8.
    return s.size() == 3 && is_ascii_letter(s[0]) && (s.substr(1) == squared || s.substr(1) == cubed);
}

std::string_view without_minus(std::string_view e)
{
    if (e.starts_with('-'))
        return e.substr(1);
    if (e.starts_with(tl_minus_sign))
        return e.substr(tl_minus_sign.size());
    return e;
}

} // namespace

std::optional<std::int64_t> tl_power_cost(std::string_view span)
{
    if (const auto e = caret_exponent(span)) {
        const std::string_view rest = without_minus(*e);
        // The first byte must be a digit, as tl_is_whole_number would strip a second sign and let
        // "x^--2" through.
        if (*e == "2" || *e == "3" ||
            (!rest.empty() && rest.size() <= longest_exponent && is_ascii_digit(rest.front()) &&
             tl_is_whole_number(rest) && rest.find_first_of(",.") == std::string_view::npos))
            return 2'000'000;
    }
    if (letter_with_superscript(span))
        return 2'000'000;
    const auto points = read_code(span, nullptr);
    if (!points)
        return std::nullopt;
    // "ver1.2.3" costs 2.0 and "v.2" costs 2.1, its point being a separator.
    return weight_from_cost(2.0 + 0.1 * static_cast<double>(*points));
}

std::optional<std::string> tl_power_text(std::string_view span)
{
    std::string words;
    if (const auto e = caret_exponent(span)) {
        const std::string letter(1, span[0]);
        if (*e == "2") {
            words = letter + " kuwadrado";
        } else if (*e == "3") {
            words = letter + " kubiko";
        } else {
            const std::string_view rest = without_minus(*e);
            const auto value = rest.size() <= longest_exponent ? tl_say_digit_string(rest) : std::nullopt;
            if (!value)
                return std::nullopt;
            // A changed length shows that a minus was taken off: "x^-5" reads "x sa kapangyarihan
            // ng minus lima".
            words = letter + " sa kapangyarihan ng " + (rest.size() != e->size() ? "minus " : "") + *value;
        }
    } else if (letter_with_superscript(span)) {
        words = std::string(1, span[0]) + (span.substr(1) == squared ? " kuwadrado" : " kubiko");
    } else if (!read_code(span, &words)) {
        return std::nullopt;
    }
    return "cardinal { integer: \"" + words + "\" }";
}

} // namespace tavro::normaliser::tl
