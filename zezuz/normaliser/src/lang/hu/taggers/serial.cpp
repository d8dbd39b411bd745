// Codes spoken as their parts: powers written with a caret ("x^2"), dotted
// numbers ("1.2.3", "v2.0.1") and codes of letters and digits ("A4",
// "B-52").

#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>
#include <vector>

namespace tavro::normaliser::hu {
namespace {

// Looks for caret powers, dotted numbers and letter-and-digit codes at one position and reports
// the spans it finds to the sink. A power that succeeds ends the work; otherwise the dotted search
// and the code search may both report, so one position can yield several spans. The spoken text is
// built in callbacks that hold locals by reference, so the sink must run them before emit returns.
constexpr std::int64_t power_weight = 1070000;
constexpr std::int64_t versioned_weight = 1070000;
constexpr std::int64_t code_weight = 1120000;
constexpr std::size_t longest_base = 5;

bool is_upper(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || std::u32string_view(U"ÁÉÍÓÖÚÜŐŰ").find(c) != std::u32string_view::npos;
}

// A digit group: "0", digit by digit when it is long or led by a zero, else
// its number words.
std::string spelled_digits(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    const std::size_t length = to - from;
    // With at most three digits left for the branch below, its value stays under 1000 and cannot
    // overflow. "120" is read as one number, while "2024" and "07" are read digit by digit.
    if (length > 3 || (length > 1 && chars[from] == '0')) {
        std::string out;
        for (std::size_t i = from; i < to; ++i) {
            if (i > from)
                out += ' ';
            words_below_thousand(chars[i] - '0', out);
        }
        return out;
    }
    unsigned value = 0;
    for (std::size_t i = from; i < to; ++i)
        value = value * 10 + (chars[i] - '0');
    return number_words(value);
}

// The caller has already checked chars[p], so the scan starts one further on. In "x^2" at 0 the
// base ends at 1 and the reading at 3. A false result lets serial_tag go on to the other forms.
bool power(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    std::size_t b = p + 1;
    while (b < chars.size() && b - p < longest_base && is_hu_letter(chars[b]))
        ++b;
    if (b + 1 >= chars.size() || chars[b] != '^' || !is_ascii_digit(chars[b + 1]))
        return false;
    std::size_t e = b + 1;
    std::uint64_t exponent = 0;
    bool fits = true;
    for (; e < chars.size() && is_ascii_digit(chars[e]); ++e)
        fits = fits && !__builtin_mul_overflow(exponent, 10u, &exponent) &&
               !__builtin_add_overflow(exponent, chars[e] - '0', &exponent);
    // An exponent too large for 64 bits gives no power reading, rather than the words of a wrapped
    // value.
    if (!fits)
        return false;
    sink.emit(e, power_weight, 0, [&] {
        const std::string base = written(chars, p, b);
        const std::string digits = written(chars, b + 1, e);
        if (digits == "2")
            return *name_field(base + " a négyzeten");
        if (digits == "3")
            return *name_field(base + " a köbön");
        const bool az = digits == "1" || digits == "5" || digits == "1000";
        return *name_field(base + (az ? " az " : " a ") + ordinal_word(number_words(exponent)) + " hatványon");
    });
    return true;
}

struct DottedGroups {
    std::array<std::pair<std::size_t, std::size_t>, 4> groups{};
    std::size_t count = 0;
};

// Tries each length of the group at g and calls itself after a full stop. The groups read so far
// are passed by value, so one branch cannot disturb another. "1.2.34" reports both "1.2.3" and
// "1.2.34".
void dotted(std::span<const char32_t> chars, std::size_t g, std::optional<char32_t> prefix, DottedGroups read,
            ReadingSink& sink)
{
    if (g >= chars.size() || !is_ascii_digit(chars[g]))
        return;
    const std::size_t most = prefix ? 4 : 3;
    for (std::size_t e = g + 1; e <= chars.size() && is_ascii_digit(chars[e - 1]); ++e) {
        // A group that does not start with 0 has at most three digits; one led by a zero may be
        // longer, as it is spoken digit by digit.
        if (chars[g] != '0' && e - g > 3)
            return;
        DottedGroups with = read;
        with.groups[with.count++] = {g, e};
        const bool complete = prefix ? with.count >= 2 : with.count == 3;
        if (complete)
            sink.emit(e, prefix ? versioned_weight : code_weight, 0, [&] {
                std::string text;
                if (prefix) {
                    append_utf8(text, *prefix);
                    text += ' ';
                }
                for (std::size_t i = 0; i < with.count; ++i) {
                    if (i > 0)
                        text += " pont ";
                    text += spelled_digits(chars, with.groups[i].first, with.groups[i].second);
                }
                return *name_field(text);
            });
        // The test against most also keeps count within the four slots of groups.
        if (e + 1 < chars.size() && chars[e] == '.' && with.count < most)
            dotted(chars, e + 1, prefix, with, sink);
        if (e >= chars.size())
            break;
    }
}

// Collects runs that must alternate between letters and digits, then reports one span for them
// all. "B-52" gives the runs 0 to 1 and 2 to 4. A plain word or number has a single run and is no
// code.
void code(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    bool letters = is_hu_letter(chars[p]);
    std::size_t i = p;
    for (;;) {
        const std::size_t from = i;
        while (i < chars.size() && (letters ? is_hu_letter(chars[i]) : is_ascii_digit(chars[i])))
            ++i;
        if (i == from)
            break;
        runs.emplace_back(from, i);
        letters = !letters;
        if (i + 1 < chars.size() && (chars[i] == '-' || chars[i] == '/') &&
            (is_hu_letter(chars[i + 1]) || is_ascii_digit(chars[i + 1])))
            ++i;
        if (i >= chars.size() || (letters ? !is_hu_letter(chars[i]) : !is_ascii_digit(chars[i])))
            break;
    }
    if (runs.size() < 2)
        return;
    // The span ends with the last run, not at i, which may have stepped over a joiner: "A4-5" is
    // reported as "A4".
    sink.emit(runs.back().second, code_weight, 0, [&] {
        std::string text;
        for (const auto& [from, to] : runs) {
            if (!text.empty())
                text += ' ';
            if (is_ascii_digit(chars[from])) {
                text += spelled_digits(chars, from, to);
                continue;
            }
            // Capitals in a run of up to three are spoken one by one, so "ABC4" starts "A B C",
            // while "abc4" and "ABCD4" keep their letters together.
            bool spelled = to - from <= 3;
            for (std::size_t k = from; k < to; ++k)
                spelled = spelled && is_upper(chars[k]);
            for (std::size_t k = from; k < to; ++k) {
                if (spelled && k > from)
                    text += ' ';
                append_utf8(text, chars[k]);
            }
        }
        return *name_field(text);
    });
}

} // namespace

void serial_tag(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    if (p >= chars.size())
        return;
    const char32_t c = chars[p];
    if ((is_hu_letter(c) || is_listed_greek(c)) && power(chars, p, sink))
        return;
    const bool versioned = c == 'v' || c == 'V';
    const std::size_t g = versioned ? p + 1 : p;
    const std::size_t needed = versioned ? 1 : 2;
    std::size_t stops = 0;
    // Counts full stops first, so that the recursive search runs only where enough of them follow:
    // one after "v" or "V", two for a bare number.
    for (std::size_t i = g; i < chars.size() && stops < needed && (is_ascii_digit(chars[i]) || chars[i] == '.'); ++i)
        stops += chars[i] == '.' ? 1 : 0;
    if (stops >= needed)
        dotted(chars, g, versioned ? std::optional<char32_t>(c) : std::nullopt, DottedGroups{}, sink);
    if (is_hu_letter(c) || is_ascii_digit(c))
        code(chars, p, sink);
}

} // namespace tavro::normaliser::hu
